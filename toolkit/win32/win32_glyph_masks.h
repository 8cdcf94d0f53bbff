#pragma once

// The masks that the pixel surface inks plain text from, in place of GDI.

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Toolkit {

// What one character of a font leaves on the pixels when GDI draws it at a
// whole device pixel, learnt once from GDI's own drawing, so that a repaint
// inks it with no call into GDI. GDI does not blend a pixel's share of ink
// as a plain share of the pen (Wine's shades follow a ramp of their own), so
// how each shade comes out over each value beneath is learnt from GDI too,
// for each pen, and checked once per character over a ground of many
// colours before it stands in for GDI.
struct GlyphMask {
    // A character that GDI sets by its advance alone (PlainLetter), whose
    // ink fitted the cell it was drawn in.
    bool plain = false;
    int advance = 0;  // device pixels to the next character's top left
    // The inked device pixels, from the character's top left.
    int left = 0, top = 0, width = 0, height = 0;
    // The shades of its ink, as white ink on black shows them (0x00RRGGBB),
    // and for each pixel 0 where no ink falls, else 1 + its shade's index.
    std::vector<std::uint32_t> shades;
    std::vector<std::uint8_t> kinds;

    // The character in one pen.
    struct Inking {
        COLORREF pen = 0;
        bool exact = false;  // gives, to the bit, what GDI draws
        // Per shade, what red, green and blue become over each value.
        std::vector<std::array<const std::uint8_t*, 3>> ramps;
    };
    std::vector<Inking> inkings;
};

class GlyphMasks {
public:
    explicit GlyphMasks(HFONT font);
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    // The masks of a font, kept for the run as its HFONT is.
    static GlyphMasks& Of(HFONT font);

    const GlyphMask& Mask(wchar_t letter);
    // The letter's mask in the pen: learnt and checked the first time.
    const GlyphMask::Inking& Inking(wchar_t letter, COLORREF pen);

private:
    // A cell's size, and the top left of the character drawn in it.
    struct Shape {
        int width, height, originX, originY;
    };
    // A DIB of count cells side by side, selected into dc.
    struct Cells {
        Shape shape{};
        HBITMAP bitmap = nullptr;
        std::uint32_t* pixels = nullptr;
        int width = 0;

        std::uint32_t At(int cell, int x, int y) const;
    };
    // Each pixel of the cells as ground(cell, x, y) gives it, x and y within
    // the cell.
    template <typename Ground>
    Cells MakeCells(const Shape& shape, int count, const Ground& ground);
    template <typename Ground>
    static void Fill(Cells& cells, const Ground& ground);
    void Release(Cells& cells);
    // The letter in each of the cells, in the pen.
    void Draw(const Cells& cells, wchar_t letter, int count, COLORREF pen);
    // Room for the mask's ink and a little plain ground around it.
    static Shape AroundInk(const GlyphMask& mask);
    // How each of the letter's shades comes out over each value, in the
    // pen; false where one came out two ways, or otherwise than before.
    bool LearnRamps(wchar_t letter, const GlyphMask& mask, COLORREF pen);
    // Whether the inking gives, to the bit, what GDI draws of the letter
    // over a ground of many colours.
    bool Check(wchar_t letter, const GlyphMask& mask, const GlyphMask::Inking& inking);

    HFONT font;
    HDC dc;
    HGDIOBJ fontBefore, bitmapBefore = nullptr;
    // Room for any character of the font, with ink that overhangs its
    // advance or line.
    Shape any{};
    std::unordered_map<wchar_t, GlyphMask> masks;
    // By pen, channel and shade: a channel's value over each value beneath.
    // GDI blends every face alike, so what one face taught stands for all,
    // though each character is still checked in each pen.
    static std::unordered_map<std::uint64_t, std::array<std::uint8_t, 256>> ramps;
};

// A character that GDI draws by its own advance, with nothing combined with
// it, reordered or shaped: ASCII, and the Japanese scripts and punctuation.
bool PlainLetter(wchar_t letter);

}  // namespace Toolkit
