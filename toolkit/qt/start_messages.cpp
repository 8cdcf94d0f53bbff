// What Qt says while it starts: held back and passed on once it has
// started; a fatal message, no screen or no font ends the start with the one
// line, and a display lost later ends the game with one.

#include "toolkit/qt/start_messages.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/runtime_folder.h"
#include "toolkit/qt/start_checks.h"
#include "toolkit/qt/x11.h"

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

// Qt's own word for a lost display is a warning, and then it exits.
void TellLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (X11::ConnectionBroken())
        std::_Exit(SayDisplayLost());
    laterHandler(type, context, text);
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
    // Qt's connection is looked up here, not first on Qt's event thread.
    X11::Active();
    qInstallMessageHandler(TellLostDisplay);
    if (!QGuiApplication::primaryScreen())
        std::_Exit(SayNoDesktop());
    if (!FontDrawsTexts())
        std::_Exit(1);
    for (const StartMessage& message : startMessages) {
        QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                   message.category.c_str());
        laterHandler(message.type, context, message.text);
    }
    startMessages.clear();
}

}  // namespace Toolkit::Startup
