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
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace Toolkit {

class QtPixelSurface final : public Surface {
public:
    // The image must be one that Suits; clip is in the game's pixels, in
    // rectangles that do not overlap.
    QtPixelSurface(QImage& image, const std::vector<QRect>& clip);
    ~QtPixelSurface() override;

    // 32 bits a pixel, opaque or premultiplied, at a whole scale.
    static bool Suits(const QImage& image);

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    QPainter& Painter();
    QImage& image;
    const std::vector<QRect>& clip;
    int scale;
    PixelRows rows;
    // The clip's rectangles in device pixels: the clip itself where they are
    // the same, as they are for a floor.
    const std::vector<QRect>* device = &clip;
    std::vector<QRect> scaledClip;
    std::unique_ptr<QPainter> painter;
};

}  // namespace Toolkit
