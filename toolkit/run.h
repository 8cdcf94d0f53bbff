#pragma once

// The program's entry into the toolkit: Run, which the backend the
// program is linked with defines.

namespace Toolkit {

// Starts the platform, runs the game's start-up procedure and returns the
// exit status: 0 when the game ended, 1 when there is no display to run on.
// Where the display fails only as the platform starts, the program ends
// there with 1. The platform is told the program's name (argv[0], or none)
// and no argument besides. The backend the program is linked with defines it.
int Run(const char* program, void (*startup)());

}  // namespace Toolkit
