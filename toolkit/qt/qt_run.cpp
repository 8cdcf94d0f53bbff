// Run on Qt: the stack and scales checked, the environment set, the platform
// chosen and the display asked, Qt started with its messages held back, then the game played.

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/environment.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/start_checks.h"
#include "toolkit/qt/start_messages.h"
#include "toolkit/qt/x11.h"
#include "toolkit/run.h"

#include <QApplication>

#include <chrono>
#include <string>

namespace Toolkit {

int Run(const char* program, void (*startup)())
{
    if (!Startup::StackSuffices() || !Startup::ScalesUsable())
        return 1;
    Startup::SetUpEnvironment();
    if (!Startup::ChoosePlatform())
        return Startup::SayNoDesktop();
    if (Startup::OnX()) {
        // A server that answers at all does so in milliseconds; XWayland
        // started on demand, in a second or two.
        X11::DisplayAnswer answer = X11::AskDisplay(std::chrono::seconds(5));
        if (answer == X11::DisplayAnswer::Silent)
            return Startup::SayDisplaySilent();
        if (answer == X11::DisplayAnswer::Unreachable)
            return Startup::SayNoDesktop();
    }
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
