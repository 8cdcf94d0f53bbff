#pragma once

// Painting straight into pixels in memory, for a backend that holds a
// window's pixels itself: fills and pictures as every surface paints them
// (backend.h), with no call into the platform. A floor's repaint sets a few
// hundred pixels, and a call per fill or picture costs more than they do.

#include "toolkit/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Toolkit {

// Device pixels as 0xAARRGGBB, premultiplied, in rows from the top, stride
// pixels apart; each of the game's pixels is scale by scale of them.
struct PixelRows {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int scale = 1;

    std::uint32_t* Row(int y) const { return bits + std::ptrdiff_t(y) * stride; }
};

// The game's rect in an opaque colour, only on the device pixels of cut.
void FillPixels(const PixelRows& rows, const Rect& rect, Colour colour, const Rect& cut);

// Pixel (i, j) of the picture over the game's pixel (x + i, y + j), only on
// the device pixels of cut: each channel the picture's plus what lies
// beneath times (255 - alpha) / 255, rounded to the nearest.
void BlendPicture(const PixelRows& rows, const PictureData& picture, int x, int y, const Rect& cut);

// The same on each of the parts being painted, in the game's pixels and not
// overlapping, within the device pixels of whole; the picture only inside
// clip, in the game's pixels.
void FillPixels(const PixelRows& rows, const Rect& rect, Colour colour, const std::vector<Rect>& parts,
                const Rect& whole);
void BlendPicture(const PixelRows& rows, const PictureData& picture, int x, int y, const Rect& clip,
                  const std::vector<Rect>& parts, const Rect& whole);

}  // namespace Toolkit
