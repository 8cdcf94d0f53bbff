#pragma once

// A client area's pixels as a DIB section in a memory DC: a window's back
// buffer, which the window's own DC is given from, and what the tests read.

#include "toolkit/pixel_buffer.h"

#include <windows.h>

#include <cstdint>

namespace Toolkit {

class Win32PixelBuffer final : public PixelBuffer {
public:
    Win32PixelBuffer(int width, int height, int scale);
    ~Win32PixelBuffer() override;
    Win32PixelBuffer(const Win32PixelBuffer&) = delete;
    Win32PixelBuffer& operator=(const Win32PixelBuffer&) = delete;

    using PixelBuffer::Paint;
    void Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    Colour At(int x, int y) const override;

    int Scale() const { return scale; }
    // Where the pixels are selected, to be copied onto a window from.
    HDC Dc() const { return dc; }

private:
    const int width, height, scale;
    std::uint32_t* pixels = nullptr;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ before = nullptr;
    // What GDI drew may wait in a batch of the thread's until it is read.
    mutable bool drawing = false;
};

}  // namespace Toolkit
