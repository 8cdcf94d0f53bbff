// Rectangles' meeting, union and overlap, and twips to pixels.

#include "toolkit/geometry.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

// Rectangles here are half-open, with right and bottom edges just outside, so ones that only touch
// do not intersect; twip places become such rectangles by rounding their edges.
bool Rect::Intersects(const Rect& other) const
{
    return !Empty() && !other.Empty() && left < other.Right() && other.left < Right() && top < other.Bottom() &&
           other.top < Bottom();
}

Rect Rect::United(const Rect& other) const
{
    // An empty rectangle is left out, so its corner cannot stretch the union.
    if (Empty())
        return other;
    if (other.Empty())
        return *this;
    int l = std::min(left, other.left), t = std::min(top, other.top);
    return {l, t, std::max(Right(), other.Right()) - l, std::max(Bottom(), other.Bottom()) - t};
}

Rect Rect::Intersected(const Rect& other) const
{
    int l = std::max(left, other.left), t = std::max(top, other.top);
    int r = std::min(Right(), other.Right()), b = std::min(Bottom(), other.Bottom());
    // Disjoint or touching inputs give zero size, never a negative one.
    if (r <= l || b <= t)
        return {l, t, 0, 0};
    return {l, t, r - l, b - t};
}

bool Rect::operator==(const Rect& other) const
{
    return left == other.left && top == other.top && width == other.width && height == other.height;
}

int ToPixels(float twips)
{
    // 22.5 and 37.5 twips both give 2.
    return int(std::nearbyint(double(twips) / twipsPerPixel));
}

Rect PixelRect(float left, float top, float width, float height)
{
    int x0 = ToPixels(left), y0 = ToPixels(top);
    // Left 10 and width 10 round to edges 1 and 1, so width 0.
    return {x0, y0, ToPixels(left + width) - x0, ToPixels(top + height) - y0};
}

}  // namespace Toolkit
