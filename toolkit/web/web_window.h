#pragma once

// A window of the game as an element of the page: a frame the page draws
// and a canvas that a WebCanvasSurface paints.

#include "toolkit/backend.h"
#include "toolkit/web/web_canvas_surface.h"

#include <string>
#include <vector>

namespace Toolkit {

class WebWindow final : public NativeWindow {
public:
    WebWindow(const WindowSettings& settings, WindowEvents& events);
    ~WebWindow() override;

    Margins Frame() const override { return frame; }
    void MoveFrame(int left, int top) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return visible; }
    void SetCaption(const std::string& caption) override;
    void SetIcon(const PictureData* icon) override;
    void SetClientSize(int width, int height) override;
    void Paint(const std::vector<Rect>& parts) override;

    WindowEvents& Events() { return events; }

    // The window of the page's number, or null once it is gone.
    static WebWindow* Find(int id);
    // Every window is painted again: the screen's pixel ratio changed.
    static void ExposeAll();

private:
    WindowEvents& events;
    int id = 0;
    bool visible = false;
    int clientWidth = 0, clientHeight = 0;
    Margins frame;
    // What the labels say, by where each text begins (top, then left): a
    // screen reader reads the canvas by these, from the top down.
    WebCanvasSurface::Texts texts;
    std::string textsShown;
};

}  // namespace Toolkit
