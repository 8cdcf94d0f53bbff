// The brake window as the player works it: held ticks of its timer turn the
// crank and build up the brake, with the cap at 40 on bracing ticks; its place
// beside the cab; and how its unloads and closing end holding or the program.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "scenes/pacing.h"
#include "ride/ride_state.h"
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Toolkit;
using Zumora::Form1;
using Zumora::Form3;
using Zumora::rideState;

namespace {

constexpr Colour backColour = Rgb(255, 224, 192);
constexpr Colour armColour = Rgb(128, 128, 128);
constexpr Colour knobColour = Rgb(224, 224, 224);

// In pixels of the client area: the middle of each arm and of each knob, clear
// of the hub that all arms share.
constexpr int armMiddle[4][2] = {{40, 28}, {52, 40}, {40, 52}, {28, 40}};
constexpr int knobCentre[4][2] = {{40, 12}, {68, 40}, {40, 68}, {12, 40}};

class BrakeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { EndRun(); }

    // Program start as far as the brake is concerned, the window shown.
    static void Restart()
    {
        StartFreshRun(0);
        Load(Form1);  // the back views live in the cab window
        Load(Form3);
        Form3.Show();
        DoEvents();
    }

    // The timer ticks every 100 ms from the load: five wait slices per tick.
    static void WaitTicks(int ticks)
    {
        for (int i = 0; i < 5 * ticks; ++i)
            Slice();
    }

    static Picture Slot() { return Form1.Image2(0).CurrentPicture(); }
    static Picture Standing() { return Form1.Image2(1).CurrentPicture(); }
    static Picture Bracing() { return Form1.Image2(2).CurrentPicture(); }
    static Picture Pressing() { return Form1.Image2(3).CurrentPicture(); }

    // Only the arm and knob of `index` are shown, by their flags and on screen
    // once the next event processing has painted what the last tick changed.
    static void ExpectOnlyCrank(int index)
    {
        DoEvents();
        Simulation::Snapshot shot = Simulation::Render(Form3);
        ASSERT_EQ(shot.width, 81);
        ASSERT_EQ(shot.height, 80);
        for (int i = 0; i < 4; ++i) {
            bool shown = i == index;
            EXPECT_EQ(Form3.Line1(i).Visible(), shown) << "arm " << i;
            EXPECT_EQ(Form3.Shape1(i).Visible(), shown) << "knob " << i;
            EXPECT_EQ(shot.At(armMiddle[i][0], armMiddle[i][1]), shown ? armColour : backColour) << "arm " << i;
            EXPECT_EQ(shot.At(knobCentre[i][0], knobCentre[i][1]), shown ? knobColour : backColour) << "knob " << i;
        }
    }
};

