// Characters' masks learnt from GDI's own drawing, with the ramp of how
// each shade of a pen comes out over what lies beneath.

#include "toolkit/win32/win32_glyph_masks.h"
#include "toolkit/win32/win32_conversions.h"

#include <algorithm>
#include <utility>

namespace Toolkit {

namespace {

// Check compares this margin as well, so ink that falls just outside the learnt mask shows up as a
// mismatch.
const int pad = 4;  // device pixels of plain ground around a cell's ink

// Red, green and blue are channels 0, 1 and 2 of a DIB's 0x00RRGGBB.
int ChannelOf(std::uint32_t pixel, int channel)
{
    return int(pixel >> (16 - 8 * channel)) & 0xff;
}

// The pen's 24 bits sit above the channel and an 8-bit shade, so no two combinations share a key:
// pen 0x0000ff, channel 1, shade 0x80 gives 0xff0180.
std::uint64_t RampKey(COLORREF pen, int channel, int shade)
{
    return std::uint64_t(pen & 0xffffff) << 16 | std::uint64_t(channel) << 8 | std::uint64_t(shade);
}

// Many colours, each channel from all over its range.
std::uint32_t Motley(int, int x, int y)
{
    // The value depends on x and y alone, since Check calls this twice: to paint the ground, and
    // again to work out what should lie beneath each pixel.
    std::uint32_t h = std::uint32_t(x) * 0x9e3779b1u ^ std::uint32_t(y) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h & 0xffffff;
}

}  // namespace

// Inkings hold pointers into these arrays. An unordered_map leaves its elements where they are
// when it grows, so adding ramps keeps the pointers good; erasing one would not.
std::unordered_map<std::uint64_t, std::array<std::uint8_t, 256>> GlyphMasks::ramps;

bool PlainLetter(wchar_t letter)
{
    unsigned c = letter;
    if (c >= 0x20 && c <= 0x7e)
        return true;
    if (c >= 0x3000 && c <= 0x303f)  // CJK punctuation, less the combining tone marks
        return c < 0x302a || c > 0x302f;
    if (c >= 0x3041 && c <= 0x30ff)  // kana, less the combining voiced sound marks
        return c != 0x3097 && c != 0x3098 && c != 0x3099 && c != 0x309a;
    // Whatever falls outside these ranges, surrogate halves included, is left to GDI.
    return (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xff01 && c <= 0xff9f);
}

GlyphMasks::GlyphMasks(HFONT handle) : font(handle), dc(CreateCompatibleDC(nullptr))
{
    fontBefore = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // At least 1 each way, so the cell has a size even if the metrics come back as zeros. With
    // wide 20 and high 24 the origin is (14, 16) and the cell 48 by 56.
    int wide = std::max(1, int(metrics.tmMaxCharWidth + metrics.tmOverhang));
    int high = std::max(1, int(metrics.tmHeight));
    any.originX = pad + wide / 2;
    any.originY = pad + high / 2;
    any.width = 2 * any.originX + wide;
    any.height = 2 * any.originY + high;
}

GlyphMasks::~GlyphMasks()
{
    // The font is only deselected, not deleted: it is kept for the program's run and others draw
    // with it.
    SelectObject(dc, fontBefore);
    DeleteDC(dc);
}

GlyphMasks& GlyphMasks::Of(HFONT font)
{
    // Held by pointer so that a reference handed out earlier stays good when the vector grows.
    static std::vector<std::pair<HFONT, std::unique_ptr<GlyphMasks>>> known;
    for (auto& entry : known)
        if (entry.first == font)
            return *entry.second;
    known.emplace_back(font, std::make_unique<GlyphMasks>(font));
    return *known.back().second;
}

template <typename Ground>
GlyphMasks::Cells GlyphMasks::MakeCells(const Shape& shape, int count, const Ground& ground)
{
    Cells cells;
    cells.shape = shape;
    cells.width = shape.width * count;
    cells.bitmap = MakeBitmap(cells.width, shape.height, cells.pixels);
    if (!cells.bitmap)
        return cells;
    HGDIOBJ before = SelectObject(dc, cells.bitmap);
    // Kept from the first selection only; Release puts it back each time, so a cell bitmap is
    // never selected when it is deleted.
    if (!bitmapBefore)
        bitmapBefore = before;
    Fill(cells, ground);
    return cells;
}

template <typename Ground>
void GlyphMasks::Fill(Cells& cells, const Ground& ground)
{
    const Shape& shape = cells.shape;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < cells.width; ++x)
            cells.pixels[std::size_t(y) * std::size_t(cells.width) + std::size_t(x)] =
                ground(x / shape.width, x % shape.width, y);
}

