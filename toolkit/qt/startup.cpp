#include "toolkit/qt/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Toolkit::Startup {

namespace {

// Qt 6.4 looks for a Flatpak marker in the user's runtime folder as it
// starts; without XDG_RUNTIME_DIR it makes /tmp/runtime-<user> for that,
// leaves it behind and says so. The game keeps nothing there, so for that
// one look Qt is shown a private folder that is there already (the login's
// runtime folder, or a home only its owner may enter), or else an empty
// folder of the game's own that goes again once Qt stands.
bool runtimeLent = false;
std::optional<QTemporaryDir> runtimeLookout;

#ifdef Q_OS_UNIX
bool PrivateFolder(const QByteArray& path)
{
    struct stat status;
    return !path.isEmpty() && lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

void LendRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    QByteArray lent;
    for (const QByteArray& folder : {"/run/user/" + QByteArray::number(geteuid()), qgetenv("HOME")}) {
        if (lent.isEmpty() && PrivateFolder(folder))
            lent = folder;
    }
    if (lent.isEmpty()) {
        runtimeLookout.emplace(QDir::tempPath() + QStringLiteral("/zumora-XXXXXX"));
        if (runtimeLookout->isValid())
            lent = QFile::encodeName(runtimeLookout->path());
    }
    runtimeLent = !lent.isEmpty();
    if (runtimeLent)
        qputenv("XDG_RUNTIME_DIR", lent);
}
#else
void LendRuntimeFolder() {}
#endif

void ReturnRuntimeFolder()
{
    if (runtimeLent)
        qunsetenv("XDG_RUNTIME_DIR");
    runtimeLent = false;
    runtimeLookout.reset();
}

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

int SayNoDesktop()
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("xcb"))
        std::fprintf(stderr, "zumora: cannot open the X display \"%s\"; the game needs a desktop to run on\n",
                     qgetenv("DISPLAY").constData());
    else
        std::fprintf(stderr,
                     "zumora: cannot open a display through Qt's \"%s\" platform; the game needs a desktop "
                     "to run on\n",
                     platform.isEmpty() ? "default" : platform.constData());
    return 1;
}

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
