// The cab window as the player sees it: its place on the screen, what it shows
// when first created, and which control lies over which.
#include "windows/cab_window.h"
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"
#include "tests/stroke_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

using namespace Toolkit;
using Toolkit::Simulation::Snapshot;
using Zumora::Form1;
using Zumora::HalfDifference;

namespace {

// A picture built into the program.
class Picture {
public:
    // An unknown name gives an empty picture without complaint here. The mistake comes out at the
    // first pixel read.
    explicit Picture(const char* name) : picture(LoadResPicture(name)) {}
    // Premultiplied 0xAARRGGBB.
    std::uint32_t pixel(int x, int y) const
    {
        const PictureData* data = picture.Data();
        // The failure is recorded but does not stop the test. The 0 returned counts as a fully
        // clear pixel, so the caller's loop goes on.
        if (!data || x < 0 || x >= data->width || y < 0 || y >= data->height) {
            ADD_FAILURE() << "no pixel " << x << ", " << y;
            return 0;
        }
        // Pixels lie row by row from the top. The casts come before the multiplication, so the
        // index is worked out in std::size_t and not in int.
        return data->Pixels()[std::size_t(y) * std::size_t(data->width) + std::size_t(x)];
    }

private:
    // Qualified, because inside this class the bare name means the class itself.
    Toolkit::Picture picture;
};

int AlphaOf(std::uint32_t pixel)
{
    // The shift is on an unsigned value, so full alpha comes out as 255 and not as a negative
    // number.
    return int(pixel >> 24);
}

// Of an opaque pixel.
Colour RgbOf(std::uint32_t pixel)
{
    // Only the alpha byte is dropped. The channels are premultiplied, so the result is the true
    // colour only where alpha is 255.
    return Colour(pixel & 0xffffff);
}

// The difference is made whole before it is halved, and the caller takes off the 200 afterwards.
// For 10801.5 the difference 801.5 becomes 802, half is 401, and 201 is left.
TEST(CabPlacement, CentredTwoHundredTwipsLeftOfTheMiddle)
{
    struct Case {
        float screen, window;
        float left;
    } cases[] = {
        {10800, 10000, 200},    // even difference
        {10801, 10000, 200},    // odd: halved toward zero
        {9997, 10000, -201},    // window wider: -3 halves to -1, not -2
        {10800.5f, 10000, 200}, // ties go to the even 800
        {10801.5f, 10000, 201}, // and to the even 802
    };
    for (const Case& c : cases)
        EXPECT_EQ(float(HalfDifference(c.screen, c.window) - 200), c.left) << c.screen << " - " << c.window;
    EXPECT_EQ(HalfDifference(10600, 10000), 300) << "the vertical rule has no offset";
}

// The tests change the shared Form1 and do not put it back. They rely on SetUp starting a new run,
// so none may count on what an earlier one left.
class CabWindowTest : public ::testing::Test {
protected:
    // Every test sees the window as the program first shows it.
    void SetUp() override
    {
        StartFreshRun(0);
        Form1.Show();
        DoEvents();
    }
    void TearDown() override { EndRun(); }

