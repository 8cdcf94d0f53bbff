#pragma once

// What every backend asks of a label's font: the faces to try, and its
// size in pixels.

#include "toolkit/types.h"

#include <string>
#include <vector>

namespace Toolkit {

// The face as asked for, followed by the faces that stand in for it where
// it is not installed.
std::vector<std::string> FacesFor(const std::string& face);

// Points at 96 dots per inch: 4 pixels to 3 points, rounded to the nearest
// pixel (half a pixel to the even one), and at least one.
int PixelSizeOfPoints(float points);

}  // namespace Toolkit
