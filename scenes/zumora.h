#pragma once

// The game's round: the loop, the opening and the descent.

namespace Zumora {

// Round after round, for ever: the program ends only at once, from inside.
void Main();
// The story box, the dialogue with the passenger, the doors, the brake window.
void RunOpening();
// The fall, its ending, the epilogue and the end box.
void RunDescent();

}  // namespace Zumora
