// Choosing the Qt platform the game starts on, and the one line that says
// there is no desktop, naming the display it tried.

#include "toolkit/qt/platform.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <cstdio>
#include <string>

namespace Toolkit::Startup {

namespace {

// The first platform of QT_QPA_PLATFORM's list that shows no window, where
// it lists no other.
QByteArray hiddenPlatform;
// Wayland was asked for, or is the session: then X is XWayland.
bool underWayland = false;

// A platform on QT_QPA_PLATFORM's list, without the options after a colon.
QByteArray PlatformName(const QByteArray& platform)
{
    qsizetype colon = platform.indexOf(':');
    return colon < 0 ? platform : platform.left(colon);
}

// Platforms that start and then show the player nothing: the game would
// wait in a box nobody can see. vnc would also listen for anyone on the
// network.
bool ShowsNoWindow(const QByteArray& name)
{
    return name == "offscreen" || name == "minimal" || name == "vnc" || name == "vkkhrdisplay";
}

// wayland, wayland-egl, wayland-brcm and the like.
bool IsWayland(const QByteArray& name)
{
    return name.startsWith("wayland");
}

// The Wayland display Qt's wayland platform would have opened.
QByteArray WaylandDisplay()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    return display.isEmpty() ? QByteArray("wayland-0") : display;
}

}  // namespace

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

bool ChoosePlatform()
{
    QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    underWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    QByteArrayList shown;
    QByteArray hidden;
    for (const QByteArray& platform : asked.split(';')) {
        QByteArray name = PlatformName(platform).toLower();
        if (name.isEmpty())
            continue;
        if (ShowsNoWindow(name)) {
            if (hidden.isEmpty())
                hidden = PlatformName(platform);
            continue;
        }
        QByteArray chosen = platform;
        if (IsWayland(name)) {
            underWayland = true;
            chosen = "xcb";
        }
        if (!shown.contains(chosen))
            shown.append(chosen);
    }
    if (shown.isEmpty() && !hidden.isEmpty()) {
        hiddenPlatform = hidden;
        return false;
    }
    if (shown.isEmpty())
        shown.append("xcb");
    qputenv("QT_QPA_PLATFORM", shown.join(';'));
    return true;
}

bool OnX()
{
    return qgetenv("QT_QPA_PLATFORM").startsWith("xcb");
}

int SayNoDesktop()
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QByteArray display = qgetenv("DISPLAY");
    if (!hiddenPlatform.isEmpty())
        std::fprintf(stderr,
                     "zumora: Qt's \"%s\" platform shows no window on a display; the game needs a desktop to "
                     "run on\n",
                     Printable(hiddenPlatform).c_str());
    else if (OnX() && underWayland && display.isEmpty())
        std::fprintf(stderr,
                     "zumora: no X display beside the Wayland display \"%s\"; the game needs XWayland to run "
                     "under Wayland\n",
                     Printable(WaylandDisplay()).c_str());
    else if (OnX() && underWayland)
        std::fprintf(stderr,
                     "zumora: cannot open the X display \"%s\" beside the Wayland display \"%s\"; the game "
                     "needs XWayland to run under Wayland\n",
                     Printable(display).c_str(), Printable(WaylandDisplay()).c_str());
    else if (OnX() && display.isEmpty())
        std::fprintf(stderr, "zumora: no X display to open (DISPLAY is not set); the game needs a desktop to run on\n");
    else if (OnX())
        std::fprintf(stderr, "zumora: cannot open the X display \"%s\"; the game needs a desktop to run on\n",
                     Printable(display).c_str());
    else
        std::fprintf(stderr,
                     "zumora: cannot open a display through Qt's \"%s\" platform; the game needs a desktop "
                     "to run on\n",
                     Printable(platform).c_str());
    return 1;
}

int SayDisplaySilent()
{
    std::fprintf(stderr, "zumora: the X display \"%s\" does not answer; the game needs a desktop to run on\n",
                 Printable(qgetenv("DISPLAY")).c_str());
    return 1;
}

int SayDisplayLost()
{
    std::fprintf(stderr, "zumora: the X display \"%s\" went away; the game needs a desktop to run on\n",
                 Printable(qgetenv("DISPLAY")).c_str());
    return 1;
}

}  // namespace Toolkit::Startup
