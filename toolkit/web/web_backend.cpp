// The browser backend's windows, the page's queue of input handed to
// them, the waits that give the browser its turn, clock, screen and text
// widths.

#include "toolkit/web/page.h"
#include "toolkit/web/web_backend.h"
#include "toolkit/web/web_canvas_surface.h"
#include "toolkit/web/web_window.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>

namespace Toolkit {

namespace {

enum EventKind { Pressed = 1, Released = 2, CloseAsked = 3, MovedByPlayer = 4, PixelRatioChanged = 5 };

// The page's buttons are the bits of its pointer events: 1 the primary
// (left), 2 the secondary (right), 4 the middle.
MouseButton ButtonOf(int bit)
{
    switch (bit) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Right;
    case 4: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

}  // namespace

std::unique_ptr<NativeWindow> WebBackend::MakeWindow(const WindowSettings& settings, WindowEvents& events)
{
    return std::make_unique<WebWindow>(settings, events);
}

// A handler may unload a window, and a close leaves the rest to the core:
// each event looks its window up anew.
void WebBackend::HandQueuedEvents()
{
    int event[4];
    while (page_next_event(event)) {
        if (event[0] == PixelRatioChanged) {
            WebWindow::ExposeAll();
            continue;
        }
        WebWindow* window = WebWindow::Find(event[1]);
        if (!window)
            continue;
        switch (event[0]) {
        case Pressed: window->Events().MouseDown(ButtonOf(event[2])); break;
        case Released: window->Events().MouseUp(ButtonOf(event[2])); break;
        case CloseAsked: window->Events().CloseRequested(); break;
        case MovedByPlayer: window->Events().Moved(event[2], event[3]); break;
        }
    }
}

// The core has painted what changed before the browser has its turn, so
// that the frame it renders shows it.
void WebBackend::ProcessEvents()
{
    page_yield();
    HandQueuedEvents();
}

void WebBackend::Sleep(int milliseconds)
{
    page_sleep(milliseconds > 0 ? milliseconds : 0);
}

std::int64_t WebBackend::Now()
{
    return std::int64_t(std::floor(emscripten_get_now()));
}

std::uint64_t WebBackend::ClockSeed()
{
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

int WebBackend::ScreenWidth()
{
    return page_screen_width();
}

int WebBackend::ScreenHeight()
{
    return page_screen_height();
}

int WebBackend::TextWidth(const Font& font, const std::string& text)
{
    return page_text_width(text.c_str(), CssFont(font).c_str());
}

}  // namespace Toolkit
