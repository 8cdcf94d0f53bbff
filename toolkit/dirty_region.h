#pragma once

// What of a window is to be painted again: rectangles that never overlap.
// No pixel may be in two parts, or a picture over it would be blended twice.

#include "toolkit/types.h"

#include <vector>

namespace Toolkit {

class DirtyRegion {
public:
    // Adds what of rect no part holds yet. The storage is kept from one
    // repaint to the next: a floor's repaint allocates nothing.
    void Add(const Rect& rect);
    const std::vector<Rect>& Parts() const { return parts; }
    bool Empty() const { return parts.empty(); }
    void Clear() { parts.clear(); }

private:
    std::vector<Rect> parts;
    std::vector<Rect> pieces, cut;
};

}  // namespace Toolkit
