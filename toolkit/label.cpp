// A label: its caption laid out in its font and alignment, painted
// opaque or transparent, and the pixels it covers.

#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

#include <algorithm>

namespace Toolkit {

void Label::SetCaption(const std::string& value)
{
    if (caption == value)
        return;
    Changed();
    caption = value;
    Changed();
}

void Label::SetForeColor(Colour value)
{
    foreColor = value;
    Changed();
}

void Label::SetFont(const std::string& name, float points, int weight, int charset)
{
    Changed();
    fontName = name;
    fontSize = points;
    fontWeight = weight;
    fontCharset = charset;
    Changed();
}

void Label::SetAlignment(Alignment value)
{
    Changed();
    alignment = value;
    Changed();
}

void Label::SetTransparent(bool value)
{
    Changed();
    transparent = value;
    Changed();
}

// Text stays on one line. Centred text that would not fit the part of the
// window around its centre is set smaller, so the whole of it can be read.
const Label::Layout& Label::LaidOut(int windowWidth) const
{
    Rect box = PixelRect(left, top, width, height);
    if (layout && layout->caption == caption && layout->fontName == fontName && layout->fontSize == fontSize &&
        layout->fontWeight == fontWeight && layout->fontCharset == fontCharset && layout->alignment == alignment &&
        layout->box == box && layout->windowWidth == windowWidth)
        return *layout;

    // The layout is made anew in place: a new caption in the same font, as
    // every floor of the fall brings, keeps the faces and allocates nothing.
    // What it was made from is written last, so that a measure that throws
    // leaves it to be made again.
    bool fresh = !layout;
    if (fresh)
        layout = std::make_unique<Layout>();
    Layout& laid = *layout;
    Font& shown = laid.font;
    if (fresh || laid.fontName != fontName)
        shown.faces = FacesFor(fontName);
    shown.pixelSize = PixelSizeOfPoints(fontSize);
    shown.weight = std::clamp(fontWeight, 1, 1000);
    shown.charset = fontCharset;
    Backend& backend = CurrentBackend();
    int textWidth = backend.TextWidth(shown, caption);
    if (alignment == Alignment::Center) {
        int centre2 = box.left + box.Right();
        int room = std::min({box.width, centre2, 2 * windowWidth - centre2});
        while (textWidth > room && shown.pixelSize > 1) {
            shown.pixelSize = std::max(1, std::min(shown.pixelSize - 1, shown.pixelSize * room / textWidth));
            textWidth = backend.TextWidth(shown, caption);
        }
        laid.textRect = {(centre2 - textWidth) / 2, box.top, textWidth, box.height};
    } else if (alignment == Alignment::Right) {
        laid.textRect = {box.Right() - textWidth, box.top, textWidth, box.height};
    } else {
        laid.textRect = {box.left, box.top, textWidth, box.height};
    }
    laid.caption = caption;
    laid.fontName = fontName;
    laid.fontSize = fontSize;
    laid.fontWeight = fontWeight;
    laid.fontCharset = fontCharset;
    laid.alignment = alignment;
    laid.box = box;
    laid.windowWidth = windowWidth;
    return laid;
}

// A transparent label paints its text alone: a new caption repaints the old
// text and the new, not the whole of the label.
Rect Label::Bounds(int windowWidth) const
{
    const Layout& laid = LaidOut(windowWidth);
    return (transparent ? laid.textRect : laid.textRect.United(laid.box)).Grown(1);
}

void Label::Paint(Surface& surface, int windowWidth) const
{
    const Layout& laid = LaidOut(windowWidth);
    if (!transparent)
        surface.FillRect(laid.box, form.BackColor());
    surface.DrawString(laid.font, caption, laid.textRect.left, laid.textRect.top, foreColor);
}

}  // namespace Toolkit
