// Ellipses and lines laid in pixels, the same on every platform, and
// painted through a surface's fills.

#include "toolkit/backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Toolkit {

namespace {

// The smallest whole number at or above numerator / denominator, for a
// positive denominator.
int CeilDiv(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    return int(quotient * denominator < numerator ? quotient + 1 : quotient);
}

// The first of the `width` whole positions nearest to numerator / denominator
// (denominator positive), a tie going to the smaller.
int NearestRun(long long numerator, long long denominator, int width)
{
    // The run starts at the first position at or above the middle less width / 2.
    return CeilDiv(2 * numerator - width * denominator, 2 * denominator);
}

// The whole number nearest to value, a tie going to the smaller: outwards
// where it is used.
int NearestDown(double value)
{
    return int(std::ceil(value - 0.5 - 1e-9));
}

}  // namespace

// The filled ellipse as one run per row, symmetric about the middle, then
// painted in runs of one colour.
void Surface::Ellipse(const Rect& rect, bool filled, Colour fill, int outlineWidth, Colour outline)
{
    const int width = rect.width, height = rect.height;
    if (width <= 0 || height <= 0 || (!filled && outlineWidth <= 0))
        return;
    // Per row, the first column covered; width when the row has none.
    std::vector<int> first(std::size_t(height), width);
    if (width <= 2 || height <= 2) {
        std::fill(first.begin(), first.end(), 0);
    } else {
        const double a = (width - 1) / 2.0, b = (height - 1) / 2.0;
        const double diagonal = std::sqrt(a * a + b * b);
        // Where the curve turns 45 degrees, from the middle. A part that
        // crosses no column's (or row's) middle leaves the curve to the other.
        double flatColumns = a * a / diagonal, steepRows = b * b / diagonal;
        const double middleColumn = width % 2 ? 0 : 0.5, middleRow = height % 2 ? 0 : 0.5;
        if (steepRows < middleRow)
            flatColumns = width;
        else if (flatColumns < middleColumn)
            steepRows = height;
        // The outermost of each part, in the top left quarter.
        int lastColumn = width, lastColumnTop = 0, lastRow = height, lastRowFirst = 0;
        for (int column = 0; column < width; ++column) {
            double dx = column - a;
            if (std::abs(dx) > flatColumns)
                continue;
            double reach = b * std::sqrt(std::max(0.0, 1 - dx * dx / (a * a)));
            int top = std::max(0, NearestDown(b - reach));
            for (int row = top; row < height - top; ++row)
                first[std::size_t(row)] = std::min(first[std::size_t(row)], std::min(column, width - 1 - column));
            if (column < lastColumn) {
                lastColumn = column;
                lastColumnTop = top;
            }
        }
        for (int row = 0; row < height; ++row) {
            double dy = row - b;
            if (std::abs(dy) > steepRows)
                continue;
            double reach = a * std::sqrt(std::max(0.0, 1 - dy * dy / (b * b)));
            int from = std::max(0, NearestDown(a - reach));
            first[std::size_t(row)] = std::min(first[std::size_t(row)], from);
            if (row < lastRow) {
                lastRow = row;
                lastRowFirst = from;
            }
        }
        // The parts meet at 45 degrees; a pixel's gap between them is closed.
        if (lastColumn < width && lastRow < height && lastColumn - lastRowFirst >= 2 && lastRow - lastColumnTop >= 2)
            for (int row : {lastRow - 1, height - lastRow})
                first[std::size_t(row)] = std::min(first[std::size_t(row)], lastColumn - 1);
    }
    auto inside = [&](int column, int row) {
        if (row < 0 || row >= height)
            return false;
        int from = first[std::size_t(row)];
        return column >= from && column < width - from;
    };
    // On the outline: a pixel outside within outlineWidth steps.
    const int reach = std::max(outlineWidth, 0);
    auto onOutline = [&](int column, int row) {
        for (int dy = -reach; dy <= reach; ++dy) {
            int across = reach - std::abs(dy);
            for (int dx = -across; dx <= across; ++dx)
                if ((dx != 0 || dy != 0) && !inside(column + dx, row + dy))
                    return true;
        }
        return false;
    };
    for (int row = 0; row < height; ++row) {
        // Runs of one colour along the row.
        int runStart = -1;
        Colour runColour = 0;
        for (int column = 0; column <= width; ++column) {
            bool painted = false;
            Colour colour = 0;
            if (column < width && inside(column, row)) {
                if (reach > 0 && onOutline(column, row)) {
                    painted = true;
                    colour = outline;
                } else if (filled) {
                    painted = true;
                    colour = fill;
                }
            }
            if (runStart >= 0 && (!painted || colour != runColour)) {
                FillRect({rect.left + runStart, rect.top + row, column - runStart, 1}, runColour);
                runStart = -1;
            }
            if (painted && runStart < 0) {
                runStart = column;
                runColour = colour;
            }
        }
    }
}

void Surface::DrawLine(int x1, int y1, int x2, int y2, int width, Colour colour)
{
    if (width <= 0)
        return;
    if (std::abs(y2 - y1) >= std::abs(x2 - x1)) {
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        long long rise = std::max(y2 - y1, 1);
        for (int y = y1; y <= y2; ++y) {
            // The crossing: x1 + (y - y1) * (x2 - x1) / rise.
            int left = NearestRun(x1 * rise + static_cast<long long>(y - y1) * (x2 - x1), rise, width);
            FillRect({left, y, width, 1}, colour);
        }
    } else {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        long long run = x2 - x1;
        for (int x = x1; x <= x2; ++x) {
            int top = NearestRun(y1 * run + static_cast<long long>(x - x1) * (y2 - y1), run, width);
            FillRect({x, top, 1, width}, colour);
        }
    }
}

}  // namespace Toolkit
