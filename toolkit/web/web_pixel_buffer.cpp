// The browser's pixel buffer: a canvas on no window, painted by the
// canvas surface and read back from the page.

#include "toolkit/web/page.h"
#include "toolkit/web/web_pixel_buffer.h"
#include "toolkit/web/web_canvas_surface.h"

namespace Toolkit {

WebPixelBuffer::WebPixelBuffer(int gameWidth, int gameHeight, int scale)
    : width(gameWidth * scale), height(gameHeight * scale), canvas(page_make_buffer(gameWidth, gameHeight, scale))
{
}

WebPixelBuffer::~WebPixelBuffer()
{
    page_remove_buffer(canvas);
}

// A part at a time, as the canvas clips to one rectangle.
void WebPixelBuffer::Paint(const std::vector<Rect>& parts, const std::function<void(Surface&)>& paint)
{
    for (const Rect& part : parts) {
        WebCanvasSurface surface(canvas, nullptr, part);
        paint(surface);
    }
    read = false;
}

Colour WebPixelBuffer::At(int x, int y) const
{
    if (!read) {
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        page_read_buffer(canvas, rgba.data());
        read = true;
    }
    // Four bytes a pixel: at width 640, (3, 2) starts at byte 5132. The position must lie inside
    // the buffer.
    const unsigned char* pixel = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return Rgb(pixel[0], pixel[1], pixel[2]);
}

std::unique_ptr<PixelBuffer> MakePixelBuffer(int width, int height, int scale)
{
    return std::make_unique<WebPixelBuffer>(width, height, scale);
}

}  // namespace Toolkit
