// A game window's frame on the stage: drawn as the browser edition draws
// its frames, dragged by its caption within reach, its caption boxes
// answered on their release.

#include "toolkit/qt/qt_stage_frame.h"
#include "toolkit/qt/qt_stage.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace Toolkit {

namespace {

constexpr int edge = 3;
// At least this much of the caption bar stays on the stage: the icon and a
// part of the title, for the player to drag it back by.
constexpr int reach = 40;
const QColor face(0xd4, 0xd0, 0xc8);

// FrameOf and CaptionBar both take the height from here, so the client area starts right below the
// bar that is drawn.
int CaptionHeight(BorderStyle border)
{
    return border == BorderStyle::FixedToolWindow ? 16 : 20;
}

void PaintBox(QPainter& painter, const QRect& box, const QString& mark, int pixelSize)
{
    PaintRaised(painter, box);
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, mark);
}

}  // namespace

void PaintWhole(QWindow& window, QBackingStore& store, const std::function<void(QPainter&)>& paint)
{
    if (!window.isExposed())
        return;
    QRect whole(QPoint(0, 0), window.size());
    store.resize(window.size());
    store.beginPaint(whole);
    {
        // The painter lives in a block of its own because it must be finished with the backing
        // store's device before endPaint.
        QPainter painter(store.paintDevice());
        paint(painter);
    }
    store.endPaint();
    store.flush(whole);
}

// Lit from the top left, as the browser's caption boxes are.
void PaintRaised(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, face);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), Qt::white);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), Qt::white);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), QColor(0x40, 0x40, 0x40));
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), QColor(0x40, 0x40, 0x40));
}

QtStageFrame::QtStageFrame(QtStage& stage, BorderStyle border, WindowEvents& events)
    : stage(stage), border(border), events(events), store(this)
{
    setParent(&stage);
    setSurfaceType(QSurface::RasterSurface);
}

QtStageFrame::~QtStageFrame()
{
    // A bar at the foot of the stage must not outlive the frame it stands for.
    stage.Forget(*this);
}

Margins QtStageFrame::FrameOf(BorderStyle border)
{
    if (border == BorderStyle::None)
        return {};
    // A FixedSingle border gives 3 at the sides and foot and 3 + 20 = 23 at the top, so Hold makes
    // a 206 by 126 frame for a 200 by 100 client.
    return {edge, edge + CaptionHeight(border), edge, edge};
}

void QtStageFrame::Hold(QWindow& client, int clientWidth, int clientHeight)
{
    Margins outer = Frame();
    client.setParent(this);
    client.setPosition(outer.left, outer.top);
    resize(clientWidth + outer.left + outer.right, clientHeight + outer.top + outer.bottom);
}

void QtStageFrame::SetCaption(const QString& text)
{
    caption = text;
    // Paints nothing while the frame is not exposed; the text is kept, and exposeEvent draws it
    // later.
    PaintFrame();
}

void QtStageFrame::SetIcon(const QImage& picture)
{
    icon = picture;
    PaintFrame();
}

QRect QtStageFrame::CaptionBar() const
{
    return QRect(edge, edge, width() - 2 * edge, CaptionHeight(border));
}

QRect QtStageFrame::CloseBox() const
{
    QRect bar = CaptionBar();
    QSize size = border == BorderStyle::FixedToolWindow ? QSize(13, 11) : QSize(16, 14);
    // QRect::right() is the last pixel inside, hence the + 1. In a frame 206 wide the bar ends at
    // 202 and the box starts at 202 - 2 - 16 + 1 = 185, which leaves two pixels of bar to its
    // right.
    return QRect(QPoint(bar.right() - 2 - size.width() + 1, bar.top() + (bar.height() - size.height()) / 2), size);
}

QRect QtStageFrame::MinimiseBox() const
{
    // The null rectangle contains no point, so presses never hit it, and PaintFrame tests for it
    // before drawing.
    if (border != BorderStyle::FixedSingle)
        return {};
    QRect close = CloseBox();
    return close.translated(-close.width() - 3, 0);
}

QPoint QtStageFrame::InReach(QPoint at) const
{
    if (border == BorderStyle::None)
        return at;
    QRect bar = CaptionBar();
    int shown = std::min(reach, bar.width());
    // On a stage 800 wide the frame's left stops at 800 - 3 - 40 = 757, with 40 pixels of the bar
    // still showing. The lower bound is applied last, so on a very narrow stage the bar's left end
    // is what stays in view.
    int left = std::max(-bar.left(), std::min(at.x(), stage.width() - bar.left() - shown));
    // The full height of the bar stays on the stage, unlike its width, and the top edge never goes
    // above it.
    int top = std::max(0, std::min(at.y(), stage.height() - bar.top() - bar.height()));
    return QPoint(left, top);
}

