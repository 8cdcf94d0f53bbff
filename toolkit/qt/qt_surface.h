#pragma once

#include "toolkit/backend.h"

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QString>

class QPainter;

namespace Toolkit {

// Text laid out once and drawn many times: the indicator shows each floor's
// text for a slice or more, and shaping it is the dearest part of a repaint.
struct PreparedText {
    QFont font;
    QStaticText text;
};
const PreparedText& Prepare(const Font& font, const std::string& text);

class QtSurface final : public Surface {
public:
    explicit QtSurface(QPainter& painter) : painter(painter) {}

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    QPainter& painter;
};

}  // namespace Toolkit
