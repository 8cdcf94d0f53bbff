#pragma once

// What Qt must be told, and kept from doing, as the game starts.

namespace Toolkit::Startup {

// Before anything of Qt: the platform, the session bus, the X painting path.
void SetUpEnvironment();

// Whether the platforms that QT_QPA_PLATFORM lists include one that shows
// the player a window. Those that show none (offscreen, minimal, vnc,
// vkkhrdisplay) are taken off the list, so that Qt never falls back to one.
bool PlatformShowsWindows();

// The one line that every way of finding no desktop ends in; returns 1.
int SayNoDesktop();

// Around the QApplication's construction. A start that fails (no platform
// plugin, no screen) says the one line instead of Qt's abort and ends the
// program there with 1; a start that succeeds passes Qt's words on.
void BeforeQtStarts();
void AfterQtStarted();

}  // namespace Toolkit::Startup
