// What every control shares: its place in twips, its visibility, and
// the repaint a change of either asks its window for.

#include "toolkit/controls.h"
#include "toolkit/form.h"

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
    // Must come before the assignments: Repaint reads the bounds at once.
    Changed();
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    Changed();
}

void Control::Changed()
{
    form.Repaint(this);
}

Rect Control::Bounds(int) const
{
    return PixelRect(left, top, width, height);
}

}  // namespace Toolkit
