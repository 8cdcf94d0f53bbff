// Label text made ready for the Qt surfaces: the plain texts set out from
// the face's map and advances, the rest laid out by Qt.

#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_glyph_masks.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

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

// A face of the labels with what it showed of each character so far: the
// indicator's texts share their few characters, and the face's map and
// advances are read through FreeType for every new text otherwise.
struct Face {
    struct Glyph {
        bool plain;  // can stand in plain text (see PlainCharacter)
        quint32 index;
        qreal advance;
    };
    Font font;
    QFont qfont;
    QRawFont raw;  // null where shaping could change what the face shows
    qreal ascent = 0;  // raw's
    std::unordered_map<char16_t, Glyph> glyphs;
    std::unique_ptr<GlyphMasks> masks;  // where raw is

    const Glyph& Of(QChar letter);
};

// A left-to-right letter, digit, punctuation or space in the face: no mark,
// control, surrogate or right-to-left letter, which the shaper would
// reorder, combine or set apart.
bool PlainCharacter(QChar letter, const QRawFont& face)
{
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
    return face.supportsCharacter(letter);
}

const Face::Glyph& Face::Of(QChar letter)
{
    auto found = glyphs.find(letter.unicode());
    if (found != glyphs.end())
        return found->second;
    Glyph glyph{PlainCharacter(letter, raw), 0, 0};
    if (glyph.plain) {
        QList<quint32> indexes = raw.glyphIndexesForString(QString(letter));
        QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        glyph.plain = indexes.size() == 1 && advances.size() == 1;
        if (glyph.plain) {
            glyph.index = indexes.front();
            glyph.advance = advances.front().x();
        }
    }
    return glyphs.emplace(letter.unicode(), glyph).first->second;
}

// The faces of the labels so far: a handful, kept for the run.
Face& FaceOf(const Font& font)
{
    static std::deque<Face> faces;
    for (Face& face : faces)
        if (face.font == font)
            return face;
    Face made{font, ToQFont(font), QRawFont(), 0, {}, nullptr};
    made.raw = QRawFont::fromFont(made.qfont);
    if (!FaceIsPlain(made.raw)) {
        made.raw = QRawFont();
    } else {
        made.ascent = made.raw.ascent();
        made.masks = std::make_unique<GlyphMasks>(made.raw);
    }
    faces.push_back(std::move(made));
    return faces.back();
}

// The character that starts at at in UTF-8 text, with at moved past it;
// false where the bytes there are not one.
bool NextCharacter(const std::string& text, std::size_t& at, char32_t& point)
{
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        point = lead;
        ++at;
        return true;
    }
    std::size_t extra = (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : 0;
    if (!extra || text.size() - at <= extra)
        return false;
    point = lead & (0x3fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            return false;
        point = point << 6 | (next & 0x3fu);
    }
    static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (point < least[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return false;
    at += extra + 1;
    return true;
}

// One line of plain characters with no space at its end goes glyph for
// glyph, straight from the UTF-8: false where Qt must lay the text out.
bool SetOut(Face& face, const std::string& text, PreparedText& prepared)
{
    if (!face.raw.isValid() || text.empty())
        return false;
    qreal x = 0;
    QChar letter;
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        if (!NextCharacter(text, at, point) || point > 0xffff)
            return false;
        letter = QChar(char16_t(point));
        const Face::Glyph& glyph = face.Of(letter);
        if (!glyph.plain)
            return false;
        prepared.indexes.append(glyph.index);
        prepared.positions.append(QPointF(x, face.ascent));
        x += glyph.advance;
    }
    if (letter.isSpace())
        return false;
    prepared.width = x;
    prepared.masks = face.masks.get();
    return true;
}

// Into the storage of a text prepared before, which the lists keep: a new
// floor's text allocates nothing.
void Lay(Face& face, const std::string& text, PreparedText& prepared)
{
    prepared.font = face.qfont;
    prepared.face = face.raw;
    prepared.indexes.clear();
    prepared.positions.clear();
    prepared.text.reset();
    prepared.width = 0;
    prepared.masks = nullptr;
    if (SetOut(face, text, prepared))
        return;
    prepared.indexes.clear();
    prepared.positions.clear();
    prepared.masks = nullptr;
    prepared.text.emplace(ToQString(text));
    prepared.text->setTextFormat(Qt::PlainText);
    prepared.text->prepare(QTransform(), face.qfont);
    prepared.width = prepared.text->size().width();
}

}  // namespace

const PreparedText& Prepare(const Font& font, const std::string& text)
{
    // A few labels, each with its current text and the one before it; a new
    // text takes the place of the oldest. The keys sit apart from the
    // entries, so that a new text reads a few lines of memory, not all 16
    // entries.
    constexpr std::size_t count = 16;
    struct Prepared {
        const Face* face = nullptr;
        std::string text;
        PreparedText prepared;
    };
    static std::array<std::size_t, count> keys{};
    static std::array<Prepared, count> recent;
    static std::size_t oldest = 0;
    Face& face = FaceOf(font);
    std::size_t key = std::hash<std::string>()(text) ^ std::hash<const Face*>()(&face);
    for (std::size_t n = 0; n < count; ++n) {
        Prepared& entry = recent[n];
        if (keys[n] == key && entry.face == &face && entry.text == text)
            return entry.prepared;
    }
    Prepared& entry = recent[oldest];
    keys[oldest] = key;
    oldest = (oldest + 1) % count;
    entry.face = &face;
    entry.text = text;
    Lay(face, text, entry.prepared);
    return entry.prepared;
}

}  // namespace Toolkit
