#pragma once

#include "toolkit/backend.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace Toolkit {

// Paints into a device context in the game's pixels, each of them scale by
// scale device pixels. The text's face, colour and background mode stay in
// the context afterwards (see UseFont); pens and brushes do not.
class Win32Surface final : public Surface {
public:
    Win32Surface(HDC dc, int scale);

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    HDC dc;
    const int scale;
    // The DC's clip box in the game's pixels: all of the picture there is to draw.
    Rect bounds{0, 0, 1 << 20, 1 << 20};
};

}  // namespace Toolkit
