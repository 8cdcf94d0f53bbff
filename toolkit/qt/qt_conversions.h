#pragma once

// The core's plain types as Qt's.

#include "toolkit/types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <string>
#include <vector>

namespace Toolkit {

QString ToQString(const std::string& text);
// The area the rectangles cover, where they may overlap.
QRegion ToQRegion(const std::vector<Rect>& rects);
QColor ToQColor(Colour colour);
QFont ToQFont(const Font& font);
// Shares the picture's pixels; valid as long as the picture is.
QImage ToQImage(const PictureData& picture);

}  // namespace Toolkit
