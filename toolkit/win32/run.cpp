#include "dpi.h"
#include "toolkit.h"
#include "win32_backend.h"

#include <timeapi.h>

namespace Toolkit {

int Run(int, char**, void (*startup)())
{
    Dpi::BecomeAware();
    // A 20 ms slice lasts 20 ms, not two ticks of the default 15.6 ms.
    timeBeginPeriod(1);
    Win32Window::RegisterWindowClass();
    {
        Win32Backend backend;
        SetBackend(backend);
        RunUntilEnd(startup);
        DestroyAllWindows();
    }
    timeEndPeriod(1);
    return 0;
}

}  // namespace Toolkit
