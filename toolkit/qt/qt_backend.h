#pragma once

// The toolkit on Qt Widgets: a QWidget for every window, QPainter to paint
// it, QMessageBox for the boxes. X11 matters are in x11.h.

#include "backend.h"

#include <QWidget>

namespace Toolkit {

class QtWindow final : public QWidget, public NativeWindow {
public:
    QtWindow(const WindowSettings& settings, WindowEvents& events);

    Margins Frame() const override { return frame; }
    void MoveFrame(int left, int top) override;
    void Show() override;
    void Hide() override { hide(); }
    bool IsVisible() const override { return isVisible(); }
    void SetCaption(const std::string& caption) override;
    void SetIcon(const PictureData* icon) override;
    void SetClientSize(int width, int height) override { setFixedSize(width, height); }
    void Invalidate(const Rect& rect) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WindowEvents& events;
    const bool inTaskbar;
    Margins frame;
};

class QtBackend : public Backend {
public:
    // After the QApplication: sets the program's look and the boxes' face.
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
    std::shared_ptr<const PictureData> LoadPicture(const std::string& name) override;
    int TextWidth(const Font& font, const std::string& text) override;

private:
    static void SetUpMessageBoxes();
};

}  // namespace Toolkit
