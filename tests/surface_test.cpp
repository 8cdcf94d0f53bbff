// The platform's own surface, on a client area's pixels off the screen: what
// fills, ellipses, lines, pictures and text cover, to the pixel, at the scale
// of a normal screen and at twice it. The same cases run on every platform,
// and on Qt for both of its surfaces.

#include "toolkit/backend.h"
#include "toolkit/fonts.h"
#include "toolkit/pixel_buffer.h"

#ifdef SURFACE_THROUGH_PAINTER
#include "toolkit/qt/qt_pixel_buffer.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Toolkit;

constexpr Colour white = Rgb(255, 255, 255);

std::unique_ptr<PixelBuffer> Buffer(int width, int height, int scale)
{
#ifdef SURFACE_THROUGH_PAINTER
    return std::make_unique<QtPixelBuffer>(width, height, scale, QtPixelBuffer::Painting::ThroughPainter);
#else
    return MakePixelBuffer(width, height, scale);
#endif
}

// The letters of the pictures below.
const std::map<char, Colour> colours = {
    {'.', white},
    {'R', Rgb(255, 0, 0)},
    {'B', Rgb(0, 0, 255)},
    {'K', Rgb(0, 0, 0)},
    {'F', Rgb(224, 224, 224)},
    {'G', Rgb(128, 128, 128)},
};

char LetterOf(Colour colour)
{
    for (const auto& [letter, value] : colours)
        if (value == colour)
            return letter;
    return '?';
}

// A white client area of the size, painted at the scale; then `draw` with
// only clip to paint.
std::unique_ptr<PixelBuffer> Paint(int width, int height, int scale, const Rect& clip,
                                   const std::function<void(Surface&)>& draw)
{
    auto buffer = Buffer(width, height, scale);
    buffer->Paint(Rect{0, 0, width, height}, [&](Surface& surface) { surface.FillRect({0, 0, width, height}, white); });
    buffer->Paint(clip, draw);
    return buffer;
}

// The surface keeps a bitmap of each picture as long as the game's pictures
// last; so do these.
const PictureData& Picture(int width, int height, std::vector<std::uint32_t> pixels)
{
    static std::deque<PictureData> kept;
    return kept.emplace_back(PictureData{width, height, std::move(pixels)});
}

struct Case {
    const char* name;
    std::function<void(Surface&)> draw;
    // What the game's pixels show, a letter each; the clip is all of them
    // when empty.
    std::vector<std::string> want;
    Rect clip = {};
};

