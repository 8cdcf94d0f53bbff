// The pixel-art kit's masks, shapes, outlines and fills.

#include "windows/pictures/pixel_art.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace Pictures {

namespace {

// Counts the sides crossed by a ray going right from the point; an odd count means inside. A side
// counts only if its ends lie on different sides of y, which skips level sides, so the division
// never meets zero, and counts a shared corner once. With no corners the loop does not run.
bool InPolygon(const std::vector<Point>& corners, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// Projects the point onto the line and clamps t to 0..1, so beyond an end the distance is to that
// end. A segment of no length keeps t at 0 and measures to a.
double SegmentDistance(Point a, Point b, double x, double y)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

}  // namespace

// With y running down, positive degrees turn clockwise on screen. {0, -20} turned by -14 around
// (108, 55) lands near (103.2, 35.6).
Point Turn(Point centre, double degrees, Point local)
{
    const double c = std::cos(degrees * pi / 180);
    const double s = std::sin(degrees * pi / 180);
    return {centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c};
}

// Only the four direct neighbours count, so a pixel touching the outside just at a corner is not
// edge.
Mask Mask::Edge() const
{
    Mask edge(w, h);
    auto inside = [this](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h || at(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            edge.set(x, y, at(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)));
    return edge;
}

Mask Mask::Inner() const
{
    Mask inner = *this;
    inner -= Edge();
    return inner;
}

// Shifting the mask back by (dx, dy) brings each pixel's neighbour onto it. Unlike in Edge, a
// neighbour beyond the picture counts as outside here.
Mask Mask::Rim(int dx, int dy) const
{
    Mask rim = Inner();
    rim -= Shifted(-dx, -dy);
    return rim;
}

Mask Mask::Shifted(int dx, int dy) const
{
    Mask moved(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y))
                moved.set(x + dx, y + dy);
    return moved;
}

Mask Shapes::Box(int x0, int y0, int x1, int y1) const
{
    return Mask::Where(w, h, [=](double x, double y) { return x > x0 && x < x1 + 1 && y > y0 && y < y1 + 1; });
}

// Turns each pixel's offset back into the ellipse's own frame, then scales by the radii to test
// against a unit circle.
Mask Shapes::Ellipse(double cx, double cy, double rx, double ry, double degrees) const
{
    const double c = std::cos(degrees * pi / 180);
    const double s = std::sin(degrees * pi / 180);
    return Mask::Where(w, h, [=](double x, double y) {
        const double u = ((x - cx) * c + (y - cy) * s) / rx;
        const double v = (-(x - cx) * s + (y - cy) * c) / ry;
        return u * u + v * v <= 1;
    });
}

Mask Shapes::Polygon(std::vector<Point> corners) const
{
    return Mask::Where(w, h, [&](double x, double y) { return InPolygon(corners, x, y); });
}

// Measuring by distance rounds the ends and joints. A single point gives a disc, and an empty list
// gives an empty mask.
Mask Shapes::Stroke(std::vector<Point> points, double radius) const
{
    return Mask::Where(w, h, [&](double x, double y) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (SegmentDistance(points[i], points[i + 1], x, y) <= radius)
                return true;
        return points.size() == 1 && std::hypot(x - points[0].x, y - points[0].y) <= radius;
    });
}

Mask Shapes::Turned(Point centre, double degrees, std::vector<Point> corners) const
{
    const double c = std::cos(degrees * pi / 180);
    const double s = std::sin(degrees * pi / 180);
    for (Point& p : corners)
        p = {centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c};
    return Polygon(std::move(corners));
}

// Pixels are replaced, not blended, so the order of calls decides what shows.
void Canvas::Fill(const Mask& mask, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (mask.at(x, y))
                image.setPixel(x, y, colour);
}

// Bresenham's line with both ends included; Dot drops whatever falls off the canvas.
void Canvas::Line(int x0, int y0, int x1, int y1, QRgb colour)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Dot(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        // Saved before either step, so both tests judge the same error and one pass can move
        // diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Working in place is sound because ink is opaque: a repainted pixel never looks clear to the next
// one. The picture's border does not count as clear.
QImage Outlined(QImage image)
{
    auto clearAt = [&](int x, int y) { return image.valid(x, y) && qAlpha(image.pixel(x, y)) == 0; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 &&
                (clearAt(x - 1, y) || clearAt(x + 1, y) || clearAt(x, y - 1) || clearAt(x, y + 1)))
                image.setPixel(x, y, ink);
    return image;
}

QImage Scaled(const QImage& image, int width, int height)
{
    // The doubled terms find the source pixel under each target centre in whole numbers. From 32
    // to 16 wide, x = 0 reads column 1 and x = 15 reads column 31.
    QImage scaled(width, height, image.format());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scaled.setPixel(x, y, image.pixel((2 * x + 1) * image.width() / (2 * width),
                                              (2 * y + 1) * image.height() / (2 * height)));
    return scaled;
}

QImage Enlarged(const QImage& image, int factor)
{
    return Scaled(image, image.width() * factor, image.height() * factor);
}

// Parts hanging over the border are dropped, so left and top may be negative.
void Paste(QImage& onto, const QImage& picture, int left, int top)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0 && onto.valid(left + x, top + y))
                onto.setPixel(left + x, top + y, picture.pixel(x, y));
}

}  // namespace Pictures
