#include "toolkit/backend.h"
#include "toolkit/controls.h"

namespace Toolkit {

void PictureBox::SetPicture(const Picture& value)
{
    if (picture == value)
        return;
    picture = value;
    Changed();
}

void PictureBox::Paint(Surface& surface, int) const
{
    if (const PictureData* data = picture.Data()) {
        Rect box = PixelRect(left, top, width, height);
        surface.DrawPicture(*data, box.left, box.top, box);
    }
}

}  // namespace Toolkit