const Case cases[] = {
    {"a fill covers exactly its rectangle",
     [](Surface& s) { s.FillRect({1, 1, 3, 2}, Rgb(255, 0, 0)); },
     {".....",
      ".RRR.",
      ".RRR.",
      "....."}},
    {"a fill is cut to the part being painted",
     [](Surface& s) { s.FillRect({0, 0, 5, 4}, Rgb(255, 0, 0)); },
     {".....",
      "..RR.",
      "..RR.",
      "....."},
     {2, 1, 2, 2}},
    // The cab's call button.
    {"a circle five across in its outline",
     [](Surface& s) { s.Ellipse({1, 1, 5, 5}, true, Rgb(255, 0, 0), 1, Rgb(0, 0, 255)); },
     {".......",
      "..BBB..",
      ".BRRRB.",
      ".BRRRB.",
      ".BRRRB.",
      "..BBB..",
      "......."}},
    // The brake's knob: its bottom row is as wide as the arm that meets it.
    {"a circle nine across in its outline",
     [](Surface& s) { s.Ellipse({1, 1, 9, 9}, true, Rgb(224, 224, 224), 1, Rgb(0, 0, 0)); },
     {"...........",
      "....KKK....",
      "...KFFFK...",
      "..KFFFFFK..",
      ".KFFFFFFFK.",
      ".KFFFFFFFK.",
      ".KFFFFFFFK.",
      "..KFFFFFK..",
      "...KFFFK...",
      "....KKK....",
      "..........."}},
    // Its curve passes halfway between two pixels at the ends of each side.
    {"an outline alone leaves the inside, a tie going outwards",
     [](Surface& s) { s.Ellipse({1, 1, 6, 6}, false, Rgb(255, 0, 0), 1, Rgb(0, 0, 255)); },
     {"........",
      "..BBBB..",
      ".B....B.",
      ".B....B.",
      ".B....B.",
      ".B....B.",
      "..BBBB..",
      "........"}},
    {"a wide outline goes in from the edge",
     [](Surface& s) { s.Ellipse({1, 1, 8, 8}, true, Rgb(255, 0, 0), 2, Rgb(0, 0, 255)); },
     {"..........",
      "...BBBB...",
      "..BBBBBB..",
      ".BBRRRRBB.",
      ".BBRRRRBB.",
      ".BBRRRRBB.",
      ".BBRRRRBB.",
      "..BBBBBB..",
      "...BBBB...",
      ".........."}},
    {"a flat ellipse reaches the ends of its rectangle",
     [](Surface& s) { s.Ellipse({1, 1, 12, 4}, true, Rgb(255, 0, 0), 0, 0); },
     {"..............",
      "...RRRRRRRR...",
      ".RRRRRRRRRRRR.",
      ".RRRRRRRRRRRR.",
      "...RRRRRRRR...",
      ".............."}},
    {"an ellipse two across fills its rectangle",
     [](Surface& s) { s.Ellipse({1, 1, 2, 4}, true, Rgb(255, 0, 0), 0, 0); },
     {"....",
      ".RR.",
      ".RR.",
      ".RR.",
      ".RR.",
      "...."}},
    {"an ellipse is cut to the part being painted",
     [](Surface& s) { s.Ellipse({1, 1, 5, 5}, true, Rgb(255, 0, 0), 1, Rgb(0, 0, 255)); },
     {".......",
      ".......",
      ".......",
      "...RRB.",
      "...RRB.",
      "...BB..",
      "......."},
     {3, 3, 4, 4}},
    // The brake's crank arms, from the hub to the knob: both ends included.
    {"a line up covers both end pixels",
     [](Surface& s) { s.DrawLine(3, 7, 3, 1, 3, Rgb(128, 128, 128)); },
     {".......",
      "..GGG..",
      "..GGG..",
      "..GGG..",
      "..GGG..",
      "..GGG..",
      "..GGG..",
      "..GGG..",
      "......."}},
    {"a line to the right covers both end pixels",
     [](Surface& s) { s.DrawLine(1, 2, 6, 2, 3, Rgb(128, 128, 128)); },
     {"........",
      ".GGGGGG.",
      ".GGGGGG.",
      ".GGGGGG.",
      "........"}},
    {"an even width's spare pixel goes left",
     [](Surface& s) { s.DrawLine(3, 1, 3, 3, 2, Rgb(128, 128, 128)); },
     {".....",
      "..GG.",
      "..GG.",
      "..GG.",
      "....."}},
    // The cab's Line1 has this slope and width.
    {"a steep line is laid row by row",
     [](Surface& s) { s.DrawLine(5, 1, 1, 9, 2, Rgb(128, 128, 128)); },
     {".......",
      "....GG.",
      "....GG.",
      "...GG..",
      "...GG..",
      "..GG...",
      "..GG...",
      ".GG....",
      ".GG....",
      "GG.....",
      "......."}},
    {"a flat line is laid column by column",
     [](Surface& s) { s.DrawLine(7, 4, 1, 1, 1, Rgb(128, 128, 128)); },
     {".........",
      ".GG......",
      "...GG....",
      ".....GG..",
      ".......G.",
      "........."}},
    {"a line of no length is a dash",
     [](Surface& s) { s.DrawLine(2, 1, 2, 1, 3, Rgb(128, 128, 128)); },
     {".....",
      ".GGG.",
      "....."}},
    {"a line is cut to the part being painted",
     [](Surface& s) { s.DrawLine(1, 1, 5, 1, 1, Rgb(128, 128, 128)); },
     {".......",
      "...GG..",
      "......."},
     {3, 0, 2, 3}},
    {"a picture at its own size, opaque over, transparent leaving",
     [](Surface& s) {
         s.DrawPicture(Picture(3, 2, {0xffff0000, 0x00000000, 0xff0000ff, 0x00000000, 0xff000000, 0x00000000}), 1, 1,
                       {0, 0, 5, 4});
     },
     {".....",
      ".R.B.",
      "..K..",
      "....."}},
    {"a picture is cut to its clip",
     [](Surface& s) { s.DrawPicture(Picture(4, 4, std::vector<std::uint32_t>(16, 0xff0000ff)), 1, 1, {2, 2, 2, 5}); },
     {"......",
      "......",
      "..BB..",
      "..BB..",
      "..BB..",
      "......"}},
    {"a picture is cut to the part being painted",
     [](Surface& s) { s.DrawPicture(Picture(3, 1, {0xffff0000, 0xffff0000, 0xffff0000}), 0, 1, {0, 0, 4, 3}); },
     {"....",
      ".RR.",
      "...."},
     {1, 0, 2, 3}},
};

std::string Row(const PixelBuffer& buffer, int y, int scale, int width)
{
    std::string row;
    for (int x = 0; x < width; ++x)
        row += LetterOf(buffer.At(x * scale, y * scale));
    return row;
}

