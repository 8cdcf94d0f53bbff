#pragma once

// The toolkit on Qt: a QWindow for every window (qt_window.h), painted
// straight into its pixels, QMessageBox for the boxes. X11 matters are in
// x11.h.

#include "toolkit/backend.h"

namespace Toolkit {

class QtBackend : public Backend {
public:
    // After the QApplication: sets the program's look, the boxes' face and
    // the language of their buttons.
    QtBackend();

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
    static void SetUpMessageBoxes();
};

}  // namespace Toolkit
