#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_pixel_surface.h"
#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/x11.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace Toolkit {

namespace {

// The windows with something invalidated, in the order of their first
// invalidation.
std::vector<QtWindow*> pending;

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
    : events(windowEvents), inTaskbar(settings.inTaskbar)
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
        Margins device = X11::RequestFrameExtents(id);
        qreal ratio = devicePixelRatio();
        frame = {qRound(device.left / ratio), qRound(device.top / ratio), qRound(device.right / ratio),
                 qRound(device.bottom / ratio)};
    } else {
        QMargins margins = frameMargins();
        frame = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    }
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
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void QtWindow::MoveFrame(int left, int top)
{
    setPosition(left + frame.left, top + frame.top);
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
    QSize size(width, height);
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    if (store)
        store->resize(size);
}

void QtWindow::Invalidate(const Rect& rect)
{
    if (rect.Empty())
        return;
    QRect added(rect.left, rect.top, rect.width, rect.height);
    if (invalidated.empty())
        pending.push_back(this);
    for (const QRect& held : invalidated)
        if (held.contains(added))
            return;
    invalidated.erase(std::remove_if(invalidated.begin(), invalidated.end(),
                                     [&](const QRect& held) { return added.contains(held); }),
                      invalidated.end());
    invalidated.push_back(added);
}

// A hidden window paints nothing; it is painted whole when it is shown.
void QtWindow::PaintInvalidated()
{
    // No pixel may be in two parts, or a picture over it would be blended
    // twice; parts that overlap are cut apart by a region.
    static std::vector<QRect> parts;
    while (!pending.empty()) {
        QtWindow* window = pending.front();
        pending.erase(pending.begin());
        parts.assign(window->invalidated.begin(), window->invalidated.end());
        window->invalidated.clear();
        if (parts.size() > 1) {
            QRegion region = ToQRegion(parts);
            parts.assign(region.begin(), region.end());
        }
        window->Paint(parts);
    }
}

// Shown, or uncovered where the window system keeps no copy: all of it again.
void QtWindow::exposeEvent(QExposeEvent*)
{
    exposed = isExposed();
    invalidated.clear();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    Paint({QRect(QPoint(0, 0), size())});
}

void QtWindow::Paint(const std::vector<QRect>& parts)
{
    if (!exposed || parts.empty())
        return;
    qreal ratio = devicePixelRatio();
    // Its pixels are the screen's only at a whole scale.
    if (!store && ratio != qRound(ratio)) {
        store = std::make_unique<QBackingStore>(this);
        store->resize(size());
    }
    QRect dirty;
    for (const QRect& part : parts)
        dirty |= part;
    Rect painted{dirty.x(), dirty.y(), dirty.width(), dirty.height()};
    if (!store) {
        SendPainted(parts, painted, qMax(1, qRound(ratio)));
        return;
    }
    QRegion region = ToQRegion(parts);
    store->beginPaint(region);
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (image && QtPixelSurface::Suits(*image)) {
        QtPixelSurface surface(*image, parts);
        events.Paint(surface, painted);
    } else {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(region);
        QtPainterSurface surface(painter);
        events.Paint(surface, painted);
    }
    store->endPaint();
    store->flush(region);
}

// The window's own pixels, in device pixels at its scale.
void QtWindow::SendPainted(const std::vector<QRect>& parts, const Rect& painted, int scale)
{
    QSize device = size() * scale;
    if (pixels.size() != device || int(pixels.devicePixelRatio()) != scale) {
        pixels = QImage(device, QImage::Format_RGB32);
        pixels.fill(Qt::black);
        pixels.setDevicePixelRatio(scale);
    }
    {
        QtPixelSurface surface(pixels, parts);
        events.Paint(surface, painted);
    }
    static std::vector<Rect> sent;
    sent.clear();
    QRect whole = pixels.rect();
    for (const QRect& part : parts) {
        QRect scaled = QRect(part.topLeft() * scale, part.size() * scale) & whole;
        sent.push_back(Rect{scaled.x(), scaled.y(), scaled.width(), scaled.height()});
    }
    X11::SendPixels(id, reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                    std::size_t(pixels.bytesPerLine() / 4), sent);
}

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
    if (isVisible())
        events.Moved(x() - frame.left, y() - frame.top);
}

}  // namespace Toolkit
