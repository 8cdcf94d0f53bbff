#pragma once

// A client area's pixels off the screen, painted by the platform's own
// surface: what a window of that size shows, pixel for pixel. A backend that
// holds its windows' pixels itself paints them into one of its own and sends
// them from there; the tests see the windows through one. The backend the
// program is linked with defines MakePixelBuffer.

#include "toolkit/types.h"

#include <functional>
#include <memory>
#include <vector>

namespace Toolkit {

class Surface;

class PixelBuffer {
public:
    virtual ~PixelBuffer() = default;
    // Paints through the platform's surface, which sees only the parts of the
    // buffer (in the game's pixels, not overlapping); the rest keeps its
    // pixels.
    virtual void Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint) = 0;
    void Paint(const Rect& clip, const std::function<void(Surface&)>& paint)
    {
        Paint(std::vector<Rect>{clip}, paint);
    }
    // In device pixels: the game's size times the scale.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual Colour At(int x, int y) const = 0;
};

// Black at first; each pixel of the game a scale by scale block.
std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale);

}  // namespace Toolkit
