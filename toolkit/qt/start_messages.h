#pragma once

// Qt's start, held apart from the player: what Qt says while it starts is
// kept back until the start has succeeded, and a start that fails (no
// platform plugin, no screen) says the one line instead of Qt's abort and
// ends the program there with 1.

namespace Toolkit::Startup {

// Around the QApplication's construction; the runtime folder is lent in
// between.
void BeforeQtStarts();
void AfterQtStarted();

}  // namespace Toolkit::Startup
