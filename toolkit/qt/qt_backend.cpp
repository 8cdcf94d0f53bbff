// The Qt backend's windows, event processing, clock, sleep, screen and
// text widths.

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/qt_stage.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/x11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cmath>
#include <thread>

namespace Toolkit {

// Answers the toolkit's requests through Qt and the standard clocks. It must be made after the
// QApplication, whose settings it changes. Windows report back through the WindowEvents they are
// given; events are handled only when the caller asks, and Sleep handles none, so a wait has to
// alternate the two.
QtBackend::QtBackend()
{
    // Otherwise Qt would ask the application to quit when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    X11::KeepTitlesInUtf8();
    SetUpMessageBoxes();
}

std::unique_ptr<NativeWindow> QtBackend::MakeWindow(const WindowSettings& settings, WindowEvents& events)
{
    return std::make_unique<QtWindow>(settings, events);
}

void QtBackend::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtBackend::Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t QtBackend::Now()
{
    using namespace std::chrono;
    // A steady clock never steps back when the system's time is set. Its start is arbitrary, so
    // only differences mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint64_t QtBackend::ClockSeed()
{
    // The wall clock, unlike Now, is tied to the date.
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

// Where the game's windows stand on the stage, it is their screen.
int QtBackend::ScreenWidth()
{
    if (QtStage* stage = QtStage::Current(); stage && stage->Ready())
        return stage->width();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int QtBackend::ScreenHeight()
{
    if (QtStage* stage = QtStage::Current(); stage && stage->Ready())
        return stage->height();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int QtBackend::TextWidth(const Font& font, const std::string& text)
{
    // Rounded up so that no part of a pixel is lost: 40.2 gives 41.
    return int(std::ceil(Prepare(font, text).width));
}

}  // namespace Toolkit
