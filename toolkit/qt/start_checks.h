#pragma once

// What the game checks of its surroundings as it starts, where Qt would
// otherwise crash, show no window or draw empty boxes without a word. Each
// check that fails has said its one line on standard error; the game then
// ends with 1.

namespace Toolkit::Startup {

// A stack limit the start of Qt fits in: fontconfig's first look at the
// fonts runs deep.
bool StackSuffices();

// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI, where set, at
// values Qt can draw the windows and their text at.
bool ScalesUsable();

// Once Qt stands: a font that draws the game's Japanese texts.
bool FontDrawsTexts();

}  // namespace Toolkit::Startup
