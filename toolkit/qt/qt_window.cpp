#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_surface.h"
#include "toolkit/qt/x11.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QWindow>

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
    : QWidget(nullptr, FlagsFor(settings.border)), events(windowEvents), inTaskbar(settings.inTaskbar)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(ToQString(settings.caption));
    setFixedSize(settings.clientWidth, settings.clientHeight);
    SetIcon(settings.icon);
    winId();
    if (settings.border == BorderStyle::None)
        return;
    if (X11::Active()) {
        Margins device = X11::RequestFrameExtents(std::uintptr_t(winId()));
        qreal ratio = devicePixelRatioF();
        frame = {qRound(device.left / ratio), qRound(device.top / ratio), qRound(device.right / ratio),
                 qRound(device.bottom / ratio)};
    } else if (QWindow* handle = windowHandle()) {
        QMargins margins = handle->frameMargins();
        frame = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    }
}

QtWindow::~QtWindow()
{
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void QtWindow::MoveFrame(int left, int top)
{
    setGeometry(QRect(QPoint(left + frame.left, top + frame.top), size()));
}

void QtWindow::Show()
{
    if (!inTaskbar)
        X11::KeepOutOfTaskbar(std::uintptr_t(winId()));
    show();
}

void QtWindow::SetCaption(const std::string& caption)
{
    setWindowTitle(ToQString(caption));
}

void QtWindow::SetIcon(const PictureData* icon)
{
    setWindowIcon(icon ? QIcon(QPixmap::fromImage(ToQImage(*icon))) : QIcon());
}

void QtWindow::Invalidate(const Rect& rect)
{
    if (rect.Empty())
        return;
    if (invalidated.isEmpty())
        pending.push_back(this);
    invalidated += QRect(rect.left, rect.top, rect.width, rect.height);
}

// A hidden window paints nothing; Qt paints it whole when it is shown.
void QtWindow::PaintInvalidated()
{
    while (!pending.empty()) {
        QtWindow* window = pending.front();
        pending.erase(pending.begin());
        QRegion region;
        region.swap(window->invalidated);
        window->repaint(region);
    }
}

void QtWindow::paintEvent(QPaintEvent* event)
{
    // Qt clips the painter to the event's region already.
    QPainter painter(this);
    QtSurface surface(painter);
    QRect dirty = event->rect();
    events.Paint(surface, Rect{dirty.x(), dirty.y(), dirty.width(), dirty.height()});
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
        events.Moved(geometry().x() - frame.left, geometry().y() - frame.top);
}

}  // namespace Toolkit
