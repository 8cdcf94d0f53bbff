// The game's surroundings checked as it starts: the stack, the scales Qt is
// told to draw at, and a font for the Japanese texts.

#include "toolkit/qt/start_checks.h"
#include "toolkit/qt/platform.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace Toolkit::Startup {

namespace {

// Over twice what the start takes at its deepest, in fontconfig: 80 KiB
// crashes there, 96 KiB does not.
const unsigned long stackNeeded = 256 * 1024;

// Eight times the size: past any screen's need, and the windows' pixels
// would fill hundreds of megabytes.
const double largestScale = 8;
const int largestFontDpi = 96 * 8;

// Read as Qt reads it; not a number fails both comparisons.
bool ScaleUsable(QStringView text)
{
    bool number = false;
    double scale = text.toDouble(&number);
    return number && scale > 0 && scale <= largestScale;
}

bool ScreenScalesUsable(const QString& list)
{
    for (const QString& screen : list.split(u';', Qt::SkipEmptyParts)) {
        // "name=scale", or a scale by the screens' order.
        if (!ScaleUsable(QStringView(screen).mid(screen.lastIndexOf(u'=') + 1)))
            return false;
    }
    return true;
}

bool FontDpiUsable()
{
    bool number = false;
    int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &number);
    return number && dpi > 0 && dpi <= largestFontDpi;
}

}  // namespace

bool StackSuffices()
{
#ifdef Q_OS_UNIX
    struct rlimit stack;
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= stackNeeded)
        return true;
    std::fprintf(stderr, "zumora: a stack of %lu KiB is too small for the game, which needs %lu KiB (ulimit -s %lu)\n",
                 static_cast<unsigned long>(stack.rlim_cur / 1024), stackNeeded / 1024, stackNeeded / 1024);
    return false;
#else
    return true;
#endif
}

bool ScalesUsable()
{
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") && !ScaleUsable(qEnvironmentVariable("QT_SCALE_FACTOR"))) {
        std::fprintf(stderr,
                     "zumora: QT_SCALE_FACTOR \"%s\" is no scale to draw the windows at; it takes a number above 0 "
                     "and at most %g\n",
                     Printable(qgetenv("QT_SCALE_FACTOR")).c_str(), largestScale);
        return false;
    }
    if (!ScreenScalesUsable(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"))) {
        std::fprintf(stderr,
                     "zumora: QT_SCREEN_SCALE_FACTORS \"%s\" holds no scale to draw the windows at; each takes a "
                     "number above 0 and at most %g\n",
                     Printable(qgetenv("QT_SCREEN_SCALE_FACTORS")).c_str(), largestScale);
        return false;
    }
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI") && !FontDpiUsable()) {
        std::fprintf(stderr,
                     "zumora: QT_FONT_DPI \"%s\" is no resolution to draw the texts at; it takes a whole number "
                     "from 1 to %d\n",
                     Printable(qgetenv("QT_FONT_DPI")).c_str(), largestFontDpi);
        return false;
    }
    return true;
}

// The labels' faces stand first; where none is here Qt falls back on any face
// fontconfig has for Japanese. Without one every label and box shows empty
// boxes.
bool FontDrawsTexts()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return true;
    std::fprintf(stderr,
                 "zumora: no font here draws the game's Japanese texts; it needs IPA P Gothic (IPAPGothic), which the "
                 "package fonts-ipafont-gothic brings\n");
    return false;
}

}  // namespace Toolkit::Startup
