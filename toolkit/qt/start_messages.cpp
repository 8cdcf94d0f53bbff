// What Qt says while it starts: held back and passed on once it has
// started; a fatal message or no screen ends the start with the one line.

#include "toolkit/qt/start_messages.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/runtime_folder.h"

#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <string>
#include <vector>

namespace Toolkit::Startup {

namespace {

// What Qt says while it starts, held back until the start has succeeded.
struct StartMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};
std::vector<StartMessage> startMessages;
QtMessageHandler laterHandler = nullptr;

// A fatal message would abort: the half-started Qt is left to the system,
// since tearing it down leaks inside Qt's own platform plugins.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        ReturnRuntimeFolder();
        std::_Exit(SayNoDesktop());
    }
    auto held = [](const char* value) { return std::string(value ? value : ""); };
    startMessages.push_back({type, held(context.category), held(context.file), held(context.function),
                             context.line, text});
}

}  // namespace

void BeforeQtStarts()
{
    LendRuntimeFolder();
    laterHandler = qInstallMessageHandler(HoldStartMessage);
}

void AfterQtStarted()
{
    ReturnRuntimeFolder();
    qInstallMessageHandler(laterHandler);
    if (!QGuiApplication::primaryScreen())
        std::_Exit(SayNoDesktop());
    for (const StartMessage& message : startMessages) {
        QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                   message.category.c_str());
        laterHandler(message.type, context, message.text);
    }
    startMessages.clear();
}

}  // namespace Toolkit::Startup
