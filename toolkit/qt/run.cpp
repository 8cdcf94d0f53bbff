/*
 * Starts the program: checks the X display, constructs Qt between the two startup hooks, installs
 * the backend and runs the game until it ends.
 */
#include "qt_backend.h"
#include "startup.h"
#include "toolkit.h"
#include "x11.h"

#include <QApplication>

namespace Toolkit {

int Run(int argc, char** argv, void (*startup)())
{
    Startup::SetUpEnvironment();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("xcb") && !X11::DisplayReachable())
        return Startup::SayNoDesktop();
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    Startup::BeforeQtStarts();
    QApplication application(argc, argv);
    Startup::AfterQtStarted();
    QGuiApplication::setDesktopFileName(QStringLiteral("zumora"));
    QtBackend backend;
    SetBackend(backend);
    RunUntilEnd(startup);
    // Done while the backend and the application, both locals here, still exist.
    DestroyAllWindows();
    return 0;
}

}  // namespace Toolkit
