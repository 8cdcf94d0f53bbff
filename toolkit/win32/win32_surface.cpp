/*
 * Paints fills, pictures and text in device pixels, confined to one dirty rectangle that the
 * constructor scales and cuts to the target's size. Fills and pictures are written straight to the
 * pixel rows, while text goes through GDI. Text therefore sets gdiDrew, and Touch flushes GDI
 * before the next direct write, so that the two land in the order they were asked for. DrawString
 * relies on the background mode and alignment that PrepareForText sets on the DC.
 */
#include "toolkit/win32/win32_surface.h"
#include "toolkit/win32/win32_conversions.h"

namespace Toolkit {

Win32Surface::Win32Surface(HDC target, const PixelRows& pixels, int width, int height, const Rect& dirty)
    : dc(target), rows(pixels)
{
    device = dirty.Scaled(rows.scale).Intersected({0, 0, width, height});
}

void Win32Surface::PrepareForText(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
}

void Win32Surface::Touch()
{
    if (gdiDrew)
        GdiFlush();
    gdiDrew = false;
}

void Win32Surface::FillRect(const Rect& rect, Colour colour)
{
    Touch();
    FillPixels(rows, rect, colour, device);
}

void Win32Surface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    Rect cut = clip.Scaled(rows.scale).Intersected(device);
    if (cut.Empty())
        return;
    Touch();
    BlendPicture(rows, picture, x, y, cut);
}

void Win32Surface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    if (device.Empty())
        return;
    std::wstring wide = Widen(text);
    UseFont(dc, FontOf(font, rows.scale));
    SetTextColor(dc, ToColorRef(colour));
    RECT cut{device.left, device.top, device.Right(), device.Bottom()};
    ExtTextOutW(dc, x * rows.scale, y * rows.scale, ETO_CLIPPED, &cut, wide.data(), UINT(wide.size()), nullptr);
    gdiDrew = true;
}

}  // namespace Toolkit
