// The Qt surfaces' text: plain text drawn glyph for glyph, and blended from
// its glyphs' masks, against Qt's own layout of it.
#include "toolkit/fonts.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_glyph_masks.h"
#include "toolkit/qt/qt_pixel_surface.h"
#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/qt_text.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Toolkit;

namespace {

// Plain text goes glyph for glyph from the face's character map, the rest
// through Qt's layout; either way the labels look and measure as Qt's own
// layout of the text, in each face the game's labels use.
TEST(LabelTextTest, DrawnAndMeasuredAsQtLaysItOut)
{
    const Font faces[] = {{FacesFor("ＭＳ Ｐゴシック"), 16, 700, 128}, {FacesFor("ＭＳ Ｐゴシック"), 29, 400, 128},
                          {FacesFor("ＭＳ Ｐゴシック"), 85, 400, 128}};
    const char* texts[] = {"1000階", "382階", "地下1階", "う～ん、ここでもまぁいいかな。", "ズモラ! ～トルバ ミルネ物語",
                           "その後ミルネは…地下382階食品売り場に転属となった。", "AVAWAY fi", "か\xe3\x82\x9a",
                           "ね ", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 1"};
    for (const Font& font : faces) {
        QFont qfont = ToQFont(font);
        for (const char* text : texts) {
            QStaticText laid(QString::fromUtf8(text));
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), qfont);
            int width = int(std::ceil(laid.size().width()));
            EXPECT_EQ(int(std::ceil(Prepare(font, text).width)), width) << text << " at " << font.pixelSize;
            QImage expected(width + 8, font.pixelSize * 2, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::white);
            QImage drawn = expected;
            {
                QPainter painter(&expected);
                painter.setFont(qfont);
                painter.setPen(QColor(255, 128, 0));
                painter.drawStaticText(QPoint(3, 2), laid);
            }
            {
                QPainter painter(&drawn);
                QtPainterSurface surface(painter);
                surface.DrawString(font, text, 3, 2, Rgb(255, 128, 0));
            }
            EXPECT_TRUE(drawn == expected) << text << " at " << font.pixelSize;
        }
    }
}

// Blended from the glyphs' masks, the text is Qt's own drawing to the bit:
// in each colour, over each ground, at every 64th of a pixel the glyphs
// fall on, at both scales and in both formats a window's pixels come in; a
// clip cuts it as it cuts Qt's.
TEST(LabelTextTest, MaskedAsQtDrawsIt)
{
    const Font faces[] = {{FacesFor("ＭＳ Ｐゴシック"), 16, 700, 128}, {FacesFor("ＭＳ Ｐゴシック"), 29, 400, 128}};
    const char* texts[] = {"1000階", "地下1階", "う～ん、ここでもまぁいいかな。", "AVAWAY fi", "ね "};
    const QRgb grounds[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 100, 40)};
    const Colour pens[] = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 128, 0)};
    for (const Font& font : faces)
        for (const char* text : texts)
            for (int scale : {1, 2})
                for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                    for (std::size_t i = 0; i < std::size(pens); ++i) {
                        SCOPED_TRACE(::testing::Message() << text << " at " << font.pixelSize << ", scale " << scale
                                                          << ", format " << format << ", pen " << i);
                        const int width = int(std::ceil(Prepare(font, text).width)) + 8;
                        QImage expected(width * scale, font.pixelSize * 2 * scale, format);
                        expected.fill(grounds[i]);
                        expected.setDevicePixelRatio(scale);
                        QImage drawn = expected.copy();
                        QRegion clip = QRegion(0, 0, width, font.pixelSize * 2) - QRegion(0, 0, 5, 9);
                        {
                            QPainter painter(&expected);
                            painter.setClipRegion(clip);
                            QtPainterSurface surface(painter);
                            surface.DrawString(font, text, 3, 2, pens[i]);
                        }
                        {
                            std::vector<Rect> parts;
                            for (const QRect& part : clip)
                                parts.push_back({part.x(), part.y(), part.width(), part.height()});
                            QtPixelSurface surface(drawn, parts);
                            surface.DrawString(font, text, 3, 2, pens[i]);
                        }
                        ASSERT_TRUE(drawn == expected);
                    }
    // Here Qt blends by the share of each pixel alone, so the masks stand in
    // for its drawing: the indicator's floors are drawn with no painter.
    const PreparedText& floor = Prepare(faces[0], "1000階");
    ASSERT_TRUE(floor.masks);
    for (int scale : {1, 2})
        for (quint32 index : floor.indexes)
            EXPECT_TRUE(floor.masks->Of(index, 0, 0, scale).exact) << "glyph " << index << " at scale " << scale;
}

}  // namespace
