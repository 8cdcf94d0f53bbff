// A shape control: a rectangle or an ellipse, filled and outlined.

#include "toolkit/backend.h"
#include "toolkit/controls.h"

#include <algorithm>

namespace Toolkit {

// Each setter stores its value as given and calls Changed, even when nothing differs; limits are
// applied only in Paint, which draws from the stored values.
void Shape::SetKind(ShapeKind value)
{
    kind = value;
    Changed();
}

void Shape::SetFillColor(Colour value)
{
    fillColor = value;
    Changed();
}

void Shape::SetFillSolid(bool value)
{
    fillSolid = value;
    Changed();
}

void Shape::SetBorderColor(Colour value)
{
    borderColor = value;
    Changed();
}

void Shape::SetBorderWidth(int pixels)
{
    borderWidth = pixels;
    Changed();
}

void Shape::Paint(Surface& surface, int) const
{
    Rect rect = PixelRect(left, top, width, height);
    if (kind == ShapeKind::Rectangle) {
        if (fillSolid)
            surface.FillRect(rect, fillColor);
        // Capped at the shorter side so no strip leaves the rectangle: a width of 10 on 30 by 4
        // gives 4, all border. Zero or less draws none.
        int b = std::min({borderWidth, rect.width, rect.height});
        if (b > 0) {
            surface.FillRect({rect.left, rect.top, rect.width, b}, borderColor);
            surface.FillRect({rect.left, rect.Bottom() - b, rect.width, b}, borderColor);
            surface.FillRect({rect.left, rect.top, b, rect.height}, borderColor);
            surface.FillRect({rect.Right() - b, rect.top, b, rect.height}, borderColor);
        }
        return;
    }
    int side = std::min(rect.width, rect.height);
    // A circle in the largest centred square: 30 by 21 gives side 21, moved right by 9 / 2 = 4,
    // the odd pixel left on the right.
    Rect circle{rect.left + (rect.width - side) / 2, rect.top + (rect.height - side) / 2, side, side};
    surface.Ellipse(circle, fillSolid, fillColor, std::max(borderWidth, 0), borderColor);
}

}  // namespace Toolkit
