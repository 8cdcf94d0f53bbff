/*
 * Paints a window's client area from its back colour up: the background picture, then each visible
 * control that meets the dirty rectangle, in drawing order. Form::Paint asks a control for its
 * Bounds first and calls its Paint only when they intersect, so Bounds must cover all that Paint
 * draws. A label measures its text for both through LaidOut, which keeps the last layout until
 * something it was made from changes.
 */
#include "backend.h"
#include "controls.h"
#include "form.h"

#include <algorithm>

namespace Toolkit {

void Form::Paint(Surface& surface, const Rect& dirty) const
{
    // The fill comes first, as it wipes what was there and shows through clear parts of the
    // picture.
    surface.FillRect(dirty, backColor);
    if (const PictureData* background = picture.Data())
        surface.DrawPicture(*background, 0, 0, Rect{0, 0, background->width, background->height});
    int windowWidth = ClientPixelWidth();
    for (const Control* control : drawingOrder)
        if (control->Visible() && dirty.Intersects(control->Bounds(windowWidth)))
            control->Paint(surface, windowWidth);
}

Rect Control::Bounds(int) const
{
    return PixelRect(left, top, width, height);
}

void PictureBox::Paint(Surface& surface, int) const
{
    if (const PictureData* data = picture.Data()) {
        Rect box = PixelRect(left, top, width, height);
        surface.DrawPicture(*data, box.left, box.top, box);
    }
}

void Shape::Paint(Surface& surface, int) const
{
    Rect rect = PixelRect(left, top, width, height);
    if (kind == ShapeKind::Rectangle) {
        if (fillSolid)
            surface.FillRect(rect, fillColor);
        // A border thicker than the box is cut to its shorter side, so that no bar reaches
        // outside: a border of 5 on a box 20 by 3 becomes 3.
        int b = std::min({borderWidth, rect.width, rect.height});
        if (b > 0) {
            surface.FillRect({rect.left, rect.top, rect.width, b}, borderColor);
            surface.FillRect({rect.left, rect.Bottom() - b, rect.width, b}, borderColor);
            surface.FillRect({rect.left, rect.top, b, rect.height}, borderColor);
            surface.FillRect({rect.Right() - b, rect.top, b, rect.height}, borderColor);
        }
        return;
    }
    // The circle takes the shorter side and is centred along the longer: a box 30 by 20 gives a
    // circle of 20, set in 5 from the left.
    int side = std::min(rect.width, rect.height);
    Rect circle{rect.left + (rect.width - side) / 2, rect.top + (rect.height - side) / 2, side, side};
    surface.Ellipse(circle, fillSolid, fillColor, std::max(borderWidth, 0), borderColor);
}

Rect Line::Bounds(int) const
{
    int l = ToPixels(std::min(x1, x2)), t = ToPixels(std::min(y1, y2));
    int r = ToPixels(std::max(x1, x2)), b = ToPixels(std::max(y1, y2));
    return Rect{l, t, r - l + 1, b - t + 1}.Grown(borderWidth + 1);
}

void Line::Paint(Surface& surface, int) const
{
    // The ends keep their fractions of a pixel: x1 = 20 twips is drawn at 1.33, where Bounds
    // counts from pixel 1.
    surface.DrawLine(double(x1) / twipsPerPixel, double(y1) / twipsPerPixel, double(x2) / twipsPerPixel,
                     double(y2) / twipsPerPixel, borderWidth, borderColor);
}

// Text stays on one line. Centred text that would not fit the part of the
// window around its centre is set smaller, so the whole of it can be read.
const Label::Layout& Label::LaidOut(int windowWidth) const
{
    Rect box = PixelRect(left, top, width, height);
    // Everything the measuring below depends on must be compared here, or a stale layout would be
    // used. The text colour is absent because Paint passes it straight to the surface.
    if (layout && layout->caption == caption && layout->fontName == fontName && layout->fontSize == fontSize &&
        layout->fontWeight == fontWeight && layout->fontCharset == fontCharset && layout->alignment == alignment &&
        layout->box == box && layout->windowWidth == windowWidth)
        return *layout;

    Backend& backend = CurrentBackend();
    Font font{FacesFor(fontName), PixelSizeOfPoints(fontSize), std::clamp(fontWeight, 1, 1000), fontCharset};
    auto next = std::make_unique<Layout>(
        Layout{caption, fontName, fontSize, fontWeight, fontCharset, alignment, box, windowWidth, Rect{}, font});
    Font& shown = next->font;
    int textWidth = backend.TextWidth(shown, caption);
    if (alignment == Alignment::Center) {
        // Twice the centre, so that a half pixel is not lost. The room is the widest span around
        // it inside both box and window: a box at 10, 100 wide, has centre2 = 120, and in a window
        // of 100 the room is min(100, 120, 80) = 80.
        int centre2 = box.left + box.Right();
        int room = std::min({box.width, centre2, 2 * windowWidth - centre2});
        while (textWidth > room && shown.pixelSize > 1) {
            // Scaled by the ratio first, so few measures are needed: size 20 with text 100 wide
            // and room for 80 goes to 16. Each pass drops at least one, and size 1 ends the loop
            // even where the room is zero or less.
            shown.pixelSize = std::max(1, std::min(shown.pixelSize - 1, shown.pixelSize * room / textWidth));
            textWidth = backend.TextWidth(shown, caption);
        }
        next->textRect = {(centre2 - textWidth) / 2, box.top, textWidth, box.height};
    } else if (alignment == Alignment::Right) {
        next->textRect = {box.Right() - textWidth, box.top, textWidth, box.height};
    } else {
        next->textRect = {box.left, box.top, textWidth, box.height};
    }
    // Replaced only when complete, so a measure that throws leaves the former layout whole.
    layout = std::move(next);
    return *layout;
}

Rect Label::Bounds(int windowWidth) const
{
    const Layout& laid = LaidOut(windowWidth);
    // Left and right aligned text is not made smaller and may run past the box, so both areas
    // count.
    return laid.textRect.United(laid.box).Grown(1);
}

void Label::Paint(Surface& surface, int windowWidth) const
{
    const Layout& laid = LaidOut(windowWidth);
    if (!transparent)
        surface.FillRect(laid.box, form.BackColor());
    surface.DrawString(laid.font, caption, laid.textRect.left, laid.textRect.top, foreColor);
}

}  // namespace Toolkit
