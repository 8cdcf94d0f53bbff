// A picture box: its picture at its top left, and the pixels the
// picture's ink covers.

#include "toolkit/backend.h"
#include "toolkit/controls.h"

#include <algorithm>

namespace Toolkit {

namespace {

// Where a picture has a pixel that is not wholly transparent, from its top
// left; nothing where it has none.
Rect InkOf(const PictureData* picture)
{
    if (!picture)
        return {};
    int left = picture->width, top = picture->height, right = -1, bottom = -1;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            if (picture->Pixels()[std::size_t(y) * std::size_t(picture->width) + std::size_t(x)]) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

void PictureBox::SetPicture(const Picture& value)
{
    if (picture == value)
        return;
    if (!ink.Empty())
        Changed();
    picture = value;
    ink = InkOf(picture.Data());
    if (!ink.Empty())
        Changed();
}

// A picture's wholly transparent part shows what lies beneath, whatever it
// is: the portrait's clear top is not repainted with each floor that the
// indicator shows over it.
Rect PictureBox::Bounds(int) const
{
    Rect box = PixelRect(left, top, width, height);
    return Rect{box.left + ink.left, box.top + ink.top, ink.width, ink.height}.Intersected(box);
}

void PictureBox::Paint(Surface& surface, int) const
{
    if (const PictureData* data = picture.Data()) {
        Rect box = PixelRect(left, top, width, height);
        surface.DrawPicture(*data, box.left, box.top, box);
    }
}

}  // namespace Toolkit
