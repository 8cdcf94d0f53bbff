/*
 * Paints fills, pictures and text straight into the 32-bit pixels of a QImage. The constructor
 * turns the clip into rectangles of device pixels inside the image, and the fills, pictures and
 * glyph masks are cut to these before a row is written. Callers give places in logical pixels,
 * which are multiplied by the image's whole scale. Text whose glyphs all have exact masks is
 * blended here; other text goes through a QPainter made at its first use. The constructor does not
 * check the image, so Suits must hold for it beforehand.
 */
#include "toolkit/qt/qt_image_surface.h"
#include "toolkit/qt/qt_glyph_masks.h"
#include "toolkit/qt/qt_surface.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <unordered_map>

namespace Toolkit {

namespace {

// Each byte of x times a / 255, rounded to the nearest, two at a time.
inline std::uint32_t Scaled(std::uint32_t x, std::uint32_t a)
{
    auto pair = [a](std::uint32_t bytes) {
        // Two bytes share a word, 16 bits apart. A product with its rounding is at most 255 * 255
        // + 128 = 65153, so neither spills into the other. 200 at a = 128 gives 25728, then (25728
        // + 100) >> 8 = 100.
        std::uint32_t t = bytes * a + 0x800080;
        return ((t + ((t >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    };
    return pair(x & 0xff00ff) | pair((x >> 8) & 0xff00ff) << 8;
}

// Premultiplied source over: each channel the picture's plus what lies
// beneath times (255 - alpha) / 255.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t beneath)
{
    // No clamp is needed: a premultiplied channel is at most its alpha, and the scaled rest at
    // most 255 - alpha. A sum above 255 would carry into the next channel.
    return source + Scaled(beneath, 255 - (source >> 24));
}

// The pen over what lies beneath at the share of the pixel its glyph
// covers, as Qt blends it (GlyphMasks::Blend); a share for each channel
// where the face is drawn for a screen's red, green and blue.
inline std::uint32_t Inked(std::uint32_t pen, std::uint32_t shares, std::uint32_t beneath)
{
    std::uint32_t red = (shares >> 16) & 0xff, green = (shares >> 8) & 0xff, blue = shares & 0xff;
    if (red == green && green == blue)
        return GlyphMasks::Blended(pen, green, beneath);
    auto mixed = [](std::uint32_t pen, std::uint32_t share, std::uint32_t beneath) {
        return std::uint32_t(GlyphMasks::Blend(int(pen), int(share), int(beneath)));
    };
    // Alpha has no share of its own and takes green's.
    return mixed(0xff, green, beneath >> 24) << 24 | mixed((pen >> 16) & 0xff, red, (beneath >> 16) & 0xff) << 16 |
           mixed((pen >> 8) & 0xff, green, (beneath >> 8) & 0xff) << 8 | mixed(pen & 0xff, blue, beneath & 0xff);
}

bool Opaque(const PictureData& picture)
{
    static std::unordered_map<const PictureData*, bool> known;
    auto found = known.find(&picture);
    if (found != known.end())
        return found->second;
    return known.emplace(&picture, picture.Opaque()).first->second;
}

// Rounds down below zero too, where plain division rounds towards it: -1 by 64 gives -1, not 0.
// That agrees with & 63, which makes -1 the fraction 63 of pixel -1.
inline int FloorDiv(int value, int by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

QtImageSurface::QtImageSurface(QImage& image, const QRegion& clip)
    : image(image), clip(clip), scale(int(image.devicePixelRatio())), bits(image.bits()),
      stride(image.bytesPerLine())
{
    QRect whole = image.rect();
    // The rectangles of a QRegion do not overlap, so a translucent pixel is blended once.
    for (const QRect& rect : clip) {
        QRect scaled = QRect(rect.topLeft() * scale, rect.size() * scale) & whole;
        if (!scaled.isEmpty())
            device.push_back(scaled);
    }
}

QtImageSurface::~QtImageSurface() = default;

bool QtImageSurface::Suits(const QImage& image)
{
    qreal ratio = image.devicePixelRatio();
    // The scale is kept as an int: 2 passes, while 1.5 would be cut to 1 and is refused.
    return (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
           ratio >= 1 && ratio == qreal(int(ratio));
}

// Clipped in logical pixels, since QPainter applies the image's device pixel ratio itself.
QPainter& QtImageSurface::Painter()
{
    if (!painter) {
        painter = std::make_unique<QPainter>(&image);
        painter->setClipRegion(clip);
    }
    return *painter;
}

void QtImageSurface::FillRect(const Rect& rect, Colour colour)
{
    QRect filled(rect.left * scale, rect.top * scale, rect.width * scale, rect.height * scale);
    std::uint32_t pixel = 0xff000000 | colour;
    for (const QRect& part : device) {
        QRect cut = filled & part;
        for (int y = cut.top(); y <= cut.bottom(); ++y) {
            auto* row = Row(y);
            // QRect's right and bottom are inclusive, hence the + 1; an empty cut has its bottom
            // above its top and paints nothing.
            std::fill(row + cut.left(), row + cut.right() + 1, pixel);
        }
    }
}

void QtImageSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    QRect shown = QRect(x, y, picture.width, picture.height) & QRect(clip.left, clip.top, clip.width, clip.height);
    if (shown.isEmpty())
        return;
    QRect scaled(shown.topLeft() * scale, shown.size() * scale);
    bool opaque = Opaque(picture);
    for (const QRect& part : device) {
        QRect cut = scaled & part;
        for (int dy = cut.top(); dy <= cut.bottom(); ++dy) {
            auto* row = Row(dy);
            // At scale 2 with y = 10, device row 23 reads picture row 23 / 2 - 10 = 1.
            const std::uint32_t* from = picture.pixels.data() + std::size_t(dy / scale - y) * std::size_t(picture.width);
            if (opaque && scale == 1) {
                std::copy(from + (cut.left() - x), from + (cut.right() + 1 - x), row + cut.left());
                continue;
            }
            // Pixel i of the row is source pixel (left + i) / scale.
            int source = cut.left() / scale - x, step = cut.left() % scale;
            // A cut may start partway through a source pixel: at scale 3 with x = 5 and left 16,
            // source is 0 and step 1, so 16 and 17 show pixel 0 and 18 begins pixel 1.
            for (int dx = cut.left(); dx <= cut.right(); ++dx) {
                std::uint32_t pixel = from[source];
                if (pixel >> 24 == 0xff)
                    row[dx] = pixel;
                else if (pixel)
                    row[dx] = Over(pixel, row[dx]);
                if (++step == scale) {
                    step = 0;
                    ++source;
                }
            }
        }
    }
}

// Each glyph is blended where Qt would draw it: its origin, in 64ths of a
// device pixel, as Qt rounds it.
void QtImageSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    const PreparedText& prepared = Prepare(font, text);
    const QList<quint32>& indexes = prepared.indexes;
    const QList<QPointF>& positions = prepared.positions;
    QPoint origin;
    // Sets origin as well as returning the mask, so origin belongs to the glyph placed last.
    auto place = [&](qsizetype i) -> const GlyphMask& {
        // At x = 10, a position of 0.3 and scale 2, x64 is 1318: device pixel 20 and fraction 38.
        int x64 = qRound((x + positions[i].x()) * scale * 64), y64 = qRound((y + positions[i].y()) * scale * 64);
        origin = QPoint(FloorDiv(x64, 64), FloorDiv(y64, 64));
        return prepared.masks->Of(indexes[i], x64 & 63, y64 & 63, scale);
    };
    bool masked = prepared.masks && !indexes.isEmpty();
    // All glyphs are checked before one is inked; otherwise Qt would draw the text again over
    // glyphs already blended.
    for (qsizetype i = 0; masked && i < indexes.size(); ++i)
        masked = place(i).exact;
    if (!masked) {
        QtSurface(Painter()).DrawString(font, text, x, y, colour);
        return;
    }
    std::uint32_t pen = 0xff000000 | colour;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const GlyphMask& mask = place(i);
        QRect inked(origin.x() + mask.left, origin.y() + mask.top, mask.width, mask.height);
        for (const QRect& part : device) {
            QRect cut = inked & part;
            for (int dy = cut.top(); dy <= cut.bottom(); ++dy) {
                std::uint32_t* row = Row(dy) + cut.left();
                // Coverage lies row by row, mask.width to a row, so what the cut takes off above
                // and to the left is skipped.
                const std::uint32_t* shares = mask.coverage.data() +
                                              std::size_t(dy - inked.top()) * std::size_t(mask.width) +
                                              std::size_t(cut.left() - inked.left());
                for (int n = 0; n < cut.width(); ++n) {
                    std::uint32_t share = shares[n];
                    if (share == 0xffffff)
                        row[n] = pen;
                    else if (share)
                        row[n] = Inked(pen, share, row[n]);
                }
            }
        }
    }
}

}  // namespace Toolkit
