#include "toolkit/win32/win32_pixel_buffer.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_surface.h"

#include <algorithm>

namespace Toolkit {

Win32PixelBuffer::Win32PixelBuffer(int gameWidth, int gameHeight, int factor)
    : width(gameWidth * factor), height(gameHeight * factor), scale(factor)
{
    bitmap = MakeBitmap(width, height, pixels);
    dc = CreateCompatibleDC(nullptr);
    before = SelectObject(dc, bitmap);
    if (pixels)
        std::fill(pixels, pixels + std::size_t(width) * std::size_t(height), 0u);
}

Win32PixelBuffer::~Win32PixelBuffer()
{
    SelectObject(dc, before);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void Win32PixelBuffer::Paint(const Rect& clip, const std::function<void(Surface&)>& paint)
{
    HRGN region = CreateRectRgn(clip.left * scale, clip.top * scale, clip.Right() * scale, clip.Bottom() * scale);
    SelectClipRgn(dc, region);
    DeleteObject(region);
    {
        Win32Surface surface(dc, scale);
        paint(surface);
    }
    SelectClipRgn(dc, nullptr);
    GdiFlush();
}

Colour Win32PixelBuffer::At(int x, int y) const
{
    return Colour(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xffffff);
}

std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale)
{
    return std::make_unique<Win32PixelBuffer>(width, height, scale);
}

}  // namespace Toolkit
