#pragma once

#include "toolkit/pixel_buffer.h"

#include <QImage>

namespace Toolkit {

// A QImage at the scale as its device pixel ratio, painted as a widget is.
class QtPixelBuffer final : public PixelBuffer {
public:
    QtPixelBuffer(int width, int height, int scale);

    void Paint(const Rect& clip, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return image.width(); }
    int Height() const override { return image.height(); }
    Colour At(int x, int y) const override;

private:
    QImage image;
};

}  // namespace Toolkit
