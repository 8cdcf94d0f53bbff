// A game window as a top-level QWindow, or on the stage in a frame the game
// draws: its flags and frame, its owner in the taskbar, whether the desktop
// puts it where asked, its pixel buffer sent to the screen, and its input,
// closes and moves for the core.

#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_stage.h"
#include "toolkit/qt/qt_stage_frame.h"
#include "toolkit/qt/x11.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <iterator>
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

// How long a desktop may take to put a shown window where it was asked,
// each time it is asked: it does so in milliseconds, but on a loaded machine
// a window manager may take a good part of a second.
constexpr int placeWaits[] = {250, 500, 1000};
// Nearer than this to where it was asked, a window stands there: a frame a
// few pixels other than the one it was placed by is mended by placing it again.
constexpr int placeSlack = 8;
// Long enough for a burst of the window system's events to be over.
constexpr int settleWait = 50;
// Long enough for a window manager to have taken a window out of a state.
constexpr int stateWait = 300;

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

// The oldest one.
QtWindow* QtWindow::TaskbarWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* shown = dynamic_cast<QtWindow*>(window); shown && shown->InTaskbar())
            return shown;
    return nullptr;
}

QtWindow::QtWindow(const WindowSettings& settings, WindowEvents& windowEvents)
    : events(windowEvents), inTaskbar(settings.inTaskbar), border(settings.border)
{
    setFlags(FlagsFor(settings.border));
    setSurfaceType(QSurface::RasterSurface);
    setTitle(ToQString(settings.caption));
    SetClientSize(settings.clientWidth, settings.clientHeight);
    SetIcon(settings.icon);
    if (QtStage* stage = QtStage::Current(); stage && stage->Ready()) {
        MakeFrameOnStage(*stage);
        Create();
        return;
    }
    if (settings.border == BorderStyle::FixedToolWindow)
        BelongToTaskbarWindow();
    else if (QtWindow* owner = TaskbarWindow(); owner && settings.border == BorderStyle::None)
        ComeBackFromMinimise(owner);
    Create();
    if (settings.border == BorderStyle::FixedToolWindow)
        X11::MakeToolWindow(id);
    else if (settings.border == BorderStyle::FixedSingle)
        X11::MakeFixed(id, true);
    else
        X11::MakeBorderless(id);
    if (X11::Active()) {
        if (std::optional<Margins> answer =
                settings.border == BorderStyle::None ? std::nullopt : X11::RequestFrameExtents(id))
            LearnFrame(*answer);
        X11::Watch(id, [this] { SettleSoon(); });
    } else if (settings.border != BorderStyle::None) {
        QMargins margins = frameMargins();
        frame = {margins.left(), margins.top(), margins.right(), margins.bottom()};
        frameKnown = true;
    }
}

void QtWindow::Create()
{
    create();
    id = std::uintptr_t(winId());
    if (!X11::TakesPixelsAsHeld(id)) {
        store = std::make_unique<QBackingStore>(this);
        store->resize(size());
    }
}

