#pragma once

// Twips and pixels. The game speaks twips (15 to a pixel at 96 dots per
// inch); windows and drawing surfaces speak whole pixels.

namespace Toolkit {

constexpr int twipsPerPixel = 15;

// Pixel rectangles: left and top included, left + width and top + height not.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Intersects(const Rect& other) const;
    Rect United(const Rect& other) const;
    Rect Grown(int pixels) const { return {left - pixels, top - pixels, width + 2 * pixels, height + 2 * pixels}; }
    bool operator==(const Rect& other) const;
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

// A window frame's widths around the client area, in pixels.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

int ToPixels(float twips);
// Edges are rounded one by one, so neighbouring controls meet without gaps.
Rect PixelRect(float left, float top, float width, float height);

}  // namespace Toolkit
