// A window's dirty region: each rectangle added is cut into the parts of
// it that no earlier one covers.

#include "toolkit/backend.h"
#include "toolkit/dirty_region.h"

#include <algorithm>

namespace Toolkit {

namespace {

// What of rect lies outside hole, as up to four rectangles: the bands above
// and below it, then the parts left and right of it between them.
void Subtract(const Rect& rect, const Rect& hole, std::vector<Rect>& out)
{
    Rect overlap = rect.Intersected(hole);
    if (overlap.Empty()) {
        out.push_back(rect);
        return;
    }
    if (overlap.top > rect.top)
        out.push_back({rect.left, rect.top, rect.width, overlap.top - rect.top});
    if (overlap.Bottom() < rect.Bottom())
        out.push_back({rect.left, overlap.Bottom(), rect.width, rect.Bottom() - overlap.Bottom()});
    if (overlap.left > rect.left)
        out.push_back({rect.left, overlap.top, overlap.left - rect.left, overlap.height});
    if (overlap.Right() < rect.Right())
        out.push_back({overlap.Right(), overlap.top, rect.Right() - overlap.Right(), overlap.height});
}

}  // namespace

void DirtyRegion::Add(const Rect& rect)
{
    if (rect.Empty())
        return;
    for (const Rect& held : parts)
        if (held.Contains(rect))
            return;
    parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const Rect& held) { return rect.Contains(held); }),
                parts.end());
    pieces.assign(1, rect);
    for (const Rect& held : parts) {
        if (!held.Intersects(rect))
            continue;
        cut.clear();
        for (const Rect& piece : pieces)
            Subtract(piece, held, cut);
        pieces.swap(cut);
    }
    parts.insert(parts.end(), pieces.begin(), pieces.end());
}

Rect BoundsOf(const std::vector<Rect>& parts)
{
    Rect bounds;
    for (const Rect& part : parts)
        bounds = bounds.United(part);
    return bounds;
}

}  // namespace Toolkit
