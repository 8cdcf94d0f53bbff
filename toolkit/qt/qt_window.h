#pragma once

// A window of the game as a top-level QWindow with a backing store of its
// own; the core paints it through a QtPainterSurface and hears of its input,
// closes and moves.

#include "toolkit/backend.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWindow>

#include <memory>
#include <vector>

namespace Toolkit {

class QtWindow final : public QWindow, public NativeWindow {
public:
    QtWindow(const WindowSettings& settings, WindowEvents& events);
    ~QtWindow() override;

    Margins Frame() const override { return frame; }
    void MoveFrame(int left, int top) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return isVisible(); }
    void SetCaption(const std::string& caption) override;
    void SetIcon(const PictureData* icon) override;
    void SetClientSize(int width, int height) override;
    void Invalidate(const Rect& rect) override;

    bool InTaskbar() const { return inTaskbar; }

    // Paints what was invalidated since the last time, window by window, and
    // sends it to the screen.
    static void PaintInvalidated();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BelongToTaskbarWindow();
    void Paint(const std::vector<QRect>& parts);
    void SendPainted(const std::vector<QRect>& parts, const Rect& painted, int scale);

    WindowEvents& events;
    const bool inTaskbar;
    // Kept here, not asked of Qt on every repaint: a floor's repaint is
    // short, and each question reads Qt's window data cold after the sleep.
    std::uintptr_t id = 0;
    bool exposed = false;
    Margins frame;
    // The window paints into it and it goes to the screen: no widget of
    // Qt's in between, whose repaint costs a fifth of a floor again.
    std::unique_ptr<QBackingStore> store;
    // On X11, where the window takes pixels as an image holds them, it keeps
    // its own and sends what was painted: Qt's backing store would copy and
    // send them the same way, with more work of its own around each repaint.
    QImage pixels;
    // Gathered here and painted at once when events have been processed:
    // Qt's own update would post an event for it, which wakes the event
    // loop through a system call and is then fetched and dispatched again.
    // A list, not a QRegion: a floor invalidates one rectangle, and the list
    // keeps its storage where a region allocates for every one.
    std::vector<QRect> invalidated;
};

}  // namespace Toolkit
