// The painter surface's fills, pictures and text, through QPainter.

#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_text.h"

#include <QGlyphRun>
#include <QPainter>

namespace Toolkit {

void QtPainterSurface::FillRect(const Rect& rect, Colour colour)
{
    painter.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), ToQColor(colour));
}

// Only the part inside clip, cut out of the picture: no clip of the painter
// to set and take off again.
void QtPainterSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    QRect shown = QRect(x, y, picture.width, picture.height) & QRect(clip.left, clip.top, clip.width, clip.height);
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), ToQImage(picture), shown.translated(-x, -y));
}

void QtPainterSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    const PreparedText& prepared = Prepare(font, text);
    painter.setPen(ToQColor(colour));
    if (!prepared.text) {
        QGlyphRun glyphs;
        glyphs.setRawFont(prepared.face);
        glyphs.setGlyphIndexes(prepared.indexes);
        glyphs.setPositions(prepared.positions);
        painter.drawGlyphRun(QPointF(x, y), glyphs);
        return;
    }
    painter.setFont(prepared.font);
    painter.drawStaticText(QPoint(x, y), *prepared.text);
}

}  // namespace Toolkit
