#include "toolkit/qt/qt_surface.h"
#include "toolkit/qt/qt_conversions.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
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

void QtSurface::Ellipse(const Rect& rect, bool filled, Colour fill, int outlineWidth, Colour outline)
{
    painter.setPen(outlineWidth > 0 ? QPen(ToQColor(outline), outlineWidth) : QPen(Qt::NoPen));
    painter.setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRect(rect.left, rect.top, rect.width - 1, rect.height - 1));
    painter.setBrush(Qt::NoBrush);
}

void QtSurface::DrawLine(double x1, double y1, double x2, double y2, int width, Colour colour)
{
    painter.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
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
