#include "page.h"
#include "toolkit.h"
#include "web_backend.h"

namespace Toolkit {

// The page has loaded the font before it started the program. When the game
// ends its windows are gone, and the page says so.
int Run(int, char**, void (*startup)())
{
    {
        WebBackend backend;
        SetBackend(backend);
        RunUntilEnd(startup);
        DestroyAllWindows();
    }
    page_ended();
    return 0;
}

}  // namespace Toolkit
