#pragma once

// The Qt platform the game starts on, and the one line it says where there
// is none to start on.

#include <QByteArray>

#include <string>

namespace Toolkit::Startup {

// Sets QT_QPA_PLATFORM to the platforms the game may start on: X (xcb) where
// nothing is asked, or where Wayland is, since under Wayland no program may
// place its own windows and the game's stand beside each other; and none of
// those that show the player nothing (offscreen, minimal, vnc,
// vkkhrdisplay), so that Qt never falls back to one. False when none is left.
bool ChoosePlatform();

// Whether the game starts on X.
bool OnX();

// A name or value from the environment, in a one-line message: control
// characters, quotes and backslashes written as C escapes, so the line stays
// one line.
std::string Printable(const QByteArray& text);

// The one line that every way of finding no desktop ends in, naming the
// display or the platform that was tried; returns 1.
int SayNoDesktop();
// The same for an X display that takes the connection and does not answer,
// and for one lost while the game plays.
int SayDisplaySilent();
int SayDisplayLost();

}  // namespace Toolkit::Startup
