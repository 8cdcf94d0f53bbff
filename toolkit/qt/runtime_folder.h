#pragma once

// The runtime folder Qt is shown for the one look it takes there as it
// starts, and the game's own folder, removed even by a signal, where there is
// no private one to lend.

namespace Toolkit::Startup {

// Before the QApplication: where XDG_RUNTIME_DIR names no private folder of
// the user's, it names one for a while.
void LendRuntimeFolder();
// Once Qt stands, or cannot: XDG_RUNTIME_DIR as it was, the game's folder gone.
void ReturnRuntimeFolder();

}  // namespace Toolkit::Startup
