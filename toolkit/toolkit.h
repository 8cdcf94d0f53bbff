#pragma once

// The game's windowing vocabulary: windows and controls, message boxes,
// waits and random numbers. Game code sees only this; the backend the
// program is linked with carries it onto its platform.

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/run.h"

#include <string>

namespace Toolkit {

enum MsgBoxStyle : int { OkOnly = 0, OkCancel = 1, Information = 64 };

// Modal; a carriage return and line feed in the text is one line break.
int MsgBox(const std::string& text, int style, const std::string& title);

float ScreenWidth();
float ScreenHeight();

// Runs every due timer, mouse, close and paint handler, then returns.
void DoEvents();
void Sleep(int milliseconds);

void Randomize();
// Uniform in [0, 1): 24 random bits, so 1.0 itself never comes out.
float Rnd();

// Ends the program at once: the windows vanish and no further code of the
// game runs, whether it is called from scene code or from a handler inside a
// wait. It never returns.
[[noreturn]] void End();

}  // namespace Toolkit