void GlyphMasks::Release(Cells& cells)
{
    if (!cells.bitmap)
        return;
    SelectObject(dc, bitmapBefore);
    DeleteObject(cells.bitmap);
    cells = Cells();
}

// One call for all the cells, each letter a cell's width after the last.
void GlyphMasks::Draw(const Cells& cells, wchar_t letter, int count, COLORREF pen)
{
    std::vector<wchar_t> letters(std::size_t(count), letter);
    // These advances replace the font's own, so letter i starts at originX + i * width, at the
    // same place in its cell as the first.
    std::vector<INT> advances(std::size_t(count), cells.shape.width);
    SetTextColor(dc, pen);
    ExtTextOutW(dc, cells.shape.originX, cells.shape.originY, 0, nullptr, letters.data(), UINT(count),
                advances.data());
    // The callers read the pixels next, and GDI may still be holding the drawing in its batch.
    GdiFlush();
}

std::uint32_t GlyphMasks::Cells::At(int cell, int x, int y) const
{
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(cell * shape.width + x)] & 0xffffff;
}

GlyphMasks::Shape GlyphMasks::AroundInk(const GlyphMask& mask)
{
    // The origin is set so that the ink's top left lands on (pad, pad): with left = -1 the
    // character is drawn at x = 5 and its ink starts at 4.
    return {mask.width + 2 * pad, mask.height + 2 * pad, pad - mask.left, pad - mask.top};
}

// The result is kept even when the letter turns out not to be plain, so it is tried only once. A
// blank such as a space is plain with no size and no shades, and still has its advance.
const GlyphMask& GlyphMasks::Mask(wchar_t letter)
{
    auto found = masks.find(letter);
    if (found != masks.end())
        return found->second;
    GlyphMask mask;
    Cells cells = PlainLetter(letter) ? MakeCells(any, 1, [](int, int, int) { return 0u; }) : Cells();
    if (cells.pixels) {
        SIZE size{};
        GetTextExtentPoint32W(dc, &letter, 1, &size);
        mask.advance = int(size.cx);
        Draw(cells, letter, 1, RGB(255, 255, 255));
        int left = any.width, top = any.height, right = -1, bottom = -1;
        for (int y = 0; y < any.height; ++y)
            for (int x = 0; x < any.width; ++x)
                if (cells.At(0, x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        // Ink on the cell's edge may have been cut off there.
        mask.plain = right < 0 || (left > 0 && top > 0 && right < any.width - 1 && bottom < any.height - 1);
        if (mask.plain && right >= 0) {
            // With originX 14 and ink from column 12 to 21, left is -2 and width 10.
            mask.left = left - any.originX;
            mask.top = top - any.originY;
            mask.width = right - left + 1;
            mask.height = bottom - top + 1;
            for (int y = top; y <= bottom && mask.plain; ++y)
                for (int x = left; x <= right && mask.plain; ++x) {
                    std::uint32_t shade = cells.At(0, x, y);
                    auto at = std::find(mask.shades.begin(), mask.shades.end(), shade);
                    // The insertion makes the old iterator invalid, so the returned one is used
                    // for the index below.
                    if (shade && at == mask.shades.end())
                        at = mask.shades.insert(at, shade);
                    mask.kinds.push_back(shade ? std::uint8_t(1 + (at - mask.shades.begin())) : 0);
                    // A kind has to fit in a byte with 0 left for no ink. A 255th shade ends both
                    // loops and leaves the letter to GDI.
                    mask.plain = mask.shades.size() < 255;
                }
        }
    }
    Release(cells);
    return masks.emplace(letter, std::move(mask)).first->second;
}

const GlyphMask::Inking& GlyphMasks::Inking(wchar_t letter, COLORREF pen)
{
    // Makes sure the entry exists, so that at() below can reach it for writing.
    Mask(letter);
    GlyphMask& mask = masks.at(letter);
    for (const GlyphMask::Inking& inking : mask.inkings)
        if (inking.pen == pen)
            return inking;
    GlyphMask::Inking inking;
    inking.pen = pen;
    // True when each channel of each shade already has a ramp for this pen, perhaps taught by
    // another letter or font. A blank letter needs none, so it goes straight to Check.
    auto known = [&] {
        for (std::uint32_t shade : mask.shades)
            for (int channel = 0; channel < 3; ++channel)
                if (!ramps.count(RampKey(pen, channel, ChannelOf(shade, channel))))
                    return false;
        return true;
    };
    // Learning is skipped when the ramps are there. If it fails, the inking stays inexact with no
    // ramps, and that answer is kept too.
    if (mask.plain && (known() || LearnRamps(letter, mask, pen)) && known()) {
        for (std::uint32_t shade : mask.shades) {
            std::array<const std::uint8_t*, 3> three{};
            for (int channel = 0; channel < 3; ++channel)
                three[std::size_t(channel)] = ramps.at(RampKey(pen, channel, ChannelOf(shade, channel))).data();
            inking.ramps.push_back(three);
        }
        inking.exact = Check(letter, mask, inking);
    }
    // This can move the letter's other inkings, so a reference returned for one pen may not
    // outlast a call with a new pen.
    mask.inkings.push_back(std::move(inking));
    return mask.inkings.back();
}

// The letter in the pen over each of the 256 greys, 16 at a time: every
// shade of its ink over every value of each channel.
bool GlyphMasks::LearnRamps(wchar_t letter, const GlyphMask& mask, COLORREF pen)
{
    const int batch = 16;
    // Cell 3 of the batch starting at 0x20 is filled with 0x232323, so one drawing covers 16
    // values of all three channels.
    auto grey = [](int value) { return [value](int cell, int, int) { return std::uint32_t(value + cell) * 0x010101u; }; };
    Cells cells = MakeCells(AroundInk(mask), batch, grey(0));
    if (!cells.pixels)
        return false;
    std::unordered_map<std::uint64_t, std::array<int, 256>> seen;
    std::array<int, 256> unseen;
    // -1 marks a value not met yet, which tells a first sighting from a pixel that must agree with
    // an earlier one.
    unseen.fill(-1);
    bool consistent = true;
    for (int first = 0; first < 256; first += batch) {
        // MakeCells has already laid the first batch's ground; later ones must cover the letters
        // drawn before.
        if (first)
            Fill(cells, grey(first));
        Draw(cells, letter, batch, pen);
        for (int cell = 0; cell < batch; ++cell)
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x) {
                    int kind = mask.kinds[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)];
                    if (!kind)
                        continue;
                    std::uint32_t shade = mask.shades[std::size_t(kind - 1)];
                    std::uint32_t drawn = cells.At(cell, pad + x, pad + y);
                    for (int channel = 0; channel < 3; ++channel) {
                        // emplace leaves an existing entry alone, so all pixels with the same
                        // channel shade meet in one array, whichever whole shade they belong to.
                        int& value = seen.emplace(RampKey(pen, channel, ChannelOf(shade, channel)), unseen)
                                         .first->second[std::size_t(first + cell)];
                        int got = ChannelOf(drawn, channel);
                        consistent = consistent && (value < 0 || value == got);
                        value = got;
                    }
                }
    }
    Release(cells);
    for (const auto& [key, values] : seen) {
        std::array<std::uint8_t, 256> ramp{};
        for (std::size_t i = 0; i < 256; ++i)
            ramp[i] = std::uint8_t(values[i]);
        // A ramp learnt earlier is kept, and a differing one makes the result false. New ramps are
        // stored even then; Check still tests each character that uses them.
        auto [at, added] = ramps.emplace(key, ramp);
        consistent = consistent && (added || at->second == ramp);
    }
    return consistent;
}

