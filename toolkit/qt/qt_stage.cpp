// The stage: opened once the desktop has put a window elsewhere than asked,
// even asked again; maximised, where the desktop lets it be; painted as the
// browser's page is; taking the game's windows as it first shows, and
// keeping them within reach as it changes size.

#include "toolkit/qt/qt_stage.h"
#include "toolkit/qt/qt_stage_frame.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/x11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace Toolkit {

namespace {

QtStage* current = nullptr;
constexpr int settleTime = 250;  // ms with no change of size
const QColor page(0x3a, 0x6e, 0xa5);

std::vector<QtWindow*> GameWindows()
{
    std::vector<QtWindow*> windows;
    for (QWindow* window : QGuiApplication::allWindows())
        if (auto* game = dynamic_cast<QtWindow*>(window))
            windows.push_back(game);
    return windows;
}

std::vector<QtStageFrame*> Frames(QWindow& stage)
{
    std::vector<QtStageFrame*> frames;
    for (QObject* child : stage.children())
        if (auto* frame = dynamic_cast<QtStageFrame*>(child))
            frames.push_back(frame);
    return frames;
}

}  // namespace

// What stands for a minimised window at the foot of the stage: its title
// on a raised button; a click brings the window back.
class QtStage::Bar final : public QWindow {
public:
    Bar(QtStage& stage, QtStageFrame& frame) : frame(frame), store(this)
    {
        setParent(&stage);
        setSurfaceType(QSurface::RasterSurface);
        resize(160, 24);
    }
    QtStageFrame& frame;

protected:
    void exposeEvent(QExposeEvent*) override { Paint(); }
    void resizeEvent(QResizeEvent*) override { Paint(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && QRect(QPoint(0, 0), size()).contains(event->position().toPoint()))
            frame.Restore();
    }

private:
    void Paint()
    {
        PaintWhole(*this, store, [this](QPainter& painter) {
            PaintRaised(painter, QRect(QPoint(0, 0), size()));
            QFont font = QGuiApplication::font();
            font.setPixelSize(12);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            QRect text = QRect(QPoint(0, 0), size()).adjusted(8, 0, -8, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(frame.Caption(), Qt::ElideRight, text.width()));
        });
    }

    QBackingStore store;
};

QtStage* QtStage::Current()
{
    return current;
}

void QtStage::Open()
{
    if (current)
        return;
    current = new QtStage;
    current->showMaximized();
}

// Called after the taskbar's window: its title and icon are the program's.
QtStage::QtStage() : store(this)
{
    setSurfaceType(QSurface::RasterSurface);
    for (QtWindow* window : GameWindows())
        if (window->InTaskbar()) {
            setTitle(window->title());
            setIcon(window->icon());
            break;
        }
    if (QScreen* shown = screen())
        resize(shown->availableSize());
    settling.setSingleShot(true);
    settling.setInterval(settleTime);
    connect(&settling, &QTimer::timeout, this, [this] {
        ready = true;
        TakeWindows();
    });
}

// A tiling desktop shows it first at the size it asked, then at the one it
// gives it: the game's screen is the size it keeps.
void QtStage::exposeEvent(QExposeEvent*)
{
    if (!isExposed())
        return;
    PaintBackground();
    if (!ready && !settling.isActive())
        settling.start();
}

// Every window onto the stage first, then each placed again: the places of
// some follow from others'. A box open meanwhile comes over the stage, which
// would hide it.
void QtStage::TakeWindows()
{
    std::vector<QtWindow*> windows = GameWindows();
    for (QtWindow* window : windows)
        window->MoveOntoStage(*this);
    for (QtWindow* window : windows)
        window->PlaceAgain();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qobject_cast<QMessageBox*>(widget) && widget->windowHandle()) {
            widget->windowHandle()->setTransientParent(this);
            X11::KeepOver(widget->windowHandle()->winId(), winId());
            widget->activateWindow();
        }
}

// The desktop may give the stage its size only after it has taken the
// windows, the later the busier the machine: the game's screen is that size
// now, and the windows the player has not moved are placed by it again.
void QtStage::resizeEvent(QResizeEvent*)
{
    store.resize(size());
    PaintBackground();
    if (!ready) {
        if (settling.isActive())
            settling.start();
        return;
    }
    for (QtWindow* window : GameWindows())
        window->PlaceAgain();
    for (QtStageFrame* frame : Frames(*this))
        frame->MoveIn();
    PlaceBars();
}

void QtStage::PaintBackground()
{
    PaintWhole(*this, store, [this](QPainter& painter) { painter.fillRect(QRect(QPoint(0, 0), size()), page); });
}

// As the desktop's close of the window in the taskbar: the game asks the
// player, or ends.
void QtStage::closeEvent(QCloseEvent* event)
{
    event->ignore();
    for (QtWindow* window : GameWindows())
        if (window->InTaskbar()) {
            window->RequestClose();
            return;
        }
}

void QtStage::Minimise(QtStageFrame& frame)
{
    Forget(frame);
    bars.push_back(new Bar(*this, frame));
    PlaceBars();
    bars.back()->show();
    bars.back()->raise();
}

// Later: the bar's own click may be what brings the frame back.
void QtStage::Forget(QtStageFrame& frame)
{
    auto at = std::find_if(bars.begin(), bars.end(), [&frame](Bar* bar) { return &bar->frame == &frame; });
    if (at == bars.end())
        return;
    (*at)->hide();
    (*at)->deleteLater();
    bars.erase(at);
    PlaceBars();
}

// From the right of the foot of the stage, as on the browser's page, the
// first minimised rightmost.
void QtStage::PlaceBars()
{
    int right = width() - 8;
    for (Bar* bar : bars) {
        right -= bar->width();
        bar->setPosition(std::max(0, right), std::max(0, height() - bar->height() - 8));
        right -= 4;
    }
}

}  // namespace Toolkit
