#pragma once

// Twips and pixels. The game speaks twips (15 to a pixel at 96 dots per
// inch); windows and drawing surfaces speak whole pixels.

#include "toolkit/types.h"

namespace Toolkit {

constexpr int twipsPerPixel = 15;

// To the nearest pixel, half a pixel to the even one.
int ToPixels(float twips);
// Edges are rounded one by one, so neighbouring controls meet without gaps.
Rect PixelRect(float left, float top, float width, float height);

}  // namespace Toolkit
