// A game window as an element of the page: its frame, place, caption,
// icon and size set through the page, its canvas painted part by part.

#include "toolkit/web/page.h"
#include "toolkit/web/web_canvas_surface.h"
#include "toolkit/web/web_window.h"

#include <iterator>

namespace Toolkit {

namespace {

std::map<int, WebWindow*> windows;

int BorderCode(BorderStyle border)
{
    switch (border) {
    case BorderStyle::None: return 0;
    case BorderStyle::FixedSingle: return 1;
    case BorderStyle::FixedToolWindow: return 2;
    }
    return 1;
}

}  // namespace

// The page lays the frame out as the element is made, hidden: its widths
// are known before the first show.
WebWindow::WebWindow(const WindowSettings& settings, WindowEvents& windowEvents)
    : events(windowEvents), clientWidth(settings.clientWidth), clientHeight(settings.clientHeight)
{
    id = page_make_window(BorderCode(settings.border), settings.caption.c_str(), clientWidth, clientHeight);
    int margins[4] = {};
    page_frame(id, margins);
    frame = {margins[0], margins[1], margins[2], margins[3]};
    SetIcon(settings.icon);
    windows[id] = this;
}

WebWindow::~WebWindow()
{
    windows.erase(id);
    page_remove_window(id);
}

WebWindow* WebWindow::Find(int id)
{
    auto found = windows.find(id);
    return found == windows.end() ? nullptr : found->second;
}

// Exposing runs no handler of the game, so no window goes meanwhile.
void WebWindow::ExposeAll()
{
    for (auto& [id, window] : windows)
        window->events.Exposed({0, 0, window->clientWidth, window->clientHeight});
}

void WebWindow::MoveFrame(int left, int top)
{
    page_move_window(id, left, top);
}

// A canvas keeps its pixels while hidden, but what changed meanwhile was not
// painted: a window comes back whole. The core paints it before the browser
// next renders.
void WebWindow::Show()
{
    visible = true;
    page_show_window(id, 1);
    events.Exposed({0, 0, clientWidth, clientHeight});
}

void WebWindow::Hide()
{
    visible = false;
    page_show_window(id, 0);
}

void WebWindow::SetCaption(const std::string& caption)
{
    page_set_caption(id, caption.c_str());
}

void WebWindow::SetIcon(const PictureData* icon)
{
    page_set_icon(id, icon ? PagePictureOf(*icon) : 0);
}

void WebWindow::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
    page_set_client_size(id, width, height);
    events.Exposed({0, 0, width, height});
}

// The labels drawn in a part repainted say anew what they say; those that
// are not drawn again are gone from it. Each part is painted on its own, as
// the canvas clips to one rectangle at a time.
void WebWindow::Paint(const std::vector<Rect>& parts)
{
    if (!visible)
        return;
    for (const Rect& part : parts) {
        for (auto text = texts.begin(); text != texts.end();) {
            auto [y, x] = text->first;
            bool inside = x >= part.left && x < part.Right() && y >= part.top && y < part.Bottom();
            text = inside ? texts.erase(text) : std::next(text);
        }
        WebCanvasSurface surface(id, &texts, part);
        events.Paint(surface, part);
    }
    std::string said;
    for (auto& [at, text] : texts) {
        if (text.empty())
            continue;
        if (!said.empty())
            said += '\n';
        said += text;
    }
    if (said != textsShown) {
        textsShown = said;
        page_set_text(id, said.c_str());
    }
}

}  // namespace Toolkit
