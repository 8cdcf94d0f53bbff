#pragma once

#include <string>
#include <vector>

namespace Toolkit {

// A face as a surface draws it: the faces to try in order, the first that
// the machine has wins.
struct Font {
    std::vector<std::string> faces;
    int pixelSize = 12;
    int weight = 400;
    int charset = 0;

    bool operator==(const Font& other) const
    {
        return faces == other.faces && pixelSize == other.pixelSize && weight == other.weight &&
               charset == other.charset;
    }
    bool operator!=(const Font& other) const { return !(*this == other); }
};

// The face as asked for, followed by the faces that stand in for it where
// it is not installed.
std::vector<std::string> FacesFor(const std::string& face);

// Points at 96 dots per inch: 4 pixels to 3 points, rounded.
int PixelSizeOfPoints(float points);

}  // namespace Toolkit
