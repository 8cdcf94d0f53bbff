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

    Backend& backend = CurrentBackend();
    // A new caption in the same font, as every floor of the fall brings,
    // takes the faces over from the layout before.
    Font font;
    if (layout && layout->fontName == fontName)
        font.faces = std::move(layout->font.faces);
    else
        font.faces = FacesFor(fontName);
    font.pixelSize = PixelSizeOfPoints(fontSize);
    font.weight = std::clamp(fontWeight, 1, 1000);
    font.charset = fontCharset;
    auto next = std::make_unique<Layout>(Layout{caption, fontName, fontSize, fontWeight, fontCharset, alignment, box,
                                                windowWidth, Rect{}, std::move(font)});
    Font& shown = next->font;
    int textWidth = backend.TextWidth(shown, caption);
    if (alignment == Alignment::Center) {
        int centre2 = box.left + box.Right();
        int room = std::min({box.width, centre2, 2 * windowWidth - centre2});
        while (textWidth > room && shown.pixelSize > 1) {
            shown.pixelSize = std::max(1, std::min(shown.pixelSize - 1, shown.pixelSize * room / textWidth));
            textWidth = backend.TextWidth(shown, caption);
        }
        next->textRect = {(centre2 - textWidth) / 2, box.top, textWidth, box.height};
    } else if (alignment == Alignment::Right) {
        next->textRect = {box.Right() - textWidth, box.top, textWidth, box.height};
    } else {
        next->textRect = {box.left, box.top, textWidth, box.height};
    }
    layout = std::move(next);
    return *layout;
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