// At scale 2 each pixel of the game is a block of four alike.
TEST(Surface, CoversItsPixelsAtEachScale)
{
    for (const Case& c : cases) {
        const int width = int(c.want.front().size()), height = int(c.want.size());
        const Rect clip = c.clip.Empty() ? Rect{0, 0, width, height} : c.clip;
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            auto painted = Paint(width, height, scale, clip, c.draw);
            ASSERT_EQ(painted->Width(), width * scale);
            ASSERT_EQ(painted->Height(), height * scale);
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(Row(*painted, y, scale, width), c.want[std::size_t(y)]) << "row " << y;
            for (int y = 0; y < height * scale; ++y)
                for (int x = 0; x < width * scale; ++x)
                    ASSERT_EQ(painted->At(x, y), painted->At(x - x % scale, y - y % scale))
                        << "not a block at " << x << "," << y;
        }
    }
}

// Premultiplied: each channel is the picture's plus what lies beneath times
// (255 - alpha) / 255, rounded to the nearest.
TEST(Surface, HalfTransparentPixelsBlend)
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        pixels.push_back(alpha << 24 | (alpha * 3 / 4) << 16 | (alpha / 3) << 8 | alpha);
    const PictureData& picture = Picture(256, 1, pixels);
    for (Colour beneath : {Rgb(200, 100, 40), Rgb(255, 255, 255), Rgb(1, 127, 254)}) {
        auto painted = Buffer(256, 1, 1);
        painted->Paint({0, 0, 256, 1}, [&](Surface& surface) {
            surface.FillRect({0, 0, 256, 1}, beneath);
            surface.DrawPicture(picture, 0, 0, {0, 0, 256, 1});
        });
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t pixel = pixels[std::size_t(i)], alpha = pixel >> 24;
            auto blend = [&](int shift) {
                double under = double((beneath >> shift) & 0xff) * double(255 - alpha) / 255.0;
                return int(std::lround(double((pixel >> shift) & 0xff) + under));
            };
            const Colour got = painted->At(i, 0);
            ASSERT_EQ(got, Rgb(blend(16), blend(8), blend(0))) << "alpha " << alpha << " over " << std::hex << beneath;
        }
    }
}

// The ink of text drawn at (x, y), as the rectangle it fills, in device pixels.
struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    std::vector<std::string> rows;
};

Ink InkOf(const Font& font, const std::string& text, int x, int y, int scale, const Rect& clip = {0, 0, 80, 40})
{
    auto painted = Paint(80, 40, scale, clip,
                         [&](Surface& surface) { surface.DrawString(font, text, x, y, Rgb(0, 0, 0)); });
    Ink ink;
    for (int py = 0; py < painted->Height(); ++py) {
        std::string row;
        for (int px = 0; px < painted->Width(); ++px) {
            bool inked = painted->At(px, py) != white;
            row += inked ? '#' : '.';
            if (inked) {
                ink.left = std::min(ink.left, px);
                ink.top = std::min(ink.top, py);
                ink.right = std::max(ink.right, px);
                ink.bottom = std::max(ink.bottom, py);
            }
        }
        ink.rows.push_back(row);
    }
    return ink;
}

// Moving the text's top left moves every pixel of its ink as far; none lands
// above or left of it, nor outside the part being painted; at scale 2 the
// letters are twice the size and drawn finer than in blocks.
TEST(Surface, TextHangsFromItsTopLeft)
{
    const Font font{FacesFor("ＭＳ Ｐゴシック"), 16, 700, 128};
    const Ink at = InkOf(font, "HE", 5, 4, 1);
    ASSERT_GE(at.right, 0) << "no ink at all";
    EXPECT_GE(at.left, 5);
    EXPECT_GE(at.top, 4);
    EXPECT_LE(at.top, 4 + 3) << "the letters' tops are near the line's";
    EXPECT_LT(at.bottom, 4 + 16 + 4);

    const Ink moved = InkOf(font, "HE", 8, 6, 1);
    for (int y = 0; y + 2 < 40; ++y)
        EXPECT_EQ(moved.rows[std::size_t(y + 2)].substr(3), at.rows[std::size_t(y)].substr(0, 77)) << "row " << y;

    const Ink cut = InkOf(font, "HE", 5, 4, 1, {0, 0, 80, at.top + 3});
    EXPECT_EQ(cut.bottom, at.top + 2);

    const Ink twice = InkOf(font, "HE", 5, 4, 2);
    EXPECT_GE(twice.left, 10);
    EXPECT_GE(twice.top, 8);
    int height = at.bottom - at.top + 1, doubled = twice.bottom - twice.top + 1;
    EXPECT_NEAR(doubled, 2 * height, 2);
    bool finer = false;
    for (int y = 0; y + 1 < 80 && !finer; y += 2)
        for (int x = 0; x + 1 < 160 && !finer; x += 2) {
            const auto& top = twice.rows[std::size_t(y)];
            const auto& under = twice.rows[std::size_t(y + 1)];
            finer = top[std::size_t(x)] != top[std::size_t(x + 1)] || top[std::size_t(x)] != under[std::size_t(x)] ||
                    top[std::size_t(x)] != under[std::size_t(x + 1)];
        }
    EXPECT_TRUE(finer) << "the text is drawn in blocks of four";
}

}  // namespace
