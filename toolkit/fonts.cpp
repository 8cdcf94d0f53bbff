// The faces that stand in for a label's face, and its size in pixels.

#include "toolkit/fonts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Toolkit {

namespace {

// The labels' face is a Windows one. IPA P Gothic has its proportional
// letters on Linux; on Windows installs without it, these Japanese faces do.
const std::map<std::string, std::vector<std::string>> substitutes = {
    {"ＭＳ Ｐゴシック",
     {"MS PGothic", "IPAPGothic", "Meiryo", "Yu Gothic UI", "MS UI Gothic", "Noto Sans CJK JP"}},
};

}  // namespace

std::vector<std::string> FacesFor(const std::string& face)
{
    std::vector<std::string> faces{face};
    auto found = substitutes.find(face);
    if (found != substitutes.end())
        faces.insert(faces.end(), found->second.begin(), found->second.end());
    return faces;
}

int PixelSizeOfPoints(float points)
{
    return std::max(1, int(std::nearbyint(double(points) * 4.0 / 3.0)));
}

}  // namespace Toolkit
