// The Win32 pixel buffer: a DIB section in a memory DC, at the window's
// whole scale.

#include "toolkit/win32/win32_pixel_buffer.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_pixel_surface.h"

#include <algorithm>

namespace Toolkit {

// The sizes given are in the game's pixels and those kept in device pixels: 320 by 240 at factor 3
// makes a bitmap of 960 by 720.
Win32PixelBuffer::Win32PixelBuffer(int gameWidth, int gameHeight, int factor)
    : width(gameWidth * factor), height(gameHeight * factor), scale(factor)
{
    bitmap = MakeBitmap(width, height, pixels);
    dc = CreateCompatibleDC(nullptr);
    before = SelectObject(dc, bitmap);
    Win32PixelSurface::PrepareForText(dc);
    if (pixels)
        std::fill(pixels, pixels + std::size_t(width) * std::size_t(height), 0u);
}

Win32PixelBuffer::~Win32PixelBuffer()
{
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(dc, before);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void Win32PixelBuffer::Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint)
{
    if (!pixels)
        return;
    Win32PixelSurface surface(dc, PixelRows{pixels, width, scale}, width, height, parts);
    paint(surface);
    // Set whether or not the painting used GDI, as the surface does not report it.
    drawing = true;
}

Colour Win32PixelBuffer::At(int x, int y) const
{
    // Only the first read after a Paint flushes, so reading many pixels in a row costs one flush.
    if (drawing)
        GdiFlush();
    drawing = false;
    return Colour(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xffffff);
}

std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale)
{
    return std::make_unique<Win32PixelBuffer>(width, height, scale);
}

}  // namespace Toolkit