Margins QtWindow::Frame() const
{
    if (frameOnStage)
        return frameOnStage->Frame();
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
// minimises it with that one and gives it no minimise of its own.
void QtWindow::BelongToTaskbarWindow()
{
    QtWindow* owner = TaskbarWindow();
    if (!owner)
        return;
    setTransientParent(owner);
    ComeBackFromMinimise(owner);
}

// A window with no minimise of its own that a manager minimises alone all
// the same (a pager, a script, a click storm) finds it back at once, since
// it has no taskbar entry to be found by.
void QtWindow::ComeBackFromMinimise(QWindow* owner)
{
    connect(this, &QWindow::windowStateChanged, this, [this, owner](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            QTimer::singleShot(100, this, [this, owner] {
                // Its owner's minimising reaches the program a moment after its own.
                if (isVisible() && windowState() == Qt::WindowMinimized &&
                    owner->windowState() != Qt::WindowMinimized)
                    showNormal();
            });
    });
}

QtWindow::~QtWindow()
{
    X11::StopWatching(id);
    if (frameOnStage) {
        // Out of its frame's children first, which would delete it again.
        destroy();
        setParent(nullptr);
        delete frameOnStage;
    }
}

// The frame's own window, as a child of the stage, with this one over its
// client area.
void QtWindow::MakeFrameOnStage(QtStage& stage)
{
    frameOnStage = new QtStageFrame(stage, border, events);
    frameOnStage->SetCaption(title());
    frameOnStage->SetIcon(icon().pixmap(QSize(32, 32)).toImage());
    frameOnStage->Hold(*this, clientWidth, clientHeight);
    placeSettled = true;
}

// Made anew as a child: a window the desktop has had, reparented, it may
// take back as it lets go of it.
void QtWindow::MoveOntoStage(QtStage& stage)
{
    if (frameOnStage)
        return;
    bool shown = isVisible();
    hide();
    exposed = false;
    X11::StopWatching(id);
    store.reset();
    setTransientParent(nullptr);
    destroy();
    MakeFrameOnStage(stage);
    Create();
    if (placed)
        frameOnStage->Place(asked.x(), asked.y());
    if (shown)
        Show();
}

void QtWindow::MoveFrame(int left, int top)
{
    asked = QPoint(left, top);
    standing = asked;
    placed = true;
    if (frameOnStage) {
        frameOnStage->Place(left, top);
        return;
    }
    Margins outer = Frame();
    QPoint origin = ScreenOrigin();
    setPosition(origin.x() + left + outer.left, origin.y() + top + outer.top);
}

void QtWindow::Show()
{
    if (frameOnStage) {
        show();
        frameOnStage->ShowFrame();
        return;
    }
    if (!inTaskbar)
        X11::KeepOutOfTaskbar(id);
    placeSettled = !X11::Active() || QtStage::Current();
    show();
}

// Qt hears that the window is no longer exposed only once the window system
// says so; nothing is painted for it in between.
void QtWindow::Hide()
{
    if (frameOnStage)
        frameOnStage->HideFrame();
    hide();
    exposed = false;
}

void QtWindow::SetCaption(const std::string& caption)
{
    setTitle(ToQString(caption));
    if (frameOnStage)
        frameOnStage->SetCaption(title());
}

void QtWindow::SetIcon(const PictureData* icon)
{
    QWindow::setIcon(icon ? QIcon(QPixmap::fromImage(ToQImage(*icon))) : QIcon());
    if (frameOnStage)
        frameOnStage->SetIcon(icon ? ToQImage(*icon).copy() : QImage());
}

// Asked again where it stands elsewhere, as a window manager may still have
// been framing it; where it will not come even then, the desktop places
// windows itself, and the game's screen becomes a window of its own. A
// window asked to stand partly off the screen may be kept on it by the
// desktop, and says nothing of the rest.
void QtWindow::CheckPlace(int asks)
{
    if (frameOnStage || QtStage::Current() || !isVisible() || placeSettled)
        return;
    std::optional<Rect> real = X11::WhereOnScreen(id);
    Margins outer = Frame();
    QPoint origin = ScreenOrigin();
    QRect wanted(asked + origin, QSize(clientWidth + outer.left + outer.right, clientHeight + outer.top + outer.bottom));
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!real || !placed || !primary || !primary->availableGeometry().contains(wanted)) {
        placeSettled = true;
        return;
    }
    qreal ratio = devicePixelRatio();
    QPoint at(qRound(real->left / ratio) - outer.left - origin.x(), qRound(real->top / ratio) - outer.top - origin.y());
    if (std::abs(at.x() - asked.x()) <= placeSlack && std::abs(at.y() - asked.y()) <= placeSlack) {
        placeSettled = true;
        return;
    }
    if (asks == int(std::size(placeWaits))) {
        QtStage::Open();
        return;
    }
    // Qt takes itself to be there already, and would send no move.
    setPosition(origin.x() + at.x() + outer.left, origin.y() + at.y() + outer.top);
    setPosition(origin.x() + asked.x() + outer.left, origin.y() + asked.y() + outer.top);
    QTimer::singleShot(placeWaits[asks], this, [this, asks] { CheckPlace(asks + 1); });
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
    if (frameOnStage)
        frameOnStage->Hold(*this, width, height);
}

