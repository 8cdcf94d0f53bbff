// The Qt pixel buffer: a QImage at the window's whole scale, painted by
// the pixel surface, or by the painter surface where that is asked for.

#include "toolkit/qt/qt_pixel_buffer.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/qt_pixel_surface.h"

#include <QPainter>

namespace Toolkit {

QtPixelBuffer::QtPixelBuffer(int width, int height, int factor, Painting painting)
    : image(width * factor, height * factor, QImage::Format_RGB32), scale(factor), painting(painting)
{
    image.fill(Qt::black);
    image.setDevicePixelRatio(factor);
}

void QtPixelBuffer::Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint)
{
    if (painting == Painting::Straight) {
        QtPixelSurface surface(image, parts);
        paint(surface);
        return;
    }
    QPainter painter(&image);
    painter.setClipRegion(ToQRegion(parts));
    QtPainterSurface surface(painter);
    paint(surface);
}

Colour QtPixelBuffer::At(int x, int y) const
{
    // Here x and y count device pixels; the mask drops the alpha byte.
    return Colour(image.pixel(x, y) & 0xffffff);
}

std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale)
{
    return std::make_unique<QtPixelBuffer>(width, height, scale, QtPixelBuffer::Painting::Straight);
}

}  // namespace Toolkit