bool GlyphMasks::Check(wchar_t letter, const GlyphMask& mask, const GlyphMask::Inking& inking)
{
    const Shape shape = AroundInk(mask);
    Cells cells = MakeCells(shape, 1, Motley);
    if (!cells.pixels)
        return false;
    Draw(cells, letter, 1, inking.pen);
    bool exact = true;
    for (int y = 0; y < shape.height && exact; ++y)
        for (int x = 0; x < shape.width && exact; ++x) {
            // Outside the ink the ground must come through untouched, so this stands unless the
            // mask has a kind here.
            std::uint32_t expected = Motley(0, x, y);
            int mx = x - pad, my = y - pad;
            if (mx >= 0 && my >= 0 && mx < mask.width && my < mask.height) {
                int kind = mask.kinds[std::size_t(my) * std::size_t(mask.width) + std::size_t(mx)];
                if (kind) {
                    const auto& three = inking.ramps[std::size_t(kind - 1)];
                    // Each channel of the ground picks its entry in that channel's ramp, the same
                    // lookup that InkFromMasks makes.
                    expected = std::uint32_t(three[0][ChannelOf(expected, 0)]) << 16 |
                               std::uint32_t(three[1][ChannelOf(expected, 1)]) << 8 |
                               std::uint32_t(three[2][ChannelOf(expected, 2)]);
                }
            }
            exact = cells.At(0, x, y) == expected;
        }
    Release(cells);
    return exact;
}

}  // namespace Toolkit
