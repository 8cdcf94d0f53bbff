// What only the Win32 backend has beside its surface (whose pixels
// surface_test checks as on every platform): the text it inks from masks is
// GDI's own.

#include "toolkit/fonts.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_glyph_masks.h"
#include "toolkit/win32/win32_pixel_surface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Toolkit;

// A DIB in a memory DC, every pixel a colour of its own.
struct Ground {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ before;
    std::uint32_t* pixels = nullptr;
    int width, height;

    Ground(int w, int h) : width(w), height(h)
    {
        bitmap = MakeBitmap(w, h, pixels);
        before = SelectObject(dc, bitmap);
        Win32PixelSurface::PrepareForText(dc);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = 0xff000000 | ((std::uint32_t(i) * 2654435761u) >> 8);
    }
    ~Ground()
    {
        SelectObject(dc, before);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Text inked from its characters' masks is, pixel for pixel, what GDI draws
// over the same ground, in each pen and at each scale; and the masks do
// stand in for GDI where the text is plain. A combining mark is left to GDI.
TEST(Win32PixelSurface, TextFromMasksIsWhatGdiDraws)
{
    struct Case {
        const char* text;
        Colour pen;
        int scale;
        bool masked;
    };
    const Case cases[] = {
        {"1000階", Rgb(255, 128, 0), 1, true},
        {"987階", Rgb(255, 128, 0), 2, true},
        {"HE ok!", Rgb(0, 0, 0), 1, true},
        {"ゴシック", Rgb(30, 200, 90), 1, true},
        {"Wa\u0301y", Rgb(255, 255, 255), 1, false},  // a combining acute
    };
    const Font font{FacesFor("ＭＳ Ｐゴシック"), 16, 700, 128};
    const std::vector<Rect> whole{{0, 0, 120, 40}};
    for (const Case& c : cases) {
        const int width = 120 * c.scale, height = 40 * c.scale;
        Ground inked(width, height), drawn(width, height);
        {
            Win32PixelSurface surface(inked.dc, PixelRows{inked.pixels, width, c.scale}, width, height, whole);
            surface.DrawString(font, c.text, 5, 7, c.pen);
        }
        HFONT handle = FontOf(font, c.scale);
        std::wstring wide = Widen(c.text);
        SelectObject(drawn.dc, handle);
        SetTextColor(drawn.dc, ToColorRef(c.pen));
        ExtTextOutW(drawn.dc, 5 * c.scale, 7 * c.scale, 0, nullptr, wide.data(), UINT(wide.size()), nullptr);
        GdiFlush();

        int differ = 0, changed = 0;
        for (int i = 0; i < width * height; ++i) {
            differ += (inked.pixels[i] & 0xffffff) != (drawn.pixels[i] & 0xffffff);
            changed += (inked.pixels[i] & 0xffffff) != (0xffffff & ((std::uint32_t(i) * 2654435761u) >> 8));
        }
        EXPECT_EQ(differ, 0) << c.text << " at scale " << c.scale;
        EXPECT_GT(changed, 20) << c.text << ": no ink";
        bool masked = true;
        for (wchar_t letter : wide)
            masked = masked && GlyphMasks::Of(handle).Mask(letter).plain &&
                     GlyphMasks::Of(handle).Inking(letter, ToColorRef(c.pen)).exact;
        EXPECT_EQ(masked, c.masked) << c.text;
    }
}

// A text's width, summed from its characters' masks where they are plain,
// is GDI's own extent of it, in the faces, sizes and weights the labels use
// (the indicator's face has no bold: GDI emboldens it).
TEST(Win32Backend, TextWidthIsGdiExtent)
{
    const char* const texts[] = {"1000階", "999階", "1階", "HE ok!", "ゴシック、です。", "Wa\u0301y", ""};
    const std::pair<const char*, int> faces[] = {{"ＭＳ Ｐゴシック", 128}, {"ＭＳ ゴシック", 128}, {"Arial", 0}};
    Win32Backend backend;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& [face, charset] : faces)
        for (int pixelSize : {9, 12, 16, 21, 32})
            for (int weight : {400, 700}) {
                const Font font{FacesFor(face), pixelSize, weight, charset};
                HGDIOBJ before = SelectObject(dc, FontOf(font, 1));
                for (const char* text : texts) {
                    std::wstring wide = Widen(text);
                    SIZE size{};
                    GetTextExtentPoint32W(dc, wide.data(), int(wide.size()), &size);
                    EXPECT_EQ(backend.TextWidth(font, text), size.cx)
                        << text << " in " << face << " " << pixelSize << " px, weight " << weight;
                }
                SelectObject(dc, before);
            }
    DeleteDC(dc);
    // The indicator's captions are the ones measured from the masks.
    HFONT indicator = FontOf({FacesFor("ＭＳ Ｐゴシック"), 16, 700, 128}, 1);
    for (wchar_t letter : Widen("1000階"))
        EXPECT_TRUE(GlyphMasks::Of(indicator).Mask(letter).plain) << int(letter);
}

}  // namespace
