#pragma once

// The toolkit on Win32: a window of its own class for every form
// (win32_window.h), painted straight into a DIB section (GDI draws only the
// text its masks cannot stand in for), MessageBoxW for the boxes.

#include "toolkit/backend.h"

#include <windows.h>

namespace Toolkit {

class Win32Backend : public Backend {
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

    // The MessageBoxW flags that show the box so.
    static UINT MessageBoxType(const MessageBoxSettings& settings);
};

}  // namespace Toolkit
