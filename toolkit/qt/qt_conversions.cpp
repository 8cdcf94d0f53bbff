// The core's text, rectangles, colours, fonts and pictures as Qt's.

#include "toolkit/qt/qt_conversions.h"

#include <QStringList>

namespace Toolkit {

// Turns the toolkit's plain values into the Qt ones that its windows and painting take. Each
// function stands alone and keeps no state; the image alone borrows its source's memory.
QString ToQString(const std::string& text)
{
    // The length is passed, so a zero byte does not end the text.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QRegion ToQRegion(const std::vector<Rect>& rects)
{
    QRegion region;
    for (const Rect& rect : rects)
        region += QRect(rect.left, rect.top, rect.width, rect.height);
    return region;
}

QColor ToQColor(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QFont ToQFont(const Font& font)
{
    QStringList families;
    // Qt tries the families in this order.
    for (const std::string& face : font.faces)
        families << ToQString(face);
    QFont result;
    result.setFamilies(families);
    result.setPixelSize(font.pixelSize);
    result.setWeight(QFont::Weight(font.weight));
    return result;
}

QImage ToQImage(const PictureData& picture)
{
    // Rows follow each other without padding, four bytes a pixel.
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels()), picture.width, picture.height,
                  picture.width * 4, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace Toolkit
