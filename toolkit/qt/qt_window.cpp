// A game window as a top-level QWindow: its flags and frame, its owner in
// the taskbar, its pixel buffer sent to the screen, and its input, closes
// and moves for the core.

#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/x11.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <map>
#include <optional>
#include <vector>

namespace Toolkit {

namespace {

Qt::WindowFlags FlagsFor(BorderStyle border)
{
    switch (border) {
    case BorderStyle::None:
        return Qt::Window | Qt::FramelessWindowHint;
    case BorderStyle::FixedSingle:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case BorderStyle::FixedToolWindow:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    return Qt::Window;
}

// The frames the window manager gave the windows of each border; a window
// whose frame it does not tell before mapping likely gets the same.
std::map<BorderStyle, Margins> learnedFrames;

// The window in the taskbar that a tool window belongs to: the oldest one.
QtWindow* TaskbarWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* shown = dynamic_cast<QtWindow*>(window); shown && shown->InTaskbar())
            return shown;
    return nullptr;
}

MouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

}  // namespace

QtWindow::QtWindow(const WindowSettings& settings, WindowEvents& windowEvents)
    : events(windowEvents), inTaskbar(settings.inTaskbar), border(settings.border)
{
    setFlags(FlagsFor(settings.border));
    setSurfaceType(QSurface::RasterSurface);
    setTitle(ToQString(settings.caption));
    SetClientSize(settings.clientWidth, settings.clientHeight);
    SetIcon(settings.icon);
    if (settings.border == BorderStyle::FixedToolWindow)
        BelongToTaskbarWindow();
    create();
    id = std::uintptr_t(winId());
    if (settings.border == BorderStyle::FixedToolWindow)
        X11::MakeToolWindow(id);
    if (!X11::TakesPixelsAsHeld(id)) {
        store = std::make_unique<QBackingStore>(this);
        store->resize(size());
    }
    if (settings.border == BorderStyle::None)
        return;
    if (X11::Active()) {
        if (std::optional<Margins> answer = X11::RequestFrameExtents(id))
            LearnFrame(*answer);
        // Placed again only once the window manager has mapped the window:
        // a move asked before, while it still frames the window, it may
        // undo with the place it had chosen.
        X11::WatchFrame(id, [this](const Margins& device) {
            if (!LearnFrame(device))
                return;
            if (exposed)
                events.FrameChanged();
            else
                frameChanged = true;
        });
    } else {
        QMargins margins = frameMargins();
        frame = {margins.left(), margins.top(), margins.right(), margins.bottom()};
        frameKnown = true;
    }
}

Margins QtWindow::Frame() const
{
    if (frameKnown || border == BorderStyle::None)
        return frame;
    auto alike = learnedFrames.find(border);
    if (alike != learnedFrames.end())
        return alike->second;
    return learnedFrames.empty() ? frame : learnedFrames.begin()->second;
}

bool QtWindow::LearnFrame(const Margins& device)
{
    qreal ratio = devicePixelRatio();
    Margins before = Frame();
    frame = {qRound(device.left / ratio), qRound(device.top / ratio), qRound(device.right / ratio),
             qRound(device.bottom / ratio)};
    frameKnown = true;
    learnedFrames[border] = frame;
    return frame.left != before.left || frame.top != before.top || frame.right != before.right ||
           frame.bottom != before.bottom;
}

// Transient for that window: the window manager keeps it above that one,
// minimises it with that one and gives it no minimise of its own. A manager
// that minimises it alone all the same (a pager, a script) finds it back at
// once, since it has no taskbar entry to be found by.
void QtWindow::BelongToTaskbarWindow()
{
    QtWindow* owner = TaskbarWindow();
    if (!owner)
        return;
    setTransientParent(owner);
    connect(this, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            QTimer::singleShot(100, this, [this] {
                // Its owner's minimising reaches the program a moment after its own.
                QWindow* owner = transientParent();
                if (isVisible() && windowState() == Qt::WindowMinimized && owner &&
                    owner->windowState() != Qt::WindowMinimized)
                    showNormal();
            });
    });
}

QtWindow::~QtWindow()
{
    X11::StopWatchingFrame(id);
}