void QtStageFrame::Place(int left, int top)
{
    QPoint at = InReach(QPoint(left, top));
    if (at == QPoint(left, top))
        setPosition(at);
    else
        MoveAndTell(at);
}

void QtStageFrame::MoveIn()
{
    // A hidden frame stays where it is; Restore calls this again once a minimised one is showing.
    if (!isVisible())
        return;
    QPoint at = position();
    if (width() <= stage.width())
        at.setX(std::max(0, std::min(at.x(), stage.width() - width())));
    if (height() <= stage.height())
        at.setY(std::max(0, std::min(at.y(), stage.height() - height())));
    at = InReach(at);
    if (at != position())
        MoveAndTell(at);
}

void QtStageFrame::MoveAndTell(QPoint at)
{
    setPosition(at);
    // Put off to the event loop, so the core is not called back from inside its own call to Place.
    // The position is read when the timer fires, and the timer is dropped if the frame is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { events.Moved(x(), y()); });
}

void QtStageFrame::ShowFrame()
{
    // While its bar stands for it the frame stays hidden; Restore clears the flag before it calls
    // here.
    if (minimised)
        return;
    show();
    raise();
}

void QtStageFrame::HideFrame()
{
    hide();
    // Hidden by the game, it is no longer minimised: with the flag left set, the next ShowFrame
    // would do nothing.
    if (minimised) {
        minimised = false;
        stage.Forget(*this);
    }
}

void QtStageFrame::Raise()
{
    raise();
}

void QtStageFrame::Restore()
{
    if (!minimised)
        return;
    minimised = false;
    stage.Forget(*this);
    ShowFrame();
    // Only after ShowFrame, since MoveIn passes over hidden frames; the stage may have shrunk
    // meanwhile.
    MoveIn();
}

void QtStageFrame::exposeEvent(QExposeEvent*)
{
    PaintFrame();
}

void QtStageFrame::resizeEvent(QResizeEvent*)
{
    store.resize(size());
    PaintFrame();
}

void QtStageFrame::PaintFrame()
{
    if (border == BorderStyle::None)
        return;
    PaintWhole(*this, store, [this](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), size()), face);
        QRect bar = CaptionBar();
        QLinearGradient shade(bar.topLeft(), bar.topRight());
        shade.setColorAt(0, QColor(0x0a, 0x24, 0x6a));
        shade.setColorAt(1, QColor(0xa6, 0xca, 0xf0));
        painter.fillRect(bar, shade);
        int left = bar.left() + 2;
        if (!icon.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(left, bar.top() + (bar.height() - 16) / 2, 16, 16), icon);
            left += 16 + 3;
        }
        // The title ends 3 pixels before the leftmost box. In a FixedSingle frame 206 wide with an
        // icon it runs from 24 for 166 - 3 - 24 = 139 pixels, and longer text is elided.
        QRect boxes = MinimiseBox().isNull() ? CloseBox() : MinimiseBox().united(CloseBox());
        QFont font = QGuiApplication::font();
        font.setPixelSize(border == BorderStyle::FixedToolWindow ? 11 : 12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        QRect title(left, bar.top(), boxes.left() - 3 - left, bar.height());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(caption, Qt::ElideRight, title.width()));
        if (!MinimiseBox().isNull())
            PaintBox(painter, MinimiseBox(), QStringLiteral("_"), 12);
        PaintBox(painter, CloseBox(), QStringLiteral("\u00d7"), border == BorderStyle::FixedToolWindow ? 10 : 12);
    });
}

void QtStageFrame::mousePressEvent(QMouseEvent* event)
{
    Raise();
    if (event->button() != Qt::LeftButton || border == BorderStyle::None)
        return;
    QPoint at = event->position().toPoint();
    if (CloseBox().contains(at))
        pressedBox = Box::Close;
    else if (MinimiseBox().contains(at))
        pressedBox = Box::Minimise;
    else if (CaptionBar().contains(at)) {
        dragging = true;
        // Global, because the frame moves under the pointer during the drag and local coordinates
        // would shift with it.
        pressedAt = event->globalPosition();
        startedAt = position();
    }
}

void QtStageFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    // Measured from where the drag began, not from the last move, so a pointer that went past the
    // limit and came back finds the same spot of the caption under it.
    QPoint at = InReach(startedAt + (event->globalPosition() - pressedAt).toPoint());
    if (at != position())
        MoveAndTell(at);
}

void QtStageFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = false;
    Box pressed = pressedBox;
    // Cleared before the answer goes out, so a release away from the box drops the press.
    pressedBox = Box::None;
    QPoint at = event->position().toPoint();
    if (pressed == Box::Close && CloseBox().contains(at))
        events.CloseRequested();
    else if (pressed == Box::Minimise && MinimiseBox().contains(at)) {
        minimised = true;
        // Not HideFrame, which would clear the flag just set and take the bar away.
        hide();
        stage.Minimise(*this);
    }
}

}  // namespace Toolkit
