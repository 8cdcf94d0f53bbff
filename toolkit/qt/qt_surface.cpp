#include "toolkit/qt/qt_surface.h"
#include "toolkit/qt/qt_conversions.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <deque>

namespace Toolkit {

const PreparedText& Prepare(const Font& font, const std::string& text)
{
    struct Prepared {
        Font font;
        std::string text;
        PreparedText prepared;
    };
    // A few labels, each with its current text and the one before it.
    static std::deque<Prepared> recent;
    for (const Prepared& entry : recent)
        if (entry.text == text && entry.font == font)
            return entry.prepared;
    if (recent.size() >= 16)
        recent.pop_back();
    auto sameFont =
        std::find_if(recent.begin(), recent.end(), [&](const Prepared& entry) { return entry.font == font; });
    PreparedText prepared{sameFont != recent.end() ? sameFont->prepared.font : ToQFont(font),
                          QStaticText(ToQString(text))};
    prepared.text.setTextFormat(Qt::PlainText);
    prepared.text.prepare(QTransform(), prepared.font);
    recent.push_front({font, text, prepared});
    return recent.front().prepared;
}

void QtSurface::FillRect(const Rect& rect, Colour colour)
{
    painter.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), ToQColor(colour));
}

void QtSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    painter.save();
    painter.setClipRect(QRect(clip.left, clip.top, clip.width, clip.height), Qt::IntersectClip);
    painter.drawImage(QPoint(x, y), ToQImage(picture));
    painter.restore();
}

void QtSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    const PreparedText& prepared = Prepare(font, text);
    painter.setFont(prepared.font);
    painter.setPen(ToQColor(colour));
    painter.drawStaticText(QPoint(x, y), prepared.text);
}

}  // namespace Toolkit
