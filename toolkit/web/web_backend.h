#pragma once

// The toolkit in a browser: the page stands for the screen, every window is
// an element on it with a frame the page draws and a canvas for its client
// area, and the boxes are the page's modal dialogs. page.js is the page's
// side; the waits give the browser its turn through Asyncify.

#include "backend.h"

#include <map>
#include <string>
#include <utility>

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
    void Invalidate(const Rect& rect) override;

    // Paints what was invalidated, if the window shows.
    void PaintDirty();
    WindowEvents& Events() { return events; }

    // The window of the page's number, or null once it is gone.
    static WebWindow* Find(int id);
    // Every window, for a repaint when the screen's pixel ratio changes.
    static void InvalidateAll();
    static void PaintAll();

private:
    WindowEvents& events;
    int id = 0;
    bool visible = false;
    int clientWidth = 0, clientHeight = 0;
    Margins frame;
    Rect dirty;
    // What the labels say, by where each text begins (top, then left): a
    // screen reader reads the canvas by these, from the top down.
    std::map<std::pair<int, int>, std::string> texts;
    std::string textsShown;

    friend class WebSurface;
};

class WebBackend : public Backend {
public:
    std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) override;
    int ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen) override;
    void DismissMessageBox() override;
    void ProcessEvents() override;
    void Sleep(int milliseconds) override;
    std::int64_t Now() override;
    std::uint64_t ClockSeed() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    std::shared_ptr<const PictureData> LoadPicture(const std::string& name) override;
    int TextWidth(const Font& font, const std::string& text) override;

private:
    // Hands the page's queued presses, releases, closes and moves to the core.
    static void HandQueuedEvents();
};

}  // namespace Toolkit
