#include "toolkit/qt/qt_surface.h"
#include "toolkit/qt/qt_conversions.h"

#include <QPainter>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <deque>

namespace Toolkit {

namespace {

// The features a shaper applies to horizontal text of its own accord that
// could put other glyphs or other places than the character map and the
// advances give. Besides these a face may have only features that are asked
// for (vertical forms, widths, variants) and ccmp, which composes letters
// with combining marks, and Plain text has none.
bool FaceIsPlain(const QRawFont& face)
{
    if (!face.isValid() || !face.fontTable("GPOS").isEmpty() || !face.fontTable("kern").isEmpty() ||
        !face.fontTable("morx").isEmpty())
        return false;
    QByteArray table = face.fontTable("GSUB");
    if (table.isEmpty())
        return true;
    static const QList<QByteArray> asked = {"ccmp", "vert", "vrt2", "vkna", "vrtr", "jp78", "jp83", "jp90", "jp04",
                                            "hwid", "fwid", "pwid", "qwid", "twid", "hkna", "ruby", "trad", "smpl",
                                            "expt", "nlck", "aalt", "salt", "zero", "sups", "subs"};
    auto* bytes = reinterpret_cast<const uchar*>(table.constData());
    qsizetype size = table.size();
    if (size < 10)
        return false;
    qsizetype list = qFromBigEndian<quint16>(bytes + 6);
    if (list + 2 > size)
        return false;
    int count = qFromBigEndian<quint16>(bytes + list);
    if (list + 2 + 6 * qsizetype(count) > size)
        return false;
    for (int i = 0; i < count; ++i) {
        QByteArray tag(reinterpret_cast<const char*>(bytes + list + 2 + 6 * i), 4);
        if (!asked.contains(tag))
            return false;
    }
    return true;
}

// One line of left-to-right letters, digits, punctuation and inner spaces,
// each in the face: no marks, controls, surrogates or right-to-left letters,
// which the shaper would reorder, combine or set apart.
bool Plain(const QString& text, const QRawFont& face)
{
    if (text.isEmpty() || text.back().isSpace())
        return false;
    for (QChar letter : text) {
        switch (letter.category()) {
        case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
        case QChar::Separator_Line: case QChar::Separator_Paragraph: case QChar::Other_Control:
        case QChar::Other_Format: case QChar::Other_Surrogate: case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return false;
        default:
            break;
        }
        switch (letter.direction()) {
        case QChar::DirL: case QChar::DirEN: case QChar::DirES: case QChar::DirET: case QChar::DirCS:
        case QChar::DirON:
            break;
        case QChar::DirWS:
            if (letter != QLatin1Char(' '))
                return false;
            break;
        default:
            return false;
        }
        if (!face.supportsCharacter(letter))
            return false;
    }
    return true;
}

PreparedText Laid(const QFont& font, const QRawFont& face, const QString& text)
{
    PreparedText prepared{font, face, QGlyphRun(), QStaticText(), 0};
    if (!face.isValid() || !Plain(text, face)) {
        prepared.text.setText(text);
        prepared.text.setTextFormat(Qt::PlainText);
        prepared.text.prepare(QTransform(), font);
        prepared.width = prepared.text.size().width();
        return prepared;
    }
    QList<quint32> indexes = face.glyphIndexesForString(text);
    QList<QPointF> advances = face.advancesForGlyphIndexes(indexes);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, face.ascent()));
        x += advance.x();
    }
    prepared.glyphs.setRawFont(face);
    prepared.glyphs.setGlyphIndexes(indexes);
    prepared.glyphs.setPositions(positions);
    prepared.width = x;
    return prepared;
}

}  // namespace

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
    QFont qfont = sameFont != recent.end() ? sameFont->prepared.font : ToQFont(font);
    QRawFont face;
    if (sameFont != recent.end()) {
        face = sameFont->prepared.face;
    } else {
        face = QRawFont::fromFont(qfont);
        if (!FaceIsPlain(face))
            face = QRawFont();
    }
    recent.push_front({font, text, Laid(qfont, face, ToQString(text))});
    return recent.front().prepared;
}

void QtSurface::FillRect(const Rect& rect, Colour colour)
{
    painter.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), ToQColor(colour));
}

// Only the part inside clip, cut out of the picture: no clip of the painter
// to set and take off again.
void QtSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    QRect shown = QRect(x, y, picture.width, picture.height) & QRect(clip.left, clip.top, clip.width, clip.height);
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), ToQImage(picture), shown.translated(-x, -y));
}

void QtSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    const PreparedText& prepared = Prepare(font, text);
    painter.setPen(ToQColor(colour));
    if (!prepared.glyphs.isEmpty()) {
        painter.drawGlyphRun(QPointF(x, y), prepared.glyphs);
        return;
    }
    painter.setFont(prepared.font);
    painter.drawStaticText(QPoint(x, y), prepared.text);
}

}  // namespace Toolkit
