#pragma once

#include "toolkit/pixel_buffer.h"

#include <QImage>

namespace Toolkit {

// A QImage at the scale as its device pixel ratio, painted as a window is:
// straight into its pixels, as on X11 and Wayland, or through a painter, as
// where the platform's pixels are not an image.
class QtPixelBuffer final : public PixelBuffer {
public:
    enum class Painting { Straight, ThroughPainter };
    QtPixelBuffer(int width, int height, int scale, Painting painting);

    void Paint(const Rect& clip, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return image.width(); }
    int Height() const override { return image.height(); }
    Colour At(int x, int y) const override;

private:
    QImage image;
    const Painting painting;
};

}  // namespace Toolkit
