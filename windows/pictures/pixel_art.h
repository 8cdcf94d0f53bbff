#pragma once

// The pixel-art kit the pictures are drawn with: masks of pixels built from
// shapes, filled from a small palette, every shape with a one-pixel black
// outline, and binary transparency.

#include <QImage>

#include <cstddef>
#include <vector>

namespace Pictures {

constexpr QRgb clear = 0x00000000;
constexpr double pi = 3.14159265358979323846;

constexpr QRgb Opaque(int red, int green, int blue)
{
    return 0xff000000u | (QRgb(red) << 16) | (QRgb(green) << 8) | QRgb(blue);
}

// Every outline's colour.
constexpr QRgb ink = Opaque(0, 0, 0);

struct Point {
    double x;
    double y;
};

// The point at `local` in a frame turned by degrees around the centre.
Point Turn(Point centre, double degrees, Point local);

// A set of pixels. Shapes are given in pixel-corner coordinates: pixel (x, y)
// belongs to a shape when its centre (x + 0.5, y + 0.5) lies inside.
class Mask {
public:
    Mask(int width, int height) : w(width), h(height), bits(std::size_t(width) * height, 0) {}

    int width() const { return w; }
    int height() const { return h; }

    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && bits[index(x, y)]; }
    void set(int x, int y, bool on = true)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            bits[index(x, y)] = on;
    }

    template <class Inside>
    static Mask Where(int width, int height, Inside inside)
    {
        Mask mask(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.set(x, y, inside(x + 0.5, y + 0.5));
        return mask;
    }

    Mask& operator|=(const Mask& other) { return Combine(other, [](bool a, bool b) { return a || b; }); }
    Mask& operator&=(const Mask& other) { return Combine(other, [](bool a, bool b) { return a && b; }); }
    Mask& operator-=(const Mask& other) { return Combine(other, [](bool a, bool b) { return a && !b; }); }

    // Pixels of the mask with a neighbour outside it. Beyond the picture's
    // edge counts as inside, so a shape cut off by the edge stays open there.
    Mask Edge() const;

    Mask Inner() const;

    // Inner pixels whose neighbour dx, dy away lies outside: the side of
    // the shape facing that way, for shading and highlights.
    Mask Rim(int dx, int dy) const;

    Mask Shifted(int dx, int dy) const;

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * w + x; }

    template <class Op>
    Mask& Combine(const Mask& other, Op op)
    {
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = op(bits[i] != 0, other.bits[i] != 0);
        return *this;
    }

    int w;
    int h;
    std::vector<unsigned char> bits;
};

inline Mask operator|(Mask a, const Mask& b) { return a |= b; }
inline Mask operator&(Mask a, const Mask& b) { return a &= b; }
inline Mask operator-(Mask a, const Mask& b) { return a -= b; }

// Builds shapes on one picture's grid.
class Shapes {
public:
    Shapes(int width, int height) : w(width), h(height) {}

    Mask None() const { return Mask(w, h); }

    // Pixels x0..x1, y0..y1, both ends included.
    Mask Box(int x0, int y0, int x1, int y1) const;

    Mask Rows(int y0, int y1) const { return Box(0, y0, w - 1, y1); }
    Mask Columns(int x0, int x1) const { return Box(x0, 0, x1, h - 1); }

    Mask Ellipse(double cx, double cy, double rx, double ry, double degrees = 0) const;

    Mask Polygon(std::vector<Point> corners) const;

    // Everything within radius of the broken line through the points.
    Mask Stroke(std::vector<Point> points, double radius) const;

    // A polygon given in a frame turned by degrees around the centre.
    Mask Turned(Point centre, double degrees, std::vector<Point> corners) const;

private:
    int w;
    int h;
};

class Canvas {
public:
    Canvas(int width, int height, QRgb background = clear)
        : image(width, height, QImage::Format_ARGB32), shapes(width, height)
    {
        image.fill(background);
    }

    const Shapes& Shape() const { return shapes; }
    QImage& Image() { return image; }

    void Fill(const Mask& mask, QRgb colour);

    // A filled shape with its black outline.
    void Draw(const Mask& mask, QRgb colour)
    {
        Fill(mask, colour);
        Fill(mask.Edge(), ink);
    }

    // Shading inside a drawn shape, leaving its outline alone.
    void Shade(const Mask& shape, const Mask& where, QRgb colour) { Fill(shape.Inner() & where, colour); }

    void Dot(int x, int y, QRgb colour)
    {
        if (image.valid(x, y))
            image.setPixel(x, y, colour);
    }

    void Line(int x0, int y0, int x1, int y1, QRgb colour);

private:
    QImage image;
    Shapes shapes;
};

// Wherever a figure meets the transparent background its edge is black, even
// where shading or details ran up to it.
QImage Outlined(QImage image);

// Nearest neighbour from the pixel centres, so the pixels stay sharp.
QImage Scaled(const QImage& image, int width, int height);

QImage Enlarged(const QImage& image, int factor);

// The picture's opaque pixels over the image, its top left at (left, top).
void Paste(QImage& onto, const QImage& picture, int left, int top);

}  // namespace Pictures
