#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/startup.h"
#include "toolkit/qt/x11.h"
#include "toolkit/run.h"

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
    return Play(backend, startup);
}

}  // namespace Toolkit
