#include "toolkit/web/page.h"
#include "toolkit/web/web_canvas_surface.h"
#include "toolkit/web/web_window.h"

#include <algorithm>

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

void WebWindow::InvalidateAll()
{
    for (auto& [id, window] : windows)
        window->Invalidate({0, 0, window->clientWidth, window->clientHeight});
}

void WebWindow::PaintAll()
{
    // A paint runs no handler of the game, so no window goes meanwhile.
    for (auto& [id, window] : windows)
        window->PaintDirty();
}

void WebWindow::MoveFrame(int left, int top)
{
    page_move_window(id, left, top);
}

// A canvas keeps its pixels while hidden, but what changed meanwhile was not
// painted: a window comes back whole.
void WebWindow::Show()
{
    visible = true;
    Invalidate({0, 0, clientWidth, clientHeight});
    PaintDirty();
    page_show_window(id, 1);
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
    Invalidate({0, 0, width, height});
}

void WebWindow::Invalidate(const Rect& rect)
{
    Rect inside{0, 0, clientWidth, clientHeight};
    if (!rect.Intersects(inside))
        return;
    int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    Rect cut{left, top, std::min(rect.Right(), clientWidth) - left, std::min(rect.Bottom(), clientHeight) - top};
    dirty = dirty.Empty() ? cut : dirty.United(cut);
}

// The labels drawn in the part repainted say anew what they say; those that
// are not drawn again are gone from it.
void WebWindow::PaintDirty()
{
    if (!visible || dirty.Empty())
        return;
    Rect painting = dirty;
    dirty = {};
    for (auto text = texts.begin(); text != texts.end();) {
        auto [y, x] = text->first;
        bool inside = x >= painting.left && x < painting.Right() && y >= painting.top && y < painting.Bottom();
        text = inside ? texts.erase(text) : std::next(text);
    }
    {
        WebCanvasSurface surface(id, &texts, painting);
        events.Paint(surface, painting);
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
