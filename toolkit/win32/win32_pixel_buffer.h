#pragma once

#include "toolkit/pixel_buffer.h"

#include <windows.h>

#include <cstdint>

namespace Toolkit {

// A DIB section in a memory DC, painted as a window's back buffer is.
class Win32PixelBuffer final : public PixelBuffer {
public:
    Win32PixelBuffer(int width, int height, int scale);
    ~Win32PixelBuffer() override;
    Win32PixelBuffer(const Win32PixelBuffer&) = delete;
    Win32PixelBuffer& operator=(const Win32PixelBuffer&) = delete;

    void Paint(const Rect& clip, const std::function<void(Surface&)>& paint) override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    Colour At(int x, int y) const override;

private:
    const int width, height, scale;
    std::uint32_t* pixels = nullptr;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ before = nullptr;
};

}  // namespace Toolkit