void QtWindow::MoveFrame(int left, int top)
{
    Margins outer = Frame();
    setPosition(left + outer.left, top + outer.top);
}

void QtWindow::Show()
{
    if (!inTaskbar)
        X11::KeepOutOfTaskbar(id);
    show();
}

// Qt hears that the window is no longer exposed only once the window system
// says so; nothing is painted for it in between.
void QtWindow::Hide()
{
    hide();
    exposed = false;
}

void QtWindow::SetCaption(const std::string& caption)
{
    setTitle(ToQString(caption));
}

void QtWindow::SetIcon(const PictureData* icon)
{
    QWindow::setIcon(icon ? QIcon(QPixmap::fromImage(ToQImage(*icon))) : QIcon());
}

// Fixed: the player cannot resize a window of the game.
void QtWindow::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
    QSize size(width, height);
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    if (store)
        store->resize(size);
}

// Shown, or uncovered where the window system keeps no copy: all of it again.
void QtWindow::exposeEvent(QExposeEvent*)
{
    exposed = isExposed();
    if (exposed && frameChanged) {
        frameChanged = false;
        events.FrameChanged();
    }
    if (exposed)
        events.Exposed({0, 0, clientWidth, clientHeight});
}

void QtWindow::Paint(const std::vector<Rect>& parts)
{
    if (!exposed || parts.empty())
        return;
    qreal ratio = devicePixelRatio();
    int scale = qMax(1, qRound(ratio));
    // A new buffer is black: the whole of it is painted, whatever the core
    // asked, and the system has asked for all of it anyway.
    static std::vector<Rect> whole;
    const std::vector<Rect>* painting = &parts;
    if (!buffer || buffer->Scale() != scale || buffer->Width() != clientWidth * scale ||
        buffer->Height() != clientHeight * scale) {
        buffer = std::make_unique<QtPixelBuffer>(clientWidth, clientHeight, scale, QtPixelBuffer::Painting::Straight);
        whole.assign(1, Rect{0, 0, clientWidth, clientHeight});
        painting = &whole;
    }
    // Its pixels are the screen's only at a whole scale.
    if (!store && ratio != scale) {
        store = std::make_unique<QBackingStore>(this);
        store->resize(size());
    }
    Rect bounds = BoundsOf(*painting);
    buffer->Paint(*painting, [this, &bounds](Surface& surface) { events.Paint(surface, bounds); });
    if (store)
        CopyToStore(*painting);
    else
        SendPixels(*painting);
}

void QtWindow::SendPixels(const std::vector<Rect>& parts)
{
    static std::vector<Rect> sent;
    sent.clear();
    const QImage& pixels = buffer->Image();
    Rect device{0, 0, pixels.width(), pixels.height()};
    for (const Rect& part : parts)
        sent.push_back(part.Scaled(buffer->Scale()).Intersected(device));
    X11::SendPixels(id, reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                    std::size_t(pixels.bytesPerLine() / 4), sent);
}

void QtWindow::CopyToStore(const std::vector<Rect>& parts)
{
    QRegion region = ToQRegion(parts);
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage& pixels = buffer->Image();
        int scale = buffer->Scale();
        for (const Rect& part : parts)
            painter.drawImage(QRect(part.left, part.top, part.width, part.height), pixels,
                              QRect(part.left * scale, part.top * scale, part.width * scale, part.height * scale));
    }
    store->endPaint();
    store->flush(region);
}

// A double click's second press comes as a press too; the double click Qt
// sends after it is left to QWindow, which ignores it.
void QtWindow::mousePressEvent(QMouseEvent* event)
{
    events.MouseDown(ButtonOf(event->button()));
}

void QtWindow::mouseReleaseEvent(QMouseEvent* event)
{
    events.MouseUp(ButtonOf(event->button()));
}

// The window goes only when the core says so.
void QtWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    events.CloseRequested();
}

void QtWindow::moveEvent(QMoveEvent*)
{
    // Until then the moves are the window manager's, as it frames the window.
    if (isVisible() && exposed)
        events.Moved(x() - Frame().left, y() - Frame().top);
}

}  // namespace Toolkit
