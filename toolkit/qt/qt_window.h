#pragma once

// A window of the game as a top-level QWindow, or as a child of its frame on
// the stage (qt_stage.h) where the desktop will not place windows as asked:
// the core paints it into a pixel buffer of its own, which goes to the
// screen, and hears of its input, exposures, closes and moves.

#include "toolkit/backend.h"
#include "toolkit/qt/qt_pixel_buffer.h"

#include <QBackingStore>
#include <QWindow>

#include <memory>
#include <vector>

namespace Toolkit {

class QtStage;
class QtStageFrame;

class QtWindow final : public QWindow, public NativeWindow {
public:
    QtWindow(const WindowSettings& settings, WindowEvents& events);
    ~QtWindow() override;

    Margins Frame() const override;
    void MoveFrame(int left, int top) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return isVisible(); }
    void SetCaption(const std::string& caption) override;
    void SetIcon(const PictureData* icon) override;
    void SetClientSize(int width, int height) override;
    void Paint(const std::vector<Rect>& parts) override;

    bool InTaskbar() const { return inTaskbar; }
    // The window in the taskbar that the others belong to.
    static QtWindow* TaskbarWindow();
    // Off the desktop into a frame of its own on the stage, for good.
    void MoveOntoStage(QtStage& stage);
    // Placed by the game again, as on a new screen.
    void PlaceAgain() { events.FrameChanged(); }
    void RequestClose() { events.CloseRequested(); }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The native window, and Qt's backing store where the buffer's pixels
    // cannot go to it as they are.
    void Create();
    void MakeFrameOnStage(QtStage& stage);
    // Whether the desktop has put the window where it was asked; where it
    // will not, even asked again, the stage opens.
    void CheckPlace(int asks);
    void BelongToTaskbarWindow();
    void ComeBackFromMinimise(QWindow* owner);
    void SettleSoon();
    void Settle();
    static QPoint ScreenOrigin();
    Rect StandingOnDevice() const;
    void SendPixels(const std::vector<Rect>& parts);
    void CopyToStore(const std::vector<Rect>& parts);
    // Whether the frame is another than the one the window was placed by.
    bool LearnFrame(const Margins& device);

    WindowEvents& events;
    const bool inTaskbar;
    // Kept here, not asked of Qt on every repaint: a floor's repaint is
    // short, and each question reads Qt's window data cold after the sleep.
    std::uintptr_t id = 0;
    bool exposed = false;
    int clientWidth = 0, clientHeight = 0;
    const BorderStyle border;
    // As the window manager answered before the window mapped, or as it set
    // it once the window mapped; until then the frame of a window like it.
    Margins frame;
    bool frameKnown = false;
    bool frameChanged = false;  // while the window was not yet exposed
    // Where the core last placed the frame's top left, and where it has it
    // standing now, after the player's moves too; both from the screen's
    // top left.
    QPoint asked, standing;
    bool placed = false;
    // Until the desktop has put the shown window where it was asked, its
    // moves are the desktop's, not the player's.
    bool placeSettled = false;
    bool settleDue = false;
    // A window manager's state moved or resized the window: it goes back.
    bool displaced = false;
    bool putBackInState = false;
    int resizes = 0;
    QtStageFrame* frameOnStage = nullptr;
    // Made at the window's size and whole scale when it is first painted.
    std::unique_ptr<QtPixelBuffer> buffer;
    // Where the window takes pixels as the buffer holds them (X11 at a whole
    // scale, nearly always), the buffer's go to it with a put-image a part;
    // elsewhere they are copied into Qt's backing store, which sends them.
    // No widget of Qt's in between, whose repaint costs a fifth of a floor
    // again.
    std::unique_ptr<QBackingStore> store;
};

}  // namespace Toolkit
