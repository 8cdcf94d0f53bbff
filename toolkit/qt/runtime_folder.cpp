// The runtime folder lent to Qt for its look as it starts, and the game's
// own folder, removed again even by a signal.

#include "toolkit/qt/runtime_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <cstring>
#include <iterator>
#include <optional>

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
// names where that is missing; one that is not private (open to others,
// shut to its owner, another user's, a link) it warns of and passes over
// for a runtime-<user> again. The game keeps nothing there, so for that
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

#else
void RemoveLookout() {}
#endif

}  // namespace

#ifdef Q_OS_UNIX
void LendRuntimeFolder()
{
    QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (PrivateFolder(given))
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

}  // namespace Toolkit::Startup
