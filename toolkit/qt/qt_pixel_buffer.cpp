#include "toolkit/qt/qt_pixel_buffer.h"
#include "toolkit/qt/qt_pixel_surface.h"
#include "toolkit/qt/qt_painter_surface.h"

#include <QPainter>

namespace Toolkit {

QtPixelBuffer::QtPixelBuffer(int width, int height, int scale, Painting painting)
    : image(width * scale, height * scale, QImage::Format_RGB32), painting(painting)
{
    image.fill(Qt::black);
    image.setDevicePixelRatio(scale);
}

void QtPixelBuffer::Paint(const Rect& clip, const std::function<void(Surface&)>& paint)
{
    QRect area(clip.left, clip.top, clip.width, clip.height);
    if (painting == Painting::Straight) {
        std::vector<QRect> parts{area};
        QtPixelSurface surface(image, parts);
        paint(surface);
        return;
    }
    QPainter painter(&image);
    painter.setClipRect(area);
    QtPainterSurface surface(painter);
    paint(surface);
}

Colour QtPixelBuffer::At(int x, int y) const
{
    return Colour(image.pixel(x, y) & 0xffffff);
}

std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale)
{
    return std::make_unique<QtPixelBuffer>(width, height, scale, QtPixelBuffer::Painting::Straight);
}

}  // namespace Toolkit
