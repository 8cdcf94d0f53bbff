// Glyph masks made by Qt's own drawing of each glyph alone, once per glyph
// and place within a pixel.

#include "toolkit/qt/qt_glyph_masks.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QtMath>

namespace Toolkit {

namespace {

// The glyph drawn alone by Qt in pen on a ground of ground, its origin
// margin device pixels in (plus the 64ths), on an image of the scale.
QImage Drawn(const QRawFont& face, quint32 index, QPoint margin, int originX64, int originY64, QSize size,
             int scale, QRgb pen, QRgb ground)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    image.setDevicePixelRatio(scale);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    QPainter painter(&image);
    painter.setPen(QColor(pen));
    // The painter counts in units of scale device pixels, hence the division: margin 5 and
    // originX64 = 32 at scale 2 give 2.75, which is device pixel 5.5.
    painter.drawGlyphRun(QPointF(margin.x() + originX64 / 64.0, margin.y() + originY64 / 64.0) / scale, run);
    return image;
}

}  // namespace

const GlyphMask& GlyphMasks::Of(quint32 index, int originX64, int originY64, int scale)
{
    // The index fills the upper 32 bits, the origins 12 bits each and the scale the lowest 8. An
    // origin must therefore be from 0 to 4095, or it would spill into its neighbour and two glyphs
    // could share a key.
    std::uint64_t key = std::uint64_t(index) << 32 | std::uint64_t(originX64) << 20 | std::uint64_t(originY64) << 8 |
                        std::uint64_t(scale & 0xff);
    auto found = masks.find(key);
    if (found != masks.end())
        return found->second;
    return masks.emplace(key, Made(index, originX64, originY64, scale)).first->second;
}

// White on black gives the share each pixel is covered by; the same glyph in
// a colour on another shows whether Qt blends by those shares alone.
GlyphMask GlyphMasks::Made(quint32 index, int originX64, int originY64, int scale) const
{
    GlyphMask mask;
    QRectF bounds = face.boundingRect(index);
    const int pad = 4;
    // Room for ink that reaches left of the origin or above the baseline, where the bounds are
    // negative: a left of -1.5 at scale 2 needs 3 pixels, so the margin is 7.
    QPoint margin(pad + qMax(0, qCeil(-bounds.left() * scale)), pad + qMax(0, qCeil(-bounds.top() * scale)));
    QSize size(margin.x() + qMax(0, qCeil(bounds.right() * scale)) + 2 * pad,
               margin.y() + qMax(0, qCeil(bounds.bottom() * scale)) + 2 * pad);
    QImage covered = Drawn(face, index, margin, originX64, originY64, size, scale, 0xffffffff, 0xff000000);
    // The two differ in every channel, so a departure from plain blending can show in each.
    const QRgb pen = qRgb(0x30, 0x90, 0xd0), ground = qRgb(0xe0, 0x58, 0x21);
    QImage coloured = Drawn(face, index, margin, originX64, originY64, size, scale, pen, ground);

    // The box starts inside out, so the first inked pixel sets all four sides; right stays -1 when
    // there is none.
    int left = size.width(), top = size.height(), right = -1, bottom = -1;
    bool exact = true;
    for (int y = 0; y < size.height(); ++y) {
        auto* shares = reinterpret_cast<const QRgb*>(covered.constScanLine(y));
        auto* drawn = reinterpret_cast<const QRgb*>(coloured.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            QRgb share = shares[x] & 0xffffff;
            QRgb blended = qRgb(Blend(qRed(pen), qRed(share), qRed(ground)),
                                Blend(qGreen(pen), qGreen(share), qGreen(ground)),
                                Blend(qBlue(pen), qBlue(share), qBlue(ground)));
            // One differing pixel anywhere, inked or not, is enough to make the mask inexact.
            exact = exact && (drawn[x] & 0xffffff) == (blended & 0xffffff);
            if (share) {
                left = qMin(left, x);
                top = qMin(top, y);
                right = qMax(right, x);
                bottom = qMax(bottom, y);
            }
        }
    }
    // Ink on the image's edge may have been cut off there.
    if (right >= 0 && (left == 0 || top == 0 || right == size.width() - 1 || bottom == size.height() - 1))
        exact = false;
    mask.exact = exact;
    // A glyph without ink, such as a space, ends here with exact already set and no coverage.
    if (right < 0)
        return mask;
    // Counted from the origin's whole pixel: ink from column 6 with a margin of 7 gives -1.
    mask.left = left - margin.x();
    mask.top = top - margin.y();
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    mask.coverage.reserve(std::size_t(mask.width) * std::size_t(mask.height));
    mask.grey = true;
    for (int y = top; y <= bottom; ++y) {
        auto* shares = reinterpret_cast<const QRgb*>(covered.constScanLine(y));
        for (int x = left; x <= right; ++x) {
            QRgb share = shares[x] & 0xffffff;
            // Smoothing by subpixels gives the three channels different shares; a single such
            // pixel keeps the whole mask in colour.
            mask.grey = mask.grey && qRed(share) == qGreen(share) && qGreen(share) == qBlue(share);
            mask.coverage.push_back(share);
        }
    }
    // With equal channels one byte a pixel says it all. An inked mask thus ends with either shades
    // or coverage filled, and grey tells which.
    if (mask.grey) {
        mask.shades.reserve(mask.coverage.size());
        for (QRgb share : mask.coverage)
            mask.shades.push_back(std::uint8_t(qGreen(share)));
        mask.coverage = {};
    }
    return mask;
}

}  // namespace Toolkit