    // Pixels of the window where the picture in the slot is opaque / clear.
    static bool OpaqueInSlot(const Picture& picture, int x, int y)
    {
        // The slot's top left corner is at 2640, 600 twips, which is pixel 176, 40. Taking that
        // off turns a window position into one within the picture. A position outside the picture
        // fails the test through pixel().
        return AlphaOf(picture.pixel(x - 176, y - 40)) == 255;
    }
};

TEST_F(CabWindowTest, FirstShowPlacesTheOuterFrameByTheRule)
{
    // Screen sizes are in twips, 15 to a pixel: 1024 * 15 is 15360 and 768 * 15 is 11520.
    ASSERT_EQ(ScreenWidth(), 15360) << "the tests' desk is 1024x768 on both builds";
    ASSERT_EQ(ScreenHeight(), 11520);
    EXPECT_EQ(Form1.ScaleWidth(), 3750);
    EXPECT_EQ(Form1.ScaleHeight(), 2700);
    // The expected place is worked out from the window's own outer size, because the frame's
    // thickness is the platform's affair and a fixed number would not hold everywhere.
    EXPECT_EQ(Form1.Left(), float(HalfDifference(ScreenWidth(), Form1.Width()) - 200));
    EXPECT_EQ(Form1.Top(), float(HalfDifference(ScreenHeight(), Form1.Height())));
    // The placement checks would still pass if Width() left out the frame, so this is tested
    // separately.
    EXPECT_GT(Form1.Width(), Form1.ScaleWidth()) << "the frame counts";
    EXPECT_EQ(Form1.Caption(), "ズモラ!");
}

TEST_F(CabWindowTest, TitleBarCarriesTheFaceIcon)
{
    const PictureData* icon = Form1.Icon().Data();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    // A named picture is loaded once and shared, so loading it again gives one equal to the icon
    // the window holds.
    EXPECT_EQ(Form1.Icon(), LoadResPicture("icon"));
}

TEST_F(CabWindowTest, AsCreatedDoorsOpenPortraitShownSlotEmpty)
{
    EXPECT_EQ(Form1.Label1.Caption(), "1000階");
    EXPECT_TRUE(Form1.Image1.Visible());
    EXPECT_TRUE(Form1.Image1.CurrentPicture());
    EXPECT_FALSE(Form1.Image2(0).CurrentPicture());
    EXPECT_EQ(Form1.Shape2.Width(), 50);

    Snapshot shot = Simulation::Render(Form1);
    // The size is asserted first because the loops below read the snapshot at fixed positions.
    ASSERT_EQ(shot.width, 250);
    ASSERT_EQ(shot.height, 180);
    Picture background("cab_background");
    Picture portrait("portrait");
    int clearPortraitInDoorway = 0;
    // The open door panel takes columns 13 to 15, so starting at column 20 leaves only the
    // portrait over the background. The portrait's corner is at pixel 16, 8, hence the offsets.
    for (int y = 40; y < 175; ++y)
        for (int x = 20; x < 175; ++x)
            if (AlphaOf(portrait.pixel(x - 16, y - 8)) == 0) {
                ++clearPortraitInDoorway;
                ASSERT_EQ(shot.At(x, y), RgbOf(background.pixel(x, y))) << "open doorway at " << x << "," << y;
            }
    // Without a single clear pixel the loop would have compared nothing and passed.
    EXPECT_GT(clearPortraitInDoorway, 0);
}

TEST_F(CabWindowTest, DrawingOrderWhereControlsOverlap)
{
    Picture portrait("portrait");
    Picture standing("back_standing");
    Picture pressing("back_pressing");

    // Doors shut behind the portrait: the panel shows only where she is clear.
    Form1.Shape2.SetWidth(2490);
    DoEvents();
    Snapshot shot = Simulation::Render(Form1);
    int portraitOverDoor = 0, doorThroughPortrait = 0;
    // Shut, the panel spans columns 13 to 178 from row 37 down. This area lies within its outline,
    // so only the fill colour can show through the portrait.
    for (int y = 40; y < 175; ++y)
        for (int x = 20; x < 175; ++x) {
            std::uint32_t p = portrait.pixel(x - 16, y - 8);
            if (AlphaOf(p) == 255) {
                ++portraitOverDoor;
                ASSERT_EQ(shot.At(x, y), RgbOf(p)) << x << "," << y;
            } else {
                // Anything below full alpha lands here, so a half-clear portrait pixel would blend
                // with the door and fail the comparison.
                ++doorThroughPortrait;
                ASSERT_EQ(shot.At(x, y), Rgb(255, 255, 128)) << x << "," << y;
            }
        }
    EXPECT_GT(portraitOverDoor, 0);
    EXPECT_GT(doorThroughPortrait, 0);

    // Line1 and Shape3 show in the empty slot and vanish behind her.
    Form1.Image1.SetVisible(false);
    Form1.Image2(0).ClearPicture();
    DoEvents();
    shot = Simulation::Render(Form1);
    // These points, the circle and the button all lie within the slot's columns 176 to 245. Seeing
    // them with the slot empty shows that it is the picture that hides them later.
    for (auto [x, y] : {std::pair{215, 128}, std::pair{212, 136}, std::pair{208, 143}})
        EXPECT_EQ(shot.At(x, y), Rgb(128, 128, 128)) << "the line at " << x << "," << y;
    EXPECT_EQ(shot.At(208, 147), Rgb(192, 192, 255)) << "the circle";
    EXPECT_EQ(shot.At(232, 79), Rgb(255, 0, 0)) << "the call button";

    Form1.Image2(0).SetPicture(Form1.Image2(1).CurrentPicture());
    EXPECT_EQ(Form1.Image2(0).CurrentPicture(), Form1.Image2(1).CurrentPicture()) << "copied by reference";
    DoEvents();
    shot = Simulation::Render(Form1);
    for (int y = 126; y <= 150; ++y)
        for (int x = 204; x <= 218; ++x)
            if (OpaqueInSlot(standing, x, y)) {
                ASSERT_EQ(shot.At(x, y), RgbOf(standing.pixel(x - 176, y - 40))) << x << "," << y;
            }

    Form1.Image2(0).SetPicture(Form1.Image2(3).CurrentPicture());
    DoEvents();
    shot = Simulation::Render(Form1);
    // Unlike the loop above, this one does not skip clear pixels. The hand must be opaque over the
    // whole button, columns 230 to 234 and rows 77 to 81, and one pixel beyond to the right and
    // below.
    for (int y = 77; y <= 82; ++y)
        for (int x = 230; x <= 235; ++x)
            ASSERT_EQ(shot.At(x, y), RgbOf(pressing.pixel(x - 176, y - 40))) << "the hand covers the button at " << x
                                                                              << "," << y;
}

// The indicator's text, 12-point bold in orange, centred on its label and
// inside the dark panel of the wall, its strokes on their rows.
TEST_F(CabWindowTest, IndicatorReadsInOrangeInTheWallPanel)
{
    // The portrait's box starts at row 8 and overlaps the indicator, so its ink would be counted
    // as text.
    Form1.Image1.SetVisible(false);
    DoEvents();
    Snapshot shot = Simulation::Render(Form1);
    Picture background("cab_background");
    // The bounds start inside out, so the first text pixel found sets all four. Row 37 is where
    // the door begins, so the scan stops above it.
    int textPixels = 0, orange = 0, left = 250, right = -1, top = 37, bottom = -1;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 250; ++x)
            if (shot.At(x, y) != RgbOf(background.pixel(x, y))) {
                ++textPixels;
                ASSERT_TRUE(x >= 27 && x <= 159 && y >= 8 && y <= 27) << "text outside the panel at " << x << "," << y;
                // Softened edge pixels differ from the background without being pure orange. They
                // count as text but not here.
                orange += shot.At(x, y) == Rgb(255, 128, 0);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(textPixels, 40);
    EXPECT_GT(orange, textPixels / 4) << "the strokes are pure orange";
    EXPECT_GE(bottom - top + 1, 14) << "the type is 16 pixels";
    // The sum of the edges is twice the centre, which avoids halves. The label starts at 40 and is
    // 105 wide, so its middle column is 92 and the sum should be near 184. A tolerance of 4 lets
    // the centre stray by 2 pixels.
    EXPECT_NEAR(left + right, 2 * (40 + 52), 4) << "centred on the label, 40 to 145";
    StrokeRows rows = StrokeRowsIn(
        shot, {0, 0, 250, 37}, [&](int x, int y) { return RgbOf(background.pixel(x, y)); }, Rgb(255, 128, 0));
    // The browser's canvas leaves the bold face's top row under half strength.
#ifdef __EMSCRIPTEN__
    constexpr int firstRow = 10;
#else
    constexpr int firstRow = 9;
#endif
    EXPECT_EQ(rows.top, firstRow) << "the strokes' first row";
    EXPECT_EQ(rows.bottom, 23) << "the strokes' last row";
}

// Where the shapes fall, from their twips by the pixel rules: the door
// panel spans columns 13 to 178 shut and 13 to 15 open, from row 37 down;
// the call button and the blue dot are 5 pixels across. The door and the
// dot have the toolkit's black outline, the button its blue one.
TEST_F(CabWindowTest, ShapesLandOnTheirPixels)
{
    constexpr Colour wall = Rgb(255, 234, 153), doorway = Rgb(63, 255, 223), door = Rgb(255, 255, 128);
    constexpr Colour black = Rgb(0, 0, 0), red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255), dot = Rgb(192, 192, 255);
    struct Pixel {
        const char* what;
        int x, y;
        Colour colour;
    };
    // Positions are taken on both sides of the edges, so a shift of one pixel shows. The button
    // runs from 3450 to 3530 twips, which round to 230 and 235, giving columns 230 to 234. The
    // door's box ends at row 182, below the 180 rows of the window, so row 179 still shows its
    // fill and no bottom outline.
    const Pixel shut[] = {
        {"wall left of the door", 12, 100, wall},   {"door's left outline", 13, 100, black},
        {"door", 14, 100, door},                    {"door's right outline", 178, 100, black},
        {"wall right of the door", 179, 100, wall}, {"wall above the door", 100, 36, wall},
        {"door's top outline", 100, 37, black},     {"door at the bottom edge", 100, 179, door},
        {"outline at the bottom edge", 13, 179, black},
        {"wall left of the button", 229, 79, wall}, {"button's outline", 230, 79, blue},
        {"button", 232, 79, red},                   {"button's outline", 234, 79, blue},
        {"wall right of the button", 235, 79, wall}, {"wall above the button", 232, 76, wall},
        {"button's outline", 232, 77, blue},        {"button's outline", 232, 81, blue},
        {"wall below the button", 232, 82, wall},
        {"wall left of the dot", 204, 146, wall},   {"dot's outline", 205, 146, black},
        {"dot", 207, 146, dot},                     {"dot's outline", 209, 146, black},
        {"wall right of the dot", 210, 146, wall},  {"wall above the dot", 206, 143, wall},
        {"dot's outline", 206, 144, black},         {"dot's outline", 207, 148, black},
        {"wall below the dot", 207, 149, wall},
    };
    // 195 + 50 twips is 245, which rounds to pixel 16. The open panel is thus three columns:
    // outline, one of fill, outline.
    const Pixel open[] = {
        {"door's left outline", 13, 100, black}, {"door", 14, 100, door},
        {"door's right outline", 15, 100, black}, {"doorway", 16, 100, doorway},
    };
    struct Look {
        float doors;
        const Pixel* begin;
        const Pixel* end;
    } looks[] = {{2490, std::begin(shut), std::end(shut)}, {50, std::begin(open), std::end(open)}};

