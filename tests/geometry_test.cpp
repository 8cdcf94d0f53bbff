// Where windows and controls land: twips to pixels, point sizes to pixels,
// a window's outer size with its frame, its place as the player moves it,
// and its place again once its real frame is known.

#include "tests/platforms.h"
#include "toolkit/fonts.h"
#include "toolkit/geometry.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Toolkit;

// Fifteen twips to a pixel, to the nearest pixel and half a pixel to the
// even one: the ties, and the edges of the game's own controls where they
// fall between two pixels.
TEST(PixelsTest, TwipsRoundToTheNearestPixelAndHalvesToEven)
{
    struct Case {
        float twips;
        int pixels;
    } cases[] = {
        {0, 0},      {7, 0},      {8, 1},       {15, 1},       {7.5f, 0},     {22.5f, 2},
        {37.5f, 2},  {52.5f, 4},  {-7.5f, 0},   {-22.5f, -2},  {-37.5f, -2},  {-120, -8},
        {130, 9},    {385, 26},   {1150, 77},   {1230, 82},    {3080, 205},   {3160, 211},
        {2240, 149}, {245, 16},   {2685, 179},  {3750, 250},   {2700, 180},   {8910, 594},
        {1515, 101}, {1215, 81},  {1200, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToPixels(c.twips), c.pixels) << c.twips << " twips";
}

// Each edge is rounded on its own, so a control is as wide as its rounded
// right edge less its rounded left edge.
TEST(PixelsTest, ControlsOfTheGameLandOnTheirPixels)
{
    struct Case {
        const char* control;
        float left, top, width, height;
        Rect pixels;
    } cases[] = {
        {"cab indicator", 600, 130, 1575, 255, {40, 9, 105, 17}},
        {"portrait", 240, 120, 3000, 2655, {16, 8, 200, 177}},
        {"attendant's slot", 2640, 600, 1050, 2100, {176, 40, 70, 140}},
        {"open door", 195, 555, 50, 2175, {13, 37, 3, 145}},
        {"door one step on", 195, 555, 100, 2175, {13, 37, 7, 145}},
        {"shut door", 195, 555, 2490, 2175, {13, 37, 166, 145}},
        {"call button", 3450, 1150, 80, 80, {230, 77, 5, 5}},
        {"blue dot", 3080, 2160, 80, 80, {205, 144, 6, 5}},
        {"dialogue line", 120, 600, 8775, 495, {8, 40, 585, 33}},
        {"exclamation", -120, 0, 9015, 1455, {-8, 0, 601, 97}},
        {"crank knob, up", 540, 120, 135, 135, {36, 8, 9, 9}},
        {"crank knob, right", 960, 540, 135, 135, {64, 36, 9, 9}},
        {"half-pixel edges", 7.5f, 22.5f, 15, 15, {0, 2, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelRect(c.left, c.top, c.width, c.height), c.pixels) << c.control;
}

// Four pixels to three points, to the nearest pixel and half a pixel to the
// even one, and never less than one.
TEST(PixelsTest, PointSizesRoundToTheNearestPixelAndHalvesToEven)
{
    struct Case {
        float points;
        int pixels;
    } cases[] = {
        {12, 16},     {21.75f, 29}, {63.75f, 85}, {9, 12},     {11.25f, 15}, {10.5f, 14},
        {0.375f, 1},  {1.125f, 2},  {1.875f, 2},  {2.625f, 4}, {3.375f, 4},  {11.625f, 16},
        {0.1f, 1},    {0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelSizeOfPoints(c.points), c.pixels) << c.points << " points";
}

class GeometryTest : public OnEachPlatform {};
class FakeGeometryTest : public OnFakePlatform {
protected:
    ProbeForm cab;
};

// The outer frame is the client area with each side of the frame once, in
// whole pixels; a window without a border is its client area. A place keeps
// a fraction of a twip.
TEST_P(GeometryTest, OuterSizeIsTheClientAreaAndItsFrame)
{
    for (BorderStyle border : {BorderStyle::FixedSingle, BorderStyle::FixedToolWindow, BorderStyle::None}) {
        SCOPED_TRACE(int(border));
        ProbeForm form(border);
        form.Show();
        Margins frame = form.Window()->Frame();
        if (border == BorderStyle::None) {
            EXPECT_EQ(frame.left + frame.top + frame.right + frame.bottom, 0);
        }
        EXPECT_EQ(form.Width(), float((200 + frame.left + frame.right) * twipsPerPixel));
        EXPECT_EQ(form.Height(), float((100 + frame.top + frame.bottom) * twipsPerPixel));
        EXPECT_EQ(std::fmod(form.Width(), 15.0f), 0.0f);
        form.Move(1500.5f, 3000);
        EXPECT_EQ(form.Left(), 1500.5f) << "a fraction of a twip survives";
        EXPECT_EQ(form.Top(), 3000.0f);
        Unload(form);
    }
}

RUN_ON_EACH_PLATFORM(GeometryTest);

// On the fake platform, whose frame is uneven on every side.
TEST_F(FakeGeometryTest, OuterSizeCountsEachSideOfTheFrameOnce)
{
    ProbeForm balloon(BorderStyle::None);
    cab.Show();
    balloon.Show();
    EXPECT_EQ(cab.Width(), float((200 + 2 + 4) * twipsPerPixel));
    EXPECT_EQ(cab.Height(), float((100 + 22 + 3) * twipsPerPixel));
    EXPECT_EQ(balloon.Width(), float(200 * twipsPerPixel));
    EXPECT_EQ(balloon.Height(), float(100 * twipsPerPixel));
}

// A platform may move a window while it is hidden (as it learns about the
// frame): the window goes back to the form's place when it shows, and the
// form keeps its place. A move the platform reports of a shown window is
// the player's, and gives the form its new place.
TEST_F(FakeGeometryTest, OnlyThePlayersMovesOfAShownWindowChangeItsPlace)
{
    Load(cab);
    cab.Move(1507.5f, 3000);
    FakeOf(cab).frameLeft = 0;
    FakeOf(cab).frameTop = 0;
    FakeOf(cab).events.Moved(0, 0);
    EXPECT_EQ(cab.Left(), 1507.5f);
    EXPECT_EQ(cab.Top(), 3000);

    cab.Show();
    EXPECT_EQ(FakeOf(cab).frameLeft, 100) << "100.5 pixels, to the even one";
    EXPECT_EQ(FakeOf(cab).frameTop, 200);
    FakeOf(cab).events.Moved(100, 200);
    EXPECT_EQ(cab.Left(), 1507.5f) << "the place it was given, to the fraction";

    FakeOf(cab).events.Moved(40, 60);
    EXPECT_EQ(cab.Left(), 600);
    EXPECT_EQ(cab.Top(), 900);
}

// A window manager that tells a frame only once the window maps: the window
// is placed again by its Load, and so is every window loaded after it, which
// may have placed itself from its outer size; one the player has moved since
// its load stays, and one loaded before it is not asked.
TEST_F(FakeGeometryTest, AFrameLearnedOnceShownPlacesTheWindowAndThoseAfterItAgain)
{
    ProbeForm before, after(BorderStyle::FixedToolWindow), moved;
    // Bottom on the screen's bottom edge; the others stand right of it, bottoms level.
    cab.onLoad = [&] { cab.Move(0, float(1024 * twipsPerPixel) - cab.Height()); };
    after.onLoad = [&] { after.Move(cab.Left() + cab.Width(), cab.Top() + cab.Height() - after.Height()); };
    moved.onLoad = [&] { moved.Move(cab.Left() + cab.Width(), 0); };
    before.Show();
    Load(cab);
    FakeOf(cab).frame = {};
    cab.onLoad();
    cab.Show();
    Load(after);
    FakeOf(after).frame = {};
    after.onLoad();
    moved.Show();
    FakeOf(moved).frameLeft = 30;
    FakeOf(moved).events.Moved(30, 40);
    EXPECT_EQ(ToPixels(cab.Top()), 1024 - 100);

    FakeOf(cab).frame = {1, 20, 1, 1};
    fake.pending.push_back([&] { FakeOf(cab).events.FrameChanged(); });
    DoEvents();
    EXPECT_EQ(ToPixels(cab.Top()), 1024 - 100 - 21);
    EXPECT_EQ(FakeOf(cab).frameTop, 1024 - 100 - 21);
    EXPECT_EQ(ToPixels(after.Left()), 202) << "right of the cab's real frame";
    EXPECT_EQ(ToPixels(after.Top() + after.Height()), 1024) << "its bottom level with the cab's";
    EXPECT_EQ(FakeOf(moved).frameLeft, 30) << "the player's place";
    EXPECT_EQ(ToPixels(moved.Left()), 30);
    EXPECT_EQ(before.events, std::vector<std::string>{"Load"});

    FakeOf(after).frame = {1, 20, 1, 1};
    fake.pending.push_back([&] { FakeOf(after).events.FrameChanged(); });
    DoEvents();
    EXPECT_EQ(ToPixels(after.Top() + after.Height()), 1024) << "by its own real frame too";
}

}  // namespace
