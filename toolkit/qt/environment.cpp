// The environment Qt is started in: no session bus of its own making, no
// shared memory for the pixels, the boxes kept at the windows' scale, Qt's
// own event dispatcher; each only where the player has not set it.

#include "toolkit/qt/environment.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace Toolkit::Startup {

void SetUpEnvironment()
{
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
    // Qt rounds the screen's scale to a whole one, as the game draws its
    // pictures pixel for pixel, and would then draw points and its style's
    // margins at the DPI left over (72 of 144 at 2): the boxes at 1.5 beside
    // windows at 2. Kept at 96 a pixel, they take the game's scale too.
    if (qEnvironmentVariableIsEmpty("QT_DPI_ADJUSTMENT_POLICY"))
        qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
    // Qt's own event dispatcher does less a pass than GLib's: the game runs
    // no GLib sources, and every slice of a wait processes events twice.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

}  // namespace Toolkit::Startup
