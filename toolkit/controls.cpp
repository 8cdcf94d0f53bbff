/*
 * Changes the state of labels, pictures, shapes and lines and has the form repaint the pixels they
 * touch. Each setter stores its value and calls Changed, which hands the control's bounds at that
 * moment to the form. Several call it on both sides of the change, so that the old pixels are
 * invalidated as well as the new.
 */
#include "controls.h"
#include "form.h"

#include <algorithm>
#include <cmath>

namespace Toolkit {

void Control::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Changed();
}

void Control::SetWidth(float value)
{
    if (width == value)
        return;
    Changed();
    width = value;
    Changed();
}

void Control::Move(float newLeft, float newTop, float newWidth, float newHeight)
{
    Changed();
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    Changed();
}

void Control::Changed()
{
    // Does nothing while the form has no window, so state can be set before loading.
    form.Repaint(this);
}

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
    transparent = value;
    Changed();
}

void PictureBox::SetPicture(const Picture& value)
{
    if (picture == value)
        return;
    picture = value;
    Changed();
}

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
    // One repaint is enough: Shape keeps Control's Bounds, which the border's width does not
    // enter.
    borderWidth = pixels;
    Changed();
}

void Line::SetEnds(float newX1, float newY1, float newX2, float newY2)
{
    Changed();
    x1 = newX1;
    y1 = newY1;
    x2 = newX2;
    y2 = newY2;
    // The box stays normalised whichever way the line runs: from (300, 40) to (100, 90), left is
    // 100, top 40, width 200, height 50.
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    width = std::abs(x2 - x1);
    height = std::abs(y2 - y1);
    Changed();
}

void Line::SetBorderColor(Colour value)
{
    borderColor = value;
    Changed();
}

void Line::SetBorderWidth(int pixels)
{
    Changed();
    borderWidth = pixels;
    Changed();
}

}  // namespace Toolkit
