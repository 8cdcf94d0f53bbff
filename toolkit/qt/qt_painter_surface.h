#pragma once

// Paints through a QPainter, onto whatever it paints: the text that Qt lays
// out itself, which the pixel surface (qt_pixel_surface.h) leaves to it.

#include "toolkit/backend.h"

class QPainter;

namespace Toolkit {

class QtPainterSurface final : public Surface {
public:
    explicit QtPainterSurface(QPainter& painter) : painter(painter) {}

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    QPainter& painter;
};

}  // namespace Toolkit
