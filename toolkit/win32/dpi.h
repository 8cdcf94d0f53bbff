#pragma once

// Per-monitor DPI: the game scales its windows by the whole factor of the
// DPI (1 at 96, 2 at 144 and 192), so that pictures stay pixel for pixel and
// the system never stretches them. The calls come from user32 where the
// system has them; older systems run at a factor of 1.

#include <windows.h>

namespace Toolkit::Dpi {

void BecomeAware();
int ScaleOf(UINT dpi);
UINT OfWindow(HWND hwnd);
UINT OfSystem();
// The outer rectangle around a client area of the size, at the DPI.
RECT WindowRectFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace Toolkit::Dpi
