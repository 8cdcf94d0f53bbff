// The pixel surface: fills and pictures straight into the image's pixels,
// plain text blended from its glyphs' masks, the rest through a painter.

#include "toolkit/qt/qt_pixel_surface.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_glyph_masks.h"
#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/qt_text.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace Toolkit {

namespace {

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
    return mixed(0xff, green, beneath >> 24) << 24 | mixed((pen >> 16) & 0xff, red, (beneath >> 16) & 0xff) << 16 |
           mixed((pen >> 8) & 0xff, green, (beneath >> 8) & 0xff) << 8 | mixed(pen & 0xff, blue, beneath & 0xff);
}

// The pen on each pixel of a row by its share of ink: set where the share
// is full, blended where it is partial, left where there is none.
template <typename Share, typename Blend>
inline void InkRow(std::uint32_t* row, const Share* shares, int count, Share full, std::uint32_t pen, Blend blend)
{
    for (int n = 0; n < count; ++n) {
        Share share = shares[n];
        if (share == full)
            row[n] = pen;
        else if (share)
            row[n] = blend(share, row[n]);
    }
}

inline int FloorDiv(int value, int by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

QtPixelSurface::QtPixelSurface(QImage& image, const std::vector<Rect>& parts)
    : image(image), parts(parts), whole{0, 0, image.width(), image.height()}
{
    rows.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    rows.stride = image.bytesPerLine() / 4;
    rows.scale = int(image.devicePixelRatio());
}

QtPixelSurface::~QtPixelSurface() = default;

bool QtPixelSurface::Suits(const QImage& image)
{
    qreal ratio = image.devicePixelRatio();
    return (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
           ratio >= 1 && ratio == qreal(int(ratio));
}

QPainter& QtPixelSurface::Painter()
{
    if (!painter) {
        painter = std::make_unique<QPainter>(&image);
        painter->setClipRegion(ToQRegion(parts));
    }
    return *painter;
}

void QtPixelSurface::FillRect(const Rect& rect, Colour colour)
{
    FillPixels(rows, rect, colour, parts, whole);
}

void QtPixelSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    BlendPicture(rows, picture, x, y, clip, parts, whole);
}

// Each glyph is blended where Qt would draw it: its origin, in 64ths of a
// device pixel, as Qt rounds it.
void QtPixelSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    const PreparedText& prepared = Prepare(font, text);
    const QList<quint32>& indexes = prepared.indexes;
    const QList<QPointF>& positions = prepared.positions;
    if (!prepared.masks || indexes.isEmpty()) {
        QtPainterSurface(Painter()).DrawString(font, text, x, y, colour);
        return;
    }
    // Each glyph's mask where it is inked; one that is not exact leaves the
    // whole text to Qt.
    static std::vector<std::pair<const GlyphMask*, Rect>> placed;
    placed.clear();
    const int scale = rows.scale;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        int x64 = qRound((x + positions[i].x()) * scale * 64), y64 = qRound((y + positions[i].y()) * scale * 64);
        const GlyphMask& mask = prepared.masks->Of(indexes[i], x64 & 63, y64 & 63, scale);
        if (!mask.exact) {
            QtPainterSurface(Painter()).DrawString(font, text, x, y, colour);
            return;
        }
        placed.emplace_back(&mask, Rect{FloorDiv(x64, 64) + mask.left, FloorDiv(y64, 64) + mask.top, mask.width,
                                        mask.height});
    }
    std::uint32_t pen = 0xff000000 | colour;
    for (const Rect& part : parts) {
        Rect device = Device(part);
        for (const auto& [mask, inked] : placed) {
            Rect cut = inked.Intersected(device);
            for (int dy = cut.top; dy < cut.Bottom(); ++dy) {
                std::uint32_t* row = rows.Row(dy) + cut.left;
                std::size_t from = std::size_t(dy - inked.top) * std::size_t(mask->width) +
                                   std::size_t(cut.left - inked.left);
                if (mask->grey)
                    InkRow(row, mask->shades.data() + from, cut.width, std::uint8_t(0xff), pen,
                           [pen](std::uint32_t share, std::uint32_t beneath) {
                               return GlyphMasks::Blended(pen, share, beneath);
                           });
                else
                    InkRow(row, mask->coverage.data() + from, cut.width, std::uint32_t(0xffffff), pen,
                           [pen](std::uint32_t shares, std::uint32_t beneath) { return Inked(pen, shares, beneath); });
            }
        }
    }
}

}  // namespace Toolkit
