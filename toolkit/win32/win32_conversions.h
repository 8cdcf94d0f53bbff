#pragma once

// The core's plain types as Win32's: UTF-16 text, colours, bitmaps,
// icons and fonts.

#include "toolkit/types.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace Toolkit {

COLORREF ToColorRef(Colour colour);
std::wstring Widen(const std::string& text);
// A 32-bit DIB section, rows from the top, and where its pixels are.
HBITMAP MakeBitmap(int width, int height, std::uint32_t*& pixels);
// The font at scale times its pixel size, kept for the program's run.
HFONT FontOf(const Font& font, int scale);
// Selects the font into the context unless it is there already, and leaves
// it there: under Wine each selection of a font into a context of the
// screen reads the X resources anew (two files looked for) to learn how to
// smooth it, a few times a repaint.
void UseFont(HDC dc, HFONT font);
// A copy of the picture as an icon; the caller destroys it.
HICON IconOf(const PictureData& picture);

}  // namespace Toolkit