// Shown, or uncovered where the window system keeps no copy: all of it again.
void QtWindow::exposeEvent(QExposeEvent*)
{
    bool first = !exposed && isExposed();
    exposed = isExposed();
    if (first && !placeSettled)
        QTimer::singleShot(placeWaits[0], this, [this] { CheckPlace(0); });
    // Where the window manager tells no frame, it has drawn one by now.
    if (first && X11::Active() && !frameOnStage)
        SettleSoon();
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
    if (frameOnStage)
        frameOnStage->Raise();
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
    if (frameOnStage)
        return;
    if (X11::Active()) {
        SettleSoon();
        return;
    }
    // Until then the moves are the window manager's, as it frames and
    // places the window; on the stage its frame tells of the player's.
    if (isVisible() && exposed && placeSettled)
        events.Moved(x() - Frame().left - ScreenOrigin().x(), y() - Frame().top - ScreenOrigin().y());
}

void QtWindow::resizeEvent(QResizeEvent*)
{
    if (!frameOnStage && X11::Active())
        SettleSoon();
}

// The window system's events come in bursts as a window manager frames,
// moves or restores a window: read once they are over.
void QtWindow::SettleSoon()
{
    if (settleDue)
        return;
    settleDue = true;
    QTimer::singleShot(settleWait, this, [this] { Settle(); });
}

// What the window manager made of the window, read from the server as it is
// now: a window in a state the game's windows may not have is taken out of
// it, and put back at its size and place; a frame other than the one it was
// placed by places it again; a move of the player's goes to the core. Until
// the window first stands where it was placed, its moves are the window
// manager's, as it frames and places it.
void QtWindow::Settle()
{
    settleDue = false;
    if (frameOnStage || QtStage::Current() || !isVisible())
        return;
    X11::WindowStates states = X11::StatesOf(id);
    if (states.maximised || states.fullScreen) {
        // Asked once, and looked at again in a while: from a manager that
        // keeps the state all the same (awesome keeps a maximise) the
        // window is withdrawn and mapped again, as a new one.
        if (!displaced) {
            displaced = true;
            X11::UndoResizingStates(id);
            QTimer::singleShot(stateWait, this, [this] { SettleSoon(); });
        } else if (!putBackInState) {
            putBackInState = true;
            Hide();
            X11::ForgetStates(id);
            MoveFrame(standing.x(), standing.y());
            Show();
        }
        return;
    }
    putBackInState = false;
    if (states.hidden || states.shaded || windowState() == Qt::WindowMinimized)
        return;
    std::optional<Rect> real = X11::WhereOnScreen(id);
    if (!real)
        return;
    qreal ratio = devicePixelRatio();
    QPoint origin = ScreenOrigin();
    if (real->width != qRound(clientWidth * ratio) || real->height != qRound(clientHeight * ratio)) {
        // A manager that will not have it so is asked a few times, not forever.
        if (++resizes > 3)
            return;
        displaced = true;
        Rect device = StandingOnDevice();
        if (!placeSettled) {
            device.left = real->left;
            device.top = real->top;
        }
        X11::PutClient(id, device);
        return;
    }
    resizes = 0;
    std::optional<Margins> told = X11::FrameExtents(id);
    if (std::optional<Margins> drawn = told ? told : X11::FrameFromParent(id); drawn && LearnFrame(*drawn)) {
        // Placed again by it, which asks a move of its own.
        if (exposed)
            events.FrameChanged();
        else
            frameChanged = true;
        return;
    }
    if (!placeSettled || !exposed)
        return;
    Margins outer = Frame();
    QPoint at(qRound(real->left / ratio) - outer.left - origin.x(), qRound(real->top / ratio) - outer.top - origin.y());
    if (displaced) {
        displaced = false;
        if (at != standing) {
            X11::PutClient(id, StandingOnDevice());
            return;
        }
    }
    if (at == standing)
        return;
    standing = at;
    events.Moved(at.x(), at.y());
}

// The client area where the core has the window standing, in device pixels.
Rect QtWindow::StandingOnDevice() const
{
    qreal ratio = devicePixelRatio();
    Margins outer = Frame();
    QPoint origin = ScreenOrigin();
    return {qRound((origin.x() + standing.x() + outer.left) * ratio), qRound((origin.y() + standing.y() + outer.top) * ratio),
            qRound(clientWidth * ratio), qRound(clientHeight * ratio)};
}

// The game's screen is the primary monitor: its rules place the windows
// from that one's top left.
QPoint QtWindow::ScreenOrigin()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary && !QtStage::Current() ? primary->geometry().topLeft() : QPoint();
}

}  // namespace Toolkit
