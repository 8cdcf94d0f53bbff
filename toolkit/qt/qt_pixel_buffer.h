#pragma once

// A client area's pixels as a QImage at the scale as its device pixel ratio:
// a window's back buffer, painted straight into its pixels, and what the
// tests read. Painted through a painter it shows the painter surface's
// pixels beside them.

#include "toolkit/pixel_buffer.h"

#include <QImage>

namespace Toolkit {

class QtPixelBuffer final : public PixelBuffer {
public:
    enum class Painting { Straight, ThroughPainter };
    QtPixelBuffer(int width, int height, int scale, Painting painting);

    using PixelBuffer::Paint;
    void Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return image.width(); }
    int Height() const override { return image.height(); }
    Colour At(int x, int y) const override;

    int Scale() const { return scale; }
    const QImage& Image() const { return image; }

private:
    QImage image;
    const int scale;
    const Painting painting;
};

}  // namespace Toolkit
