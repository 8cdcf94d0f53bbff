// A line control: its ends in twips, its width, and the pixels it covers.

#include "toolkit/backend.h"
#include "toolkit/controls.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

// Keeps a line's two ends as given and derives its box from them, so the ends may come in either
// order. A move calls Changed both before and after the edit, while Bounds still gives the old
// pixels and once it gives the new.
void Line::SetEnds(float newX1, float newY1, float newX2, float newY2)
{
    Changed();
    x1 = newX1;
    y1 = newY1;
    x2 = newX2;
    y2 = newY2;
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    width = std::abs(x2 - x1);
    height = std::abs(y2 - y1);
    Changed();
}

void Line::SetBorderColor(Colour value)
{
    // Bounds does not depend on the colour, so one call is enough.
    borderColor = value;
    Changed();
}

void Line::SetBorderWidth(int pixels)
{
    Changed();
    borderWidth = pixels;
    Changed();
}

Rect Line::Bounds(int) const
{
    int l = ToPixels(std::min(x1, x2)), t = ToPixels(std::min(y1, y2));
    int r = ToPixels(std::max(x1, x2)), b = ToPixels(std::max(y1, y2));
    // Both end pixels count: 10 to 14 is 5 wide, and a level line still 1 high.
    return Rect{l, t, r - l + 1, b - t + 1}.Grown(borderWidth + 1);
}

void Line::Paint(Surface& surface, int) const
{
    surface.DrawLine(ToPixels(x1), ToPixels(y1), ToPixels(x2), ToPixels(y2), borderWidth, borderColor);
}

}  // namespace Toolkit
