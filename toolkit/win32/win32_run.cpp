// Run on Windows: DPI awareness, a 1 ms system timer, the window class,
// then the game played.

#include "toolkit/run.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_window.h"

#include <timeapi.h>

namespace Toolkit {

int Run(const char*, void (*startup)())
{
    Dpi::BecomeAware();
    // A 20 ms slice lasts 20 ms, not two ticks of the default 15.6 ms.
    timeBeginPeriod(1);
    Win32Window::RegisterWindowClass();
    int status;
    {
        Win32Backend backend;
        status = Play(backend, startup);
    }
    timeEndPeriod(1);
    return status;
}

}  // namespace Toolkit
