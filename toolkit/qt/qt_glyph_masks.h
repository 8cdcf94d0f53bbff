#pragma once

// The glyph masks that the pixel surface draws plain text from.

#include <QRawFont>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Toolkit {

// What one glyph of a face leaves on the pixels when Qt draws it at a
// position, as the share of each device pixel it covers, per channel: made
// once by Qt's own drawing, then blended by the image surface on every
// repaint, with no painter. Qt places a glyph to a 64th of a device pixel,
// so a glyph has a mask for each place within a pixel it is drawn at.
struct GlyphMask {
    // Blending the mask in a colour gives, to the bit, what Qt draws; where
    // it would not (Qt blends text with a gamma of its own on some
    // desktops), the text is left to Qt.
    bool exact = false;
    // The covered device pixels, from the device pixel the glyph's origin
    // falls in.
    int left = 0, top = 0, width = 0, height = 0;
    // Where the face is drawn in grey, as it is on most desktops, one share
    // of 255 a pixel for all its channels: a quarter of the memory that a
    // repaint reads, cold after the slice's sleep.
    bool grey = false;
    std::vector<std::uint8_t> shades;  // where grey
    std::vector<std::uint32_t> coverage;  // 0x00RRGGBB, a share of 255 per channel, where not
};

class GlyphMasks {
public:
    explicit GlyphMasks(const QRawFont& face) : face(face) {}

    // The glyph with its origin originX64 and originY64 64ths of a device
    // pixel right of and below a device pixel's corner, at the scale.
    const GlyphMask& Of(quint32 index, int originX64, int originY64, int scale);

    // A channel of the pen over what lies beneath, at the share of the pixel
    // the glyph covers, as Qt blends it: the pen's share and what is left of
    // the other, each x * a / 255 as Qt rounds it (a shade under the
    // nearest at times).
    static int Blend(int pen, int share, int beneath)
    {
        return QtScaled(pen, share) + QtScaled(beneath, 255 - share);
    }
    // The same for a whole pixel, at one share for all its channels.
    static std::uint32_t Blended(std::uint32_t pen, std::uint32_t share, std::uint32_t beneath)
    {
        auto scaled = [](std::uint32_t x, std::uint32_t a) {
            auto pair = [a](std::uint32_t bytes) {
                std::uint32_t t = bytes * a;
                return ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
            };
            return pair(x & 0xff00ff) | pair((x >> 8) & 0xff00ff) << 8;
        };
        return scaled(pen, share) + scaled(beneath, 255 - share);
    }

private:
    static int QtScaled(int x, int a)
    {
        int t = x * a;
        return (t + (t >> 8) + 128) >> 8;
    }
    GlyphMask Made(quint32 index, int originX64, int originY64, int scale) const;

    QRawFont face;
    std::unordered_map<std::uint64_t, GlyphMask> masks;
};

}  // namespace Toolkit
