// Run on Qt: the environment set, the platform chosen and the display
// checked, Qt started with its messages held back, then the game played.

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/environment.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/start_messages.h"
#include "toolkit/qt/x11.h"
#include "toolkit/run.h"

#include <QApplication>

#include <string>

namespace Toolkit {

int Run(const char* program, void (*startup)())
{
    Startup::SetUpEnvironment();
    if (!Startup::ChoosePlatform())
        return Startup::SayNoDesktop();
    if (Startup::OnX() && !X11::DisplayReachable())
        return Startup::SayNoDesktop();
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Qt is told the program's name and nothing else: it would take its own
    // options (-stylesheet, -qwindowtitle, -reverse, -platform) from the rest.
    std::string name = program && *program ? program : "zumora";
    char* arguments[] = {name.data(), nullptr};
    int count = 1;
    Startup::BeforeQtStarts();
    QApplication application(count, arguments);
    Startup::AfterQtStarted();
    QGuiApplication::setDesktopFileName(QStringLiteral("zumora"));
    QtBackend backend;
    return Play(backend, startup);
}

}  // namespace Toolkit
