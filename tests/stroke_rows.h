#pragma once

// Where a label's text stands in what a window shows: the first and last
// rows of its strokes. A pixel is of a stroke when it lies at least half way
// from the ground to the text's colour, on the channel where they differ
// most, so that the faint edges one rasteriser leaves and another does not
// move no row.

#include "tests/simulation/simulation.h"
#include "toolkit/types.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

struct StrokeRows {
    int top = 1 << 20, bottom = -1;
};

inline bool OfAStroke(Toolkit::Colour pixel, Toolkit::Colour ground, Toolkit::Colour ink)
{
    int span = 0, along = 0;
    for (int shift : {16, 8, 0}) {
        int channelSpan = int((ink >> shift) & 0xff) - int((ground >> shift) & 0xff);
        if (std::abs(channelSpan) > std::abs(span)) {
            span = channelSpan;
            along = int((pixel >> shift) & 0xff) - int((ground >> shift) & 0xff);
        }
    }
    return span != 0 && 2 * along * (span > 0 ? 1 : -1) >= std::abs(span);
}

// Over the pixels of `area` in the shot, against the ground each would show
// without the text.
inline StrokeRows StrokeRowsIn(const Toolkit::Simulation::Snapshot& shot, const Toolkit::Rect& area,
                               const std::function<Toolkit::Colour(int, int)>& ground, Toolkit::Colour ink)
{
    StrokeRows rows;
    for (int y = std::max(0, area.top); y < std::min(shot.height, area.Bottom()); ++y)
        for (int x = std::max(0, area.left); x < std::min(shot.width, area.Right()); ++x)
            if (OfAStroke(shot.At(x, y), ground(x, y), ink)) {
                rows.top = std::min(rows.top, y);
                rows.bottom = std::max(rows.bottom, y);
            }
    return rows;
}
