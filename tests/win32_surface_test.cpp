// The Win32 backend's drawing surface on an off-screen bitmap, as a window's
// paint draws: pictures keep their transparency and their clip, the scale of
// a high-DPI screen makes every pixel of the game a block of device pixels,
// and a small circle comes out as the Linux build draws it; the pictures it
// draws come whole from the program's resources.

#include "toolkit/backend.h"
#include "toolkit/pixel_buffer.h"
#include "toolkit/win32/win32_backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Toolkit;

constexpr Colour white = Rgb(255, 255, 255);

// Paints a white client area of the size in the game's pixels at the scale.
std::unique_ptr<PixelBuffer> Paint(int width, int height, int scale, const std::function<void(Surface&)>& draw)
{
    auto buffer = MakePixelBuffer(width, height, scale);
    buffer->Paint(Rect{0, 0, width, height}, [&](Surface& surface) {
        surface.FillRect(Rect{0, 0, width, height}, white);
        draw(surface);
    });
    return buffer;
}

// The surface keeps a bitmap of each picture for the program's run, as long
// as the game's pictures last; so do these.
const PictureData& Picture(int width, int height, std::vector<std::uint32_t> pixels)
{
    static std::deque<PictureData> kept;
    return kept.emplace_back(PictureData{width, height, std::move(pixels)});
}

TEST(Win32Surface, PicturesKeepTheirTransparency)
{
    // Opaque red, half-covering blue (premultiplied), nothing.
    const PictureData& picture = Picture(3, 1, {0xffff0000, 0x80000080, 0x00000000});
    auto painted = Paint(4, 2, 1, [&](Surface& surface) { surface.DrawPicture(picture, 0, 0, {0, 0, 3, 1}); });
    EXPECT_EQ(painted->At(0, 0), Rgb(255, 0, 0));
    Colour half = painted->At(1, 0);
    EXPECT_NEAR(int(half >> 16), 127, 1);
    EXPECT_NEAR(int((half >> 8) & 0xff), 127, 1);
    EXPECT_EQ(int(half & 0xff), 255);
    EXPECT_EQ(painted->At(2, 0), white);
}

TEST(Win32Surface, PicturesStayInsideTheirClip)
{
    const PictureData& green = Picture(4, 4, std::vector<std::uint32_t>(16, 0xff00ff00));
    auto painted = Paint(6, 6, 1, [&](Surface& surface) { surface.DrawPicture(green, 1, 1, {2, 2, 2, 5}); });
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(painted->At(x, y), x >= 2 && x < 4 && y >= 2 && y < 5 ? Rgb(0, 255, 0) : white) << x << "," << y;
}

// At twice the scale each pixel of a picture is a 2 by 2 block, so nothing
// is blurred, and fills cover exactly their doubled rectangle.
TEST(Win32Surface, TwiceTheScaleDoublesEveryPixel)
{
    const PictureData& picture = Picture(2, 1, {0xffff0000, 0xff0000ff});
    auto painted = Paint(4, 3, 2, [&](Surface& surface) {
        surface.DrawPicture(picture, 1, 1, {0, 0, 4, 3});
        surface.FillRect({0, 0, 1, 1}, Rgb(0, 0, 0));
    });
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            Colour want = white;
            if (x < 2 && y < 2)
                want = Rgb(0, 0, 0);
            else if (y >= 2 && y < 4 && x >= 2 && x < 4)
                want = Rgb(255, 0, 0);
            else if (y >= 2 && y < 4 && x >= 4 && x < 6)
                want = Rgb(0, 0, 255);
            EXPECT_EQ(painted->At(x, y), want) << x << "," << y;
        }
    }
}

// The cab's call button: five pixels across, red inside a blue outline, as
// the Linux build draws it.
TEST(Win32Surface, SmallCircleAsOnLinux)
{
    const std::vector<std::string> want = {
        ".......",
        "..BBB..",
        ".BRRRB.",
        ".BRRRB.",
        ".BRRRB.",
        "..BBB..",
        ".......",
    };
    auto painted = Paint(7, 7, 1, [](Surface& surface) {
        surface.Ellipse({1, 1, 5, 5}, true, Rgb(255, 0, 0), 1, Rgb(0, 0, 255));
    });
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 7; ++x) {
            Colour c = painted->At(x, y);
            row += c == Rgb(255, 0, 0) ? 'R' : c == Rgb(0, 0, 255) ? 'B' : c == white ? '.' : '?';
        }
        EXPECT_EQ(row, want[std::size_t(y)]) << "row " << y;
    }
}

// The brake's crank arms: three pixels wide, from the first end's pixel up to
// the second's, as the Linux build draws them.
TEST(Win32Surface, ThickLinesCoverTheirPixels)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        Rect covered;
    };
    const Case cases[] = {
        {"up", 5, 12, 5, 2, {4, 2, 3, 10}},
        {"right", 2, 5, 12, 5, {2, 4, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto painted = Paint(14, 14, 1, [&](Surface& surface) {
            surface.DrawLine(c.x1, c.y1, c.x2, c.y2, 3, Rgb(128, 128, 128));
        });
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                bool inside = x >= c.covered.left && x < c.covered.Right() && y >= c.covered.top &&
                              y < c.covered.Bottom();
                EXPECT_EQ(painted->At(x, y), inside ? Rgb(128, 128, 128) : white) << x << "," << y;
            }
    }
}

// The raw pixels built into the program, by the names the game loads; the
// first pixel and the middle one tell a picture loaded whole from one cut
// short or shifted.
TEST(Win32Backend, PicturesComeWholeFromTheResources)
{
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t first, middle;
    };
    const Case cases[] = {
        {"cab_background", 250, 180, 0xffffea99, 0xff3fffdf},
        {"portrait", 200, 177, 0, 0xffffe6d2},
        {"back_standing", 70, 140, 0, 0xffff00aa},
        {"icon", 32, 32, 0, 0xff000000},
    };
    Win32Backend backend;
    for (const Case& c : cases) {
        std::shared_ptr<const PictureData> picture = backend.LoadPicture(c.name);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        ASSERT_EQ(picture->pixels.size(), std::size_t(c.width) * std::size_t(c.height)) << c.name;
        EXPECT_EQ(picture->pixels.front(), c.first) << c.name;
        EXPECT_EQ(picture->pixels[std::size_t(c.width) * std::size_t(c.height / 2) + std::size_t(c.width / 2)], c.middle)
            << c.name;
    }
    EXPECT_FALSE(backend.LoadPicture("no_such_picture"));
}

}  // namespace
