// The browser backend's message boxes: the page's modal dialog, waited on
// with the game's timers and paints going.

#include "toolkit/web/page.h"
#include "toolkit/web/web_backend.h"

#include <emscripten.h>

namespace Toolkit {

namespace {

bool boxOpen = false;

}  // namespace

// The page's modal dialog; the box waits for it in slices of 10 ms, in which
// the windows' events, timers and repaints go on as under a desktop's box.
int WebBackend::ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen)
{
    page_draw_pending();
    page_box_open(settings.title.c_str(), settings.text.c_str(), settings.information, settings.withCancel);
    boxOpen = true;
    int answer = 0;
    while (boxOpen && (answer = page_box_answer()) == 0) {
        page_draw_pending();
        emscripten_sleep(10);
        HandQueuedEvents();
        whileOpen();
    }
    boxOpen = false;
    page_box_close();
    return answer == Cancel && settings.withCancel ? Cancel : Ok;
}

void WebBackend::DismissMessageBox()
{
    boxOpen = false;
    page_box_close();
}

}  // namespace Toolkit
