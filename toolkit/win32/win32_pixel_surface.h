#pragma once

// Paints a DIB section in the game's pixels, each of them scale by scale
// device pixels, and only inside the parts: fills and pictures straight into its
// memory, and text from its characters' masks (win32_glyph_masks.h), to the
// bit as GDI draws it. Text that the masks cannot stand in for is drawn by
// GDI through the memory DC the DIB is selected into, clipped by
// ExtTextOutW: there is no clip region to make, select and take off again.
// The DC keeps that text's face and colour afterwards (see UseFont).

#include "toolkit/backend.h"
#include "toolkit/pixels.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Toolkit {

class Win32PixelSurface final : public Surface {
public:
    // rows are the DIB's, width by height device pixels; parts are in the
    // game's pixels and do not overlap.
    Win32PixelSurface(HDC dc, const PixelRows& rows, int width, int height, const std::vector<Rect>& parts);

    // Once for each DC that a surface will paint through.
    static void PrepareForText(HDC dc);

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    // Windows may hold GDI's drawing back in a batch of the thread's: what
    // it drew must be in the memory before the memory is painted on.
    void Touch();
    // The text, its top left at (x, y) in device pixels, inked from its
    // masks; false, with nothing drawn, where they cannot stand in for GDI.
    bool InkFromMasks(HFONT font, const std::wstring& text, int x, int y, COLORREF pen);

    // The part's device pixels within the DIB.
    Rect Device(const Rect& part) const { return part.Scaled(rows.scale).Intersected(whole); }

    HDC dc;
    PixelRows rows;
    Rect whole;
    const std::vector<Rect>& parts;
    bool gdiDrew = true;  // for all the surface knows, before it was made
};

}  // namespace Toolkit
