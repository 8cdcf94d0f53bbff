// Run in the browser: the game played on the page.

#include "toolkit/run.h"
#include "toolkit/web/page.h"
#include "toolkit/web/web_backend.h"

namespace Toolkit {

// The page has loaded the font before it started the program. When the game
// ends its windows are gone, and the page says so.
int Run(const char*, void (*startup)())
{
    int status;
    {
        WebBackend backend;
        status = Play(backend, startup);
    }
    page_ended();
    return status;
}

}  // namespace Toolkit
