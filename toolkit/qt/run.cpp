#include "qt_backend.h"
#include "toolkit.h"
#include "x11.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace Toolkit {

namespace {

// Where Qt would go that the game does not want it to.
void SetUpEnvironment()
{
    // Under Wayland no program may place its own windows; the game's windows
    // stand beside each other, so it asks for X (XWayland) unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt's accessibility bridge looks for the session bus. Where there is
    // none, libdbus would start one (dbus-launch --autolaunch), a daemon that
    // outlives the game and writes its address under ~/.dbus. An address no
    // transport takes leaves the game without a bus instead.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    bool userBus = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The fall repaints the indicator every slice. With shared memory Qt
    // waits for the X server to have read the last repaint before it paints
    // the same pixels again: a round trip per slice. The game's repaints are
    // small enough to go through the socket instead.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace

int Run(int argc, char** argv, void (*startup)())
{
    SetUpEnvironment();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("xcb") && !X11::DisplayReachable()) {
        std::fprintf(stderr, "zumora: cannot open the X display \"%s\"; the game needs a desktop to run on\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    }
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zumora"));
    QtBackend backend;
    SetBackend(backend);
    RunUntilEnd(startup);
    DestroyAllWindows();
    return 0;
}

}  // namespace Toolkit
