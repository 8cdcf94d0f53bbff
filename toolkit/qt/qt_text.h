#pragma once

// Label text made ready to draw and measure: the labels' faces, with what
// each has shown of every character, and the texts prepared last.

#include "toolkit/types.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStaticText>

#include <optional>
#include <string>

namespace Toolkit {

class GlyphMasks;

// Text laid out once and drawn many times: the indicator shows each floor's
// text for a slice or more, and shaping it is the dearest part of a repaint.
// Text that shaping cannot change (see Plain) goes glyph for glyph from the
// face's character map, a fifth of the work of a full layout; the rest is
// laid out by Qt. Plain text keeps only its glyphs and their places, so a
// new floor's text makes no Qt objects of its own.
struct PreparedText {
    QFont font;
    QRawFont face;  // null where shaping could change what the face shows
    QList<quint32> indexes;  // empty where the text is laid out
    QList<QPointF> positions;
    std::optional<QStaticText> text;  // where it is laid out
    qreal width = 0;
    GlyphMasks* masks = nullptr;  // the face's, where the glyphs are set out
};
const PreparedText& Prepare(const Font& font, const std::string& text);

}  // namespace Toolkit
