#pragma once

// A client area's pixels in the browser build, as the tests read them.

#include "toolkit/pixel_buffer.h"

#include <vector>

namespace Toolkit {

// A canvas of the page on no window, painted as a window's canvas is; its
// pixels are read back from the page after each paint, when first asked for.
class WebPixelBuffer final : public PixelBuffer {
public:
    WebPixelBuffer(int width, int height, int scale);
    ~WebPixelBuffer() override;
    WebPixelBuffer(const WebPixelBuffer&) = delete;
    WebPixelBuffer& operator=(const WebPixelBuffer&) = delete;

    using PixelBuffer::Paint;
    void Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    Colour At(int x, int y) const override;

private:
    const int width, height;
    const int canvas;
    mutable std::vector<unsigned char> rgba;
    mutable bool read = false;
};

}  // namespace Toolkit
