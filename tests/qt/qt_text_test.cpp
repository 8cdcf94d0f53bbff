// The Qt surface's text: plain text drawn glyph for glyph against Qt's own
// layout of it.
#include "toolkit/fonts.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_surface.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

#include <cmath>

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
                QtSurface surface(painter);
                surface.DrawString(font, text, 3, 2, Rgb(255, 128, 0));
            }
            EXPECT_TRUE(drawn == expected) << text << " at " << font.pixelSize;
        }
    }
}

}  // namespace
