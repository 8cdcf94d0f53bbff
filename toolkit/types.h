#pragma once

// The plain types the core and every backend share: colours, rectangles,
// faces, pictures' pixels, a window's border, the mouse buttons and a box's
// answer. Nothing here does more than compare or test them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Toolkit {

using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue)
{
    return (Colour(red & 0xff) << 16) | (Colour(green & 0xff) << 8) | Colour(blue & 0xff);
}
constexpr int RedOf(Colour colour) { return int((colour >> 16) & 0xff); }
constexpr int GreenOf(Colour colour) { return int((colour >> 8) & 0xff); }
constexpr int BlueOf(Colour colour) { return int(colour & 0xff); }

// Pixel rectangles: left and top included, left + width and top + height not.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Intersects(const Rect& other) const;
    bool Contains(const Rect& other) const
    {
        return other.left >= left && other.top >= top && other.Right() <= Right() && other.Bottom() <= Bottom();
    }
    Rect United(const Rect& other) const;
    // Empty, with no width or height, where the two do not meet.
    Rect Intersected(const Rect& other) const;
    Rect Scaled(int scale) const { return {left * scale, top * scale, width * scale, height * scale}; }
    Rect Grown(int pixels) const { return {left - pixels, top - pixels, width + 2 * pixels, height + 2 * pixels}; }
    bool operator==(const Rect& other) const;
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

// A window frame's widths around the client area, in pixels.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A face as a surface draws it: the faces to try in order, the first that
// the machine has wins.
struct Font {
    std::vector<std::string> faces;
    int pixelSize = 12;
    int weight = 400;
    int charset = 0;

    // The numbers first: the faces' names are read only for a font that
    // could be the same.
    bool operator==(const Font& other) const
    {
        return pixelSize == other.pixelSize && weight == other.weight && charset == other.charset &&
               faces == other.faces;
    }
    bool operator!=(const Font& other) const { return !(*this == other); }
};

// Pixels as premultiplied 0xAARRGGBB, rows from the top. A picture made at
// run time holds them in storage; one the program carries points at them
// where the program keeps them (carried), so that they are never copied.
struct PictureData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> storage;
    const std::uint32_t* carried = nullptr;

    const std::uint32_t* Pixels() const { return carried ? carried : storage.data(); }
    std::size_t Count() const { return std::size_t(width) * std::size_t(height); }
    // No pixel lets anything beneath show through.
    bool Opaque() const
    {
        return std::all_of(Pixels(), Pixels() + Count(), [](std::uint32_t pixel) { return pixel >> 24 == 0xff; });
    }
};

// Fixed at construction: the platform makes the frame when it creates the
// window, and the game never changes it. A window with no border has no
// close box either: a close asked by the player or the system is refused,
// and only Unload takes it away.
enum class BorderStyle { None, FixedSingle, FixedToolWindow };

// Their values are the codes a form's mouse handlers are given.
enum class MouseButton : int { Other = 0, Left = 1, Right = 2, Middle = 4 };

// What a message box answers.
enum MsgBoxResult : int { Ok = 1, Cancel = 2 };

}  // namespace Toolkit
