#pragma once

// Paints straight into an image's pixels, with no painter: a repaint of a
// floor sets a few hundred pixels, and a painter set up and taken down for
// them costs more than they do. Pictures and fills are painted as the core
// paints pixels (pixels.h), plain text from its glyphs' masks
// (qt_glyph_masks.h), to the bit as Qt draws it; text that Qt lays out goes
// through a painter after all.

#include "toolkit/backend.h"
#include "toolkit/pixels.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace Toolkit {

class QtPixelSurface final : public Surface {
public:
    // The image must be one that Suits; parts are in the game's pixels and
    // do not overlap.
    QtPixelSurface(QImage& image, const std::vector<Rect>& parts);
    ~QtPixelSurface() override;

    // 32 bits a pixel, opaque or premultiplied, at a whole scale.
    static bool Suits(const QImage& image);

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    QPainter& Painter();
    // The part's device pixels within the image.
    Rect Device(const Rect& part) const { return part.Scaled(rows.scale).Intersected(whole); }

    QImage& image;
    const std::vector<Rect>& parts;
    PixelRows rows;
    Rect whole;
    std::unique_ptr<QPainter> painter;
};

}  // namespace Toolkit