    // The portrait would cover the door. The attendant's slot is still empty as created, so the
    // button and the dot are in view.
    Form1.Image1.SetVisible(false);
    for (const Look& look : looks) {
        Form1.Shape2.SetWidth(look.doors);
        DoEvents();
        Snapshot shot = Simulation::Render(Form1);
        ASSERT_EQ(shot.width, 250);
        // A mismatch here does not stop the loop, so one run reports each misplaced pixel by name.
        for (const Pixel* p = look.begin; p != look.end; ++p)
            EXPECT_EQ(shot.At(p->x, p->y), p->colour)
                << p->what << " at " << p->x << "," << p->y << ", doors " << look.doors << " twips";
    }
}

TEST_F(CabWindowTest, ClosingTheCabWindowEndsTheProgram)
{
    bool after = false;
    int status = Simulation::RunScene([&] {
        Form1.Show();
        // The close is set for later, so it arrives while the loop below is waiting. The loop has
        // to last longer than that delay.
        Simulation::CloseAt(Simulation::Now() + 100, Form1);
        for (int i = 0; i < 50; ++i)
            Slice();
        // Reached only if the scene outlives the close. Ending the program unwinds out of the
        // wait, so the flag must stay false.
        after = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(after);
    EXPECT_FALSE(Form1.Loaded());
}

}  // namespace
