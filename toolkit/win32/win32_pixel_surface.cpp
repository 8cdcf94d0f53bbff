// The pixel surface: fills and pictures straight into the DIB's memory,
// text inked from its masks, or drawn by GDI where they cannot stand in.

#include "toolkit/win32/win32_pixel_surface.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_glyph_masks.h"

namespace Toolkit {

// The parts are kept by reference, so the caller's vector must outlive the surface.
Win32PixelSurface::Win32PixelSurface(HDC target, const PixelRows& pixels, int width, int height,
                                     const std::vector<Rect>& parts)
    : dc(target), rows(pixels), whole{0, 0, width, height}, parts(parts)
{
}

void Win32PixelSurface::PrepareForText(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
}

void Win32PixelSurface::Touch()
{
    // gdiDrew starts out true, so the first direct write flushes whatever was drawn through the DC
    // before this surface existed.
    if (gdiDrew)
        GdiFlush();
    gdiDrew = false;
}

void Win32PixelSurface::FillRect(const Rect& rect, Colour colour)
{
    Touch();
    FillPixels(rows, rect, colour, parts, whole);
}

void Win32PixelSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    Touch();
    BlendPicture(rows, picture, x, y, clip, parts, whole);
}

void Win32PixelSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    if (parts.empty())
        return;
    std::wstring wide = Widen(text);
    HFONT handle = FontOf(font, rows.scale);
    COLORREF pen = ToColorRef(colour);
    // The masks are tried first; a single letter they cannot give exactly sends the whole string
    // to GDI.
    if (InkFromMasks(handle, wide, x * rows.scale, y * rows.scale, pen))
        return;
    UseFont(dc, handle);
    SetTextColor(dc, pen);
    // The whole string is drawn once for each part, cut to it. As the parts do not overlap, no
    // smoothed edge is blended twice.
    for (const Rect& part : parts) {
        Rect device = Device(part);
        RECT cut{device.left, device.top, device.Right(), device.Bottom()};
        ExtTextOutW(dc, x * rows.scale, y * rows.scale, ETO_CLIPPED, &cut, wide.data(), UINT(wide.size()), nullptr);
    }
    gdiDrew = true;
}

bool Win32PixelSurface::InkFromMasks(HFONT font, const std::wstring& text, int x, int y, COLORREF pen)
{
    GlyphMasks& masks = GlyphMasks::Of(font);
    // All letters are checked before any is inked, so a false return leaves the pixels untouched
    // for GDI to draw the string. This pass also does the learning; the next one finds everything
    // kept.
    for (wchar_t letter : text)
        if (!masks.Mask(letter).plain || !masks.Inking(letter, pen).exact)
            return false;
    Touch();
    for (wchar_t letter : text) {
        const GlyphMask& mask = masks.Mask(letter);
        const GlyphMask::Inking& inking = masks.Inking(letter, pen);
        Rect ink{x + mask.left, y + mask.top, mask.width, mask.height};
        for (const Rect& part : parts) {
            Rect cut = ink.Intersected(Device(part));
            for (int py = cut.top; py < cut.Bottom(); ++py) {
                std::uint32_t* row = rows.Row(py);
                // The mask's row is counted from the top of the ink, not of the cut: if the part
                // begins 3 rows into the ink, reading starts at 3 * ink.width.
                const std::uint8_t* kinds = mask.kinds.data() + std::size_t(py - ink.top) * std::size_t(ink.width);
                for (int px = cut.left; px < cut.Right(); ++px) {
                    int kind = kinds[px - ink.left];
                    if (!kind)
                        continue;
                    const auto& three = inking.ramps[std::size_t(kind - 1)];
                    std::uint32_t beneath = row[px];
                    // Each channel is looked up by the value beneath it and the top byte is
                    // carried over. Over 0x00204060 the three ramps are read at 0x20, 0x40 and
                    // 0x60.
                    row[px] = (beneath & 0xff000000) | std::uint32_t(three[0][(beneath >> 16) & 0xff]) << 16 |
                              std::uint32_t(three[1][(beneath >> 8) & 0xff]) << 8 |
                              std::uint32_t(three[2][beneath & 0xff]);
                }
            }
        }
        // Blanks move the position too, though they ink nothing.
        x += mask.advance;
    }
    return true;
}

}  // namespace Toolkit
