#pragma once

// What Qt is told through the environment before it starts: no session bus
// of its own making, the X painting path, the boxes at the windows' scale,
// its own event dispatcher.

namespace Toolkit::Startup {

void SetUpEnvironment();

}  // namespace Toolkit::Startup
