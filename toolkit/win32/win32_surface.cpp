#include "toolkit/win32/win32_surface.h"
#include "toolkit/win32/win32_conversions.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace Toolkit {

namespace {

struct ScaledPicture {
    HBITMAP bitmap;
    // A memory DC that holds the bitmap for the run: selecting a bitmap into
    // a DC selects its font again, which under Wine reads the X resources
    // afresh each time (files opened and not found), twice a picture drawn.
    HDC dc;
    bool opaque;  // no pixel lets anything through
};

// A premultiplied top-down DIB of the picture, each pixel scale by scale,
// in a DC of its own, kept for the program's run.
const ScaledPicture& BitmapOf(const PictureData& picture, int scale)
{
    static std::map<std::pair<const PictureData*, int>, ScaledPicture> bitmaps;
    auto key = std::make_pair(&picture, scale);
    auto found = bitmaps.find(key);
    if (found != bitmaps.end())
        return found->second;
    int width = picture.width * scale, height = picture.height * scale;
    std::uint32_t* out = nullptr;
    ScaledPicture made{MakeBitmap(width, height, out), nullptr, false};
    if (made.bitmap) {
        made.dc = CreateCompatibleDC(nullptr);
        SelectObject(made.dc, made.bitmap);
        // 0xAARRGGBB premultiplied is the premultiplied BGRA that AlphaBlend takes.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    picture.pixels[std::size_t(y / scale) * std::size_t(picture.width) + std::size_t(x / scale)];
    }
    made.opaque = picture.Opaque();
    return bitmaps.emplace(key, made).first->second;
}

}  // namespace

Win32Surface::Win32Surface(HDC target, int factor) : dc(target), scale(factor)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    RECT box;
    int kind = GetClipBox(dc, &box);
    if (kind != NULLREGION && kind != ERROR) {
        bounds.left = int(box.left) / scale;
        bounds.top = int(box.top) / scale;
        bounds.width = (int(box.right) + scale - 1) / scale - bounds.left;
        bounds.height = (int(box.bottom) + scale - 1) / scale - bounds.top;
    }
}

void Win32Surface::FillRect(const Rect& rect, Colour colour)
{
    RECT device{rect.left * scale, rect.top * scale, rect.Right() * scale, rect.Bottom() * scale};
    SetDCBrushColor(dc, ToColorRef(colour));
    ::FillRect(dc, &device, HBRUSH(GetStockObject(DC_BRUSH)));
}

// Only the part inside the DC's clip is drawn: a small repaint of the cab
// window does not blend its whole background. Opaque pictures are copied.
void Win32Surface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    int left = std::max({x, clip.left, bounds.left}), top = std::max({y, clip.top, bounds.top});
    int right = std::min({x + picture.width, clip.Right(), bounds.Right()});
    int bottom = std::min({y + picture.height, clip.Bottom(), bounds.Bottom()});
    const ScaledPicture& scaled = BitmapOf(picture, scale);
    if (right <= left || bottom <= top || !scaled.bitmap)
        return;
    int width = (right - left) * scale, height = (bottom - top) * scale;
    int fromX = (left - x) * scale, fromY = (top - y) * scale;
    if (scaled.opaque) {
        BitBlt(dc, left * scale, top * scale, width, height, scaled.dc, fromX, fromY, SRCCOPY);
    } else {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, left * scale, top * scale, width, height, scaled.dc, fromX, fromY, width, height, blend);
    }
}

void Win32Surface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    std::wstring wide = Widen(text);
    UseFont(dc, FontOf(font, scale));
    SetTextColor(dc, ToColorRef(colour));
    TextOutW(dc, x * scale, y * scale, wide.data(), int(wide.size()));
}

}  // namespace Toolkit
