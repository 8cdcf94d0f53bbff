#pragma once

// A game window's frame on the stage, drawn by the game as a desktop would
// draw it: a caption bar with the icon, the title and the close box (and
// the minimise box where the border has one). The window itself is a
// child of it, over its client area. The caption drags it, never out of
// reach; a press anywhere on it brings it to the front.

#include "toolkit/backend.h"

#include <QBackingStore>
#include <QImage>
#include <QString>
#include <QWindow>

#include <functional>

class QPainter;

namespace Toolkit {

class QtStage;

// The whole of a window of the stage painted through its backing store and
// sent to the screen; nothing while it is not on the screen.
void PaintWhole(QWindow& window, QBackingStore& store, const std::function<void(QPainter&)>& paint);
// The face of a raised button, as the caption boxes and the bar have.
void PaintRaised(QPainter& painter, const QRect& box);

class QtStageFrame final : public QWindow {
public:
    QtStageFrame(QtStage& stage, BorderStyle border, WindowEvents& events);
    ~QtStageFrame() override;

    // The frame the game draws around a client area of this border.
    static Margins FrameOf(BorderStyle border);
    Margins Frame() const { return FrameOf(border); }

    // Holds the window over its client area.
    void Hold(QWindow& client, int clientWidth, int clientHeight);
    void SetCaption(const QString& caption);
    void SetIcon(const QImage& icon);

    // Where the game places it: within reach of the stage, where the core
    // hears of it as a move if that is not where it asked.
    void Place(int left, int top);
    // Where the stage has shrunk under it: wholly on the stage where it fits,
    // and within reach where it does not.
    void MoveIn();
    void ShowFrame();
    void HideFrame();
    // Brought to the front, as a press anywhere on it does.
    void Raise();
    bool Minimised() const { return minimised; }
    // Back from the bar that stood for it while it was minimised.
    void Restore();
    const QString& Caption() const { return caption; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect CaptionBar() const;
    QRect CloseBox() const;
    QRect MinimiseBox() const;
    QPoint InReach(QPoint at) const;
    // Where it stands now the core hears at its next event processing, as
    // of a move by the player.
    void MoveAndTell(QPoint at);
    void PaintFrame();

    QtStage& stage;
    const BorderStyle border;
    WindowEvents& events;
    QString caption;
    QImage icon;
    QBackingStore store;
    bool minimised = false;
    // A press on the caption, until its release: where the pointer and the
    // frame were.
    bool dragging = false;
    QPointF pressedAt;
    QPoint startedAt;
    // The caption box the press went down on, answered when it comes up on it.
    enum class Box { None, Close, Minimise } pressedBox = Box::None;
};

}  // namespace Toolkit
