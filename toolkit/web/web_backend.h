#pragma once

// The toolkit in a browser: the page stands for the screen, every window is
// an element on it (web_window.h) with a frame the page draws and a canvas
// for its client area, and the boxes are the page's modal dialogs. The
// page_*.js libraries are the page's side; the waits give the browser its
// turn through Asyncify.

#include "toolkit/backend.h"

namespace Toolkit {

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
    int TextWidth(const Font& font, const std::string& text) override;

private:
    // Hands the page's queued presses, releases, closes and moves to the core.
    static void HandQueuedEvents();
};

}  // namespace Toolkit
