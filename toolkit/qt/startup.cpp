#include "toolkit/qt/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Toolkit::Startup {

namespace {

// Qt 6.4 looks for a Flatpak marker in the user's runtime folder as it
// starts; without XDG_RUNTIME_DIR it makes /tmp/runtime-<user> for that,
// leaves it behind and says so, and it makes the folder XDG_RUNTIME_DIR
// names where that is missing. The game keeps nothing there, so for that
// one look Qt is shown a private folder that is there already (the login's
// runtime folder, or a home only its owner may enter), or else an empty
// folder of the game's own that goes again once Qt stands.
bool runtimeLent = false;
std::optional<QByteArray> runtimeGiven;

#ifdef Q_OS_UNIX
// The game's own folder, while it exists. A signal that would end the
// program in that short while removes it first.
char lookout[4096];
volatile std::sig_atomic_t lookoutMade = 0;
const int endingSignals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2,
                             SIGABRT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS, SIGFPE,
                             SIGILL,  SIGTRAP, SIGSYS};
struct sigaction beforeLookout[std::size(endingSignals)];
bool lookoutCatches[std::size(endingSignals)];

extern "C" void RemoveLookoutAndEnd(int signal)
{
    if (lookoutMade)
        rmdir(lookout);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    // Blocked until the handler returns; then it ends the program as it would have.
    raise(signal);
}

// Faults are not blocked: one raised while blocked would not be delivered.
sigset_t AsynchronousEndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : endingSignals)
        if (signal != SIGSEGV && signal != SIGBUS && signal != SIGFPE && signal != SIGILL && signal != SIGTRAP &&
            signal != SIGSYS)
            sigaddset(&set, signal);
    return set;
}

void RestoreSignals()
{
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        if (lookoutCatches[i])
            sigaction(endingSignals[i], &beforeLookout[i], nullptr);
}

// The signals come in only once the folder's name is known, and the folder
// is gone before they end the program as before.
bool MakeLookout()
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zumora-XXXXXX"));
    if (std::size_t(pattern.size()) >= sizeof lookout)
        return false;
    sigset_t blocked = AsynchronousEndingSignals(), before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        sigaction(endingSignals[i], nullptr, &beforeLookout[i]);
        // An ignored signal (nohup's hangup) stays ignored.
        lookoutCatches[i] = beforeLookout[i].sa_handler == SIG_DFL && !(beforeLookout[i].sa_flags & SA_SIGINFO);
        if (lookoutCatches[i]) {
            struct sigaction catcher {};
            catcher.sa_handler = RemoveLookoutAndEnd;
            sigemptyset(&catcher.sa_mask);
            sigaction(endingSignals[i], &catcher, nullptr);
        }
    }
    std::memcpy(lookout, pattern.constData(), std::size_t(pattern.size()) + 1);
    lookoutMade = mkdtemp(lookout) != nullptr;
    if (!lookoutMade)
        RestoreSignals();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return lookoutMade;
}

void RemoveLookout()
{
    if (!lookoutMade)
        return;
    sigset_t blocked = AsynchronousEndingSignals(), before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    QDir(QFile::decodeName(lookout)).removeRecursively();
    lookoutMade = 0;
    RestoreSignals();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool PrivateFolder(const QByteArray& path)
{
    struct stat status;
    return !path.isEmpty() && lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

bool Folder(const QByteArray& path)
{
    struct stat status;
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

void LendRuntimeFolder()
{
    QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (!given.isEmpty() && Folder(given))
        return;
    QByteArray lent;
    for (const QByteArray& folder : {"/run/user/" + QByteArray::number(geteuid()), qgetenv("HOME")}) {
        if (lent.isEmpty() && PrivateFolder(folder))
            lent = folder;
    }
    if (lent.isEmpty() && MakeLookout())
        lent = lookout;
    runtimeLent = !lent.isEmpty();
    if (runtimeLent) {
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            runtimeGiven = given;
        qputenv("XDG_RUNTIME_DIR", lent);
    }
}
#else
void LendRuntimeFolder() {}
void RemoveLookout() {}
#endif

void ReturnRuntimeFolder()
{
    if (runtimeLent) {
        if (runtimeGiven)
            qputenv("XDG_RUNTIME_DIR", *runtimeGiven);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    runtimeLent = false;
    runtimeGiven.reset();
    RemoveLookout();
}

// A platform on QT_QPA_PLATFORM's list, without the options after a colon.
QByteArray PlatformName(const QByteArray& platform)
{
    qsizetype colon = platform.indexOf(':');
    return colon < 0 ? platform : platform.left(colon);
}

// Platforms that start and then show the player nothing: the game would
// wait in a box nobody can see. vnc would also listen for anyone on the
// network.
bool ShowsNoWindow(const QByteArray& platform)
{
    QByteArray name = PlatformName(platform).toLower();
    return name == "offscreen" || name == "minimal" || name == "vnc" || name == "vkkhrdisplay";
}

// The first of those on QT_QPA_PLATFORM's list where it lists no other,
// for the one line.
QByteArray hiddenPlatform;

// A name from the environment, in the one line: control characters, quotes
// and backslashes are written as C escapes, so the line stays one line.
std::string Printable(const QByteArray& text)
{
    std::string printable;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            printable += '\\';
            printable += c;
        } else if (c == '\n') {
            printable += "\\n";
        } else if (c == '\t') {
            printable += "\\t";
        } else if (c == '\r') {
            printable += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            printable += escape;
        } else {
            printable += c;
        }
    }
    return printable;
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
    // Qt's own event dispatcher does less a pass than GLib's: the game runs
    // no GLib sources, and every slice of a wait processes events twice.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

bool PlatformShowsWindows()
{
    QByteArrayList shown;
    QByteArray hidden;
    for (const QByteArray& platform : qgetenv("QT_QPA_PLATFORM").split(';')) {
        if (!ShowsNoWindow(platform))
            shown.append(platform);
        else if (hidden.isEmpty())
            hidden = PlatformName(platform);
    }
    if (shown.isEmpty()) {
        hiddenPlatform = hidden;
        return false;
    }
    if (!hidden.isEmpty())
        qputenv("QT_QPA_PLATFORM", shown.join(';'));
    return true;
}

int SayNoDesktop()
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("xcb"))
        std::fprintf(stderr, "zumora: cannot open the X display \"%s\"; the game needs a desktop to run on\n",
                     Printable(qgetenv("DISPLAY")).c_str());
    else if (!hiddenPlatform.isEmpty())
        std::fprintf(stderr,
                     "zumora: Qt's \"%s\" platform shows no window on a display; the game needs a desktop to "
                     "run on\n",
                     Printable(hiddenPlatform).c_str());
    else
        std::fprintf(stderr,
                     "zumora: cannot open a display through Qt's \"%s\" platform; the game needs a desktop "
                     "to run on\n",
                     platform.isEmpty() ? "default" : Printable(platform).c_str());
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