TEST_F(BrakeWindowTest, TicksWhileNotHeldChangeNothing)
{
    struct Case {
        const char* what;
        bool hidden;
    } cases[] = {
        {"shown, untouched", false},
        {"loaded hidden, as in the opening, pressed in vain", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form3.crankPhase = 2;
        rideState.brake = 0.5f;
        Form1.Image2(0).SetPicture(Pressing());
        if (c.hidden) {
            Form3.Hide();
            Simulation::PressAt(Simulation::Now(), Form3);
        }
        WaitTicks(3);
        EXPECT_EQ(Form3.brakeHeld, 0);
        EXPECT_EQ(Form3.crankPhase, 2);
        EXPECT_EQ(rideState.brake, 0.5f);
        EXPECT_EQ(Slot(), Pressing());
        ExpectOnlyCrank(0);
        Form3.Show();
    }
}

TEST_F(BrakeWindowTest, FirstHeldTicksTurnTheCrankClockwise)
{
    ExpectOnlyCrank(0);
    struct Case {
        int phase;
        Picture slot;
        float brake;
    } cases[] = {
        {1, Standing(), 0.0399999991f},  // right, standing
        {2, Bracing(), 0.0799999982f},   // down, bracing
        {3, Standing(), 0.11999999f},
        {0, Standing(), 0.160000011f},   // up again: a full turn in 0.4 s
    };
    Simulation::PressAt(0, Form3);
    for (const Case& c : cases) {
        WaitTicks(1);
        SCOPED_TRACE(c.phase);
        EXPECT_EQ(Form3.crankPhase, c.phase);
        ExpectOnlyCrank(c.phase);
        EXPECT_EQ(Slot(), c.slot);
        EXPECT_EQ(rideState.brake, c.brake);
    }
}

// Each tick adds 0.01 four times, rounded to single precision at each step;
// once above 40, every bracing tick cuts it back before each step.
TEST_F(BrakeWindowTest, HeldWithoutABreakFromZero)
{
    Simulation::PressAt(0, Form3);
    std::vector<float> afterTick{0};
    for (int tick = 1; tick <= 1200; ++tick) {
        WaitTicks(1);
        afterTick.push_back(rideState.brake);
    }
    struct Exact {
        int tick;
        float brake;
    } exact[] = {
        {24, 0.959999382f},
        {25, 0.999999344f},  // just below 1: not yet slowing the cab
        {26, 1.03999937f},
        {250, 10.0001335f},
    };
    for (const Exact& e : exact)
        EXPECT_EQ(afterTick[std::size_t(e.tick)], e.brake) << "after tick " << e.tick;

    const double sequence[] = {39.9993, 40.0393, 40.0100, 40.0500, 40.0900, 40.1300, 40.0100};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(afterTick[std::size_t(1000 + i)], sequence[i], 5e-5) << "after tick " << 1000 + i;
    EXPECT_EQ(afterTick[1010], afterTick[1006]) << "the cycle repeats every four ticks";

    float highest = 0;
    for (float brake : afterTick)
        highest = std::max(highest, brake);
    EXPECT_LE(highest, 40.13f);
    EXPECT_GT(highest, 40.12f);
}

TEST_F(BrakeWindowTest, CapActsOnlyOnBracingTicksAboveForty)
{
    struct Case {
        float brake;
        std::int16_t phaseBefore;
        float after;
    } cases[] = {
        {40, 1, 40.0099983f},  // 40 is not above 40: one step, then back to 40 before each later one
        {40, 0, 40.0399933f},
        {40, 2, 40.0399933f},
        {40, 3, 40.0399933f},
        {45, 1, 40.0099983f},
        {45, 0, 45.0399933f},
        {45, 2, 45.0399933f},
        {45, 3, 45.0399933f},
    };
    Simulation::PressAt(0, Form3);
    for (const Case& c : cases) {
        rideState.brake = c.brake;
        Form3.crankPhase = c.phaseBefore;
        WaitTicks(1);
        EXPECT_EQ(rideState.brake, c.after) << c.brake << " before a tick from phase " << c.phaseBefore;
    }
}

TEST_F(BrakeWindowTest, AnyButtonBrakes)
{
    for (int button : {1, 2, 4}) {
        rideState.brake = 0;
        Simulation::PressAt(Simulation::Now(), Form3, button);
        WaitTicks(1);
        EXPECT_EQ(rideState.brake, 0.0399999991f) << "button " << button;
        Simulation::ReleaseAt(Simulation::Now(), Form3, button);
        WaitTicks(1);
        EXPECT_EQ(rideState.brake, 0.0399999991f) << "released button " << button;
    }
}

TEST_F(BrakeWindowTest, ReleasingEitherOfTwoButtonsEndsHoldingAndShowsHerStanding)
{
    for (int released : {1, 2}) {
        Restart();
        Simulation::PressAt(0, Form3, 1);
        Simulation::PressAt(10, Form3, 2);
        Simulation::ReleaseAt(250, Form3, released);  // after a bracing tick
        WaitTicks(4);
        SCOPED_TRACE(released);
        EXPECT_EQ(Form3.brakeHeld, 0);
        EXPECT_EQ(Form3.crankPhase, 2);
        EXPECT_EQ(rideState.brake, 0.0799999982f) << "two held ticks only";
        EXPECT_EQ(Slot(), Standing());
    }
}

TEST_F(BrakeWindowTest, ProgramsOwnUnloadWhileHeldEndsHoldingAndTheGameGoesOn)
{
    bool after = false;
    int status = Simulation::RunScene([&] {
        Simulation::PressAt(0, Form3);
        WaitTicks(2);
        Unload(Form3);
        EXPECT_EQ(Form3.brakeHeld, 0);
        WaitTicks(2);
        // The next round loads and shows it again; it must not brake by itself.
        Load(Form3);
        Form3.Show();
        WaitTicks(3);
        after = true;
    });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(after);
    EXPECT_TRUE(Form1.Loaded());
    EXPECT_EQ(rideState.brake, 0.0799999982f);
    EXPECT_EQ(Form3.crankPhase, 2);
}

TEST_F(BrakeWindowTest, UsersCloseEndsTheProgramHeldOrNot)
{
    for (bool held : {false, true}) {
        Restart();
        bool after = false;
        int status = Simulation::RunScene([&] {
            if (held)
                Simulation::PressAt(0, Form3);
            Simulation::CloseAt(250, Form3);
            Zumora::Pause(2);
            after = true;
        });
        SCOPED_TRACE(held ? "held" : "not held");
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(after) << "the wait never returns";
        EXPECT_FALSE(Form3.Loaded());
        EXPECT_FALSE(Form1.Loaded()) << "every window goes";
        EXPECT_EQ(Form3.brakeHeld, 0);
        EXPECT_EQ(rideState.brake, held ? 0.0799999982f : 0.0f);
    }
}

TEST_F(BrakeWindowTest, CrankPhaseSurvivesAReloadWhileArmZeroShowsAgain)
{
    Simulation::PressAt(0, Form3);
    WaitTicks(1);
    ASSERT_EQ(Form3.crankPhase, 1);
    Unload(Form3);
    Load(Form3);
    Form3.Show();
    DoEvents();
    EXPECT_EQ(Form3.crankPhase, 1);
    ExpectOnlyCrank(0);
    Simulation::PressAt(Simulation::Now(), Form3);
    WaitTicks(1);
    EXPECT_EQ(Form3.crankPhase, 2) << "the first tick of the next round goes on from the last phase";
    ExpectOnlyCrank(2);
}

// Each knob, alone, fills exactly its 9 by 9 pixels (135 twips); each arm,
// alone, is 3 pixels across, centred on the hub's column or row.
TEST_F(BrakeWindowTest, CrankPartsLandOnTheirPixels)
{
    const Rect knobs[4] = {{36, 8, 9, 9}, {64, 36, 9, 9}, {36, 64, 9, 9}, {8, 36, 9, 9}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "crank position " << i);
        for (int j = 0; j < 4; ++j) {
            Form3.Line1(j).SetVisible(false);
            Form3.Shape1(j).SetVisible(j == i);
        }
        DoEvents();
        Simulation::Snapshot shot = Simulation::Render(Form3);
        ASSERT_EQ(shot.width, 81);
        int left = shot.width, top = shot.height, right = -1, bottom = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (shot.At(x, y) != backColour) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ((Rect{left, top, right - left + 1, bottom - top + 1}), knobs[i]) << "the knob alone";

        Form3.Shape1(i).SetVisible(false);
        Form3.Line1(i).SetVisible(true);
        DoEvents();
        shot = Simulation::Render(Form3);
        bool upright = i % 2 == 0;
        auto at = [&](int across) {
            return upright ? shot.At(across, armMiddle[i][1]) : shot.At(armMiddle[i][0], across);
        };
        for (int across = 37; across <= 43; ++across)
            EXPECT_EQ(at(across), across >= 39 && across <= 41 ? armColour : backColour)
                << "across the arm at " << across;
    }
}

TEST_F(BrakeWindowTest, TitledAndBesideTheCabWithBottomEdgesLevel)
{
    ASSERT_GT(Form3.Height(), Form3.ScaleHeight()) << "the outer height counts the caption bar";
    EXPECT_EQ(Form3.Caption(), "ブレーキ");
    struct Case {
        float cabLeft, cabTop;
    } cases[] = {{7245, 5340}, {0, 0}, {-600, 9000}, {1500.5f, 2000.5f}};
    for (const Case& c : cases) {
        Form1.Move(c.cabLeft, c.cabTop);
        Unload(Form3);
        Load(Form3);
        SCOPED_TRACE(testing::Message() << "cab at " << c.cabLeft << "," << c.cabTop);
        EXPECT_EQ(Form3.Left(), Form1.Width() + c.cabLeft + 100);
        EXPECT_EQ(Form3.Top() + Form3.Height(), c.cabTop + Form1.Height());

        float left = Form3.Left(), top = Form3.Top();
        Form1.Move(c.cabLeft + 3000, c.cabTop - 1500);
        Form3.Show();
        DoEvents();
        EXPECT_EQ(Form3.Left(), left) << "not moved during a round";
        EXPECT_EQ(Form3.Top(), top);
    }
}

}  // namespace
