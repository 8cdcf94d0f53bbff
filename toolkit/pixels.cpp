// Fills and premultiplied pictures painted straight into rows of pixels
// in memory, cut to a part.

#include "toolkit/pixels.h"

#include <algorithm>

namespace Toolkit {

namespace {

// Each byte of x times a / 255, rounded to the nearest, two at a time.
inline std::uint32_t ScaledBytes(std::uint32_t x, std::uint32_t a)
{
    // The two bytes stand 16 bits apart. The largest sum, 255 * 255 + 128 + 254 = 65407, stays
    // below 65536, so neither carries into the other.
    auto pair = [a](std::uint32_t bytes) {
        std::uint32_t t = bytes * a + 0x800080;
        return ((t + ((t >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    };
    return pair(x & 0xff00ff) | pair((x >> 8) & 0xff00ff) << 8;
}

inline std::uint32_t Over(std::uint32_t source, std::uint32_t beneath)
{
    // No channel overflows as long as the source is premultiplied: it is at most alpha, and what
    // is added at most 255 - alpha.
    return source + ScaledBytes(beneath, 255 - (source >> 24));
}

}  // namespace

void FillPixels(const PixelRows& rows, const Rect& rect, Colour colour, const Rect& cut)
{
    // Scaled before it is cut, since cut is in device pixels. Nothing else bounds the writes
    // below, so cut must lie within the rows.
    Rect filled = rect.Scaled(rows.scale).Intersected(cut);
    std::uint32_t pixel = 0xff000000 | colour;
    for (int y = filled.top; y < filled.Bottom(); ++y) {
        std::uint32_t* row = rows.Row(y);
        std::fill(row + filled.left, row + filled.Right(), pixel);
    }
}

void BlendPicture(const PixelRows& rows, const PictureData& picture, int x, int y, const Rect& cut)
{
    const int scale = rows.scale;
    Rect shown = Rect{x, y, picture.width, picture.height}.Scaled(scale).Intersected(cut);
    if (shown.Empty())
        return;
    for (int dy = shown.top; dy < shown.Bottom(); ++dy) {
        std::uint32_t* row = rows.Row(dy);
        // At scale 2 with y 3, device rows 6 and 7 both read picture row 0. The division
        // truncates, so dy must not be negative.
        const std::uint32_t* from = picture.Pixels() + std::size_t(dy / scale - y) * std::size_t(picture.width);
        if (scale == 1) {
            const std::uint32_t *first = from + (shown.left - x), *last = from + (shown.Right() - x);
            // A wholly opaque run needs no blending and is copied at once; one other pixel sends
            // the row through the loop below.
            if (std::all_of(first, last, [](std::uint32_t pixel) { return pixel >> 24 == 0xff; })) {
                std::copy(first, last, row + shown.left);
                continue;
            }
        }
        // Pixel dx of the row is source pixel dx / scale - x.
        int source = shown.left / scale - x, step = shown.left % scale;
        for (int dx = shown.left; dx < shown.Right(); ++dx) {
            std::uint32_t pixel = from[source];
            // An opaque pixel replaces what lies beneath, and a zero one leaves it alone.
            if (pixel >> 24 == 0xff)
                row[dx] = pixel;
            else if (pixel)
                row[dx] = Over(pixel, row[dx]);
            // Counts device columns instead of dividing for each. At scale 3 with x 2, a cut from
            // column 7 starts at source 0, step 1, and reaches source 1 at column 9.
            if (++step == scale) {
                step = 0;
                ++source;
            }
        }
    }
}

void FillPixels(const PixelRows& rows, const Rect& rect, Colour colour, const std::vector<Rect>& parts,
                const Rect& whole)
{
    for (const Rect& part : parts)
        FillPixels(rows, rect, colour, part.Scaled(rows.scale).Intersected(whole));
}

void BlendPicture(const PixelRows& rows, const PictureData& picture, int x, int y, const Rect& clip,
                  const std::vector<Rect>& parts, const Rect& whole)
{
    Rect scaled = clip.Scaled(rows.scale);
    // The parts must not overlap: a translucent pixel in two of them would be blended twice.
    for (const Rect& part : parts) {
        Rect cut = scaled.Intersected(part.Scaled(rows.scale).Intersected(whole));
        if (!cut.Empty())
            BlendPicture(rows, picture, x, y, cut);
    }
}

}  // namespace Toolkit
