// Waiting in slices and speaking into the balloon, in simulated time.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "scenes/pacing.h"
#include "ride/ride_state.h"
#include "tests/simulation/simulation.h"
#include "windows/speech_balloon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Toolkit;
using Zumora::Attendant;
using Zumora::Form2;
using Zumora::Form3;
using Zumora::Passenger;
using Zumora::Pause;
using Zumora::Speak;

namespace {

// Checks Pause and Speak on a simulated clock, so waits are measured by counting instead of by
// real time. SetUp starts the simulation before each test and TearDown stops it afterwards. The
// waiting tests compare the simulation's sleeps, event passes and clock before and after a Pause,
// while the balloon tests load Form2 and read its labels after a Speak. The windows and rideState
// are globals that outlive a test, so each test first sets the values it relies on.
class PacingTest : public ::testing::Test {
protected:
    void SetUp() override { Simulation::Start(); }
    void TearDown() override { Simulation::Stop(); }
};

// The table expects seconds times 50, rounded to the nearest slice with ties to even, and no slice
// for zero or negative waits. A wait of 1 must give 50 sleeps, 100 event passes and 1000 on the
// clock.
TEST_F(PacingTest, WaitsInSlicesWithEventsAroundEachSleep)
{
    struct Case {
        float seconds;
        int slices;
    } cases[] = {
        {0.5f, 25}, {1, 50},     {2, 100},
        {0.25f, 12},             // 12.5 goes to the even 12
        {0.75f, 38},             // 37.5 to the even 38
        {0.01f, 0},              // just below half a slice
        {0.02f, 1},              // a floor at full speed
        {0.05f, 3},              // just above two and a half
        {0, 0},     {-0.5f, 0},
    };
    for (const Case& c : cases) {
        // The counters run on from case to case, so only the differences are compared.
        std::int64_t sleeps = Simulation::Sleeps(), passes = Simulation::EventPasses(), now = Simulation::Now();
        Pause(c.seconds);
        EXPECT_EQ(Simulation::Sleeps() - sleeps, c.slices) << c.seconds << " s";
        EXPECT_EQ(Simulation::EventPasses() - passes, 2 * c.slices) << c.seconds << " s";
        EXPECT_EQ(Simulation::Now() - now, 20 * c.slices) << c.seconds << " s";
    }

    std::vector<std::int64_t> passedAt;
    Simulation::WatchEvents([&] { passedAt.push_back(Simulation::Now()); });
    std::int64_t start = Simulation::Now();
    Pause(0.06f);
    for (std::int64_t& at : passedAt)
        at -= start;
    // Three slices make six passes. The pass that ends one slice and the pass that opens the next
    // fall at the same moment, so 20 and 40 appear twice.
    EXPECT_EQ(passedAt, (std::vector<std::int64_t>{0, 20, 20, 40, 40, 60})) << "events, sleep, events";
}

TEST_F(PacingTest, BrakeTimerKeepsTicksWhileASceneWaits)
{
    Load(Zumora::Form1);
    Form3.crankPhase = 0;
    Zumora::rideState.brake = 0;
    Load(Form3);
    Form3.Show();
    Simulation::PressAt(Simulation::Now(), Form3);
    Pause(1);
    // EXPECT_EQ compares floats exactly, so this pins the accumulated single-precision value and
    // not a rounded 0.4.
    EXPECT_EQ(Zumora::rideState.brake, 0.399999917f) << "ten ticks of 0.04";
    EXPECT_EQ(Form3.crankPhase, 2);
    Unload(Form3);
}

TEST_F(PacingTest, SpeakColoursTheLineBySpeaker)
{
    constexpr Colour red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
    struct Case {
        std::string text;
        std::int16_t speaker;
        Colour colour;
    } cases[] = {
        {"いらっしゃいませ！", Attendant, red},
        {"37階を頼む。", Passenger, blue},
        {"どうもありがとう。", 2, blue},
        {"だめじゃん！", -1, blue},
        {"", Attendant, red},  // the opening blanks the line this way
        {"", Passenger, blue},
    };
    Load(Form2);
    for (const Case& c : cases) {
        // No case expects this text or green, so a Speak that left either one unchanged would
        // fail.
        Form2.Label2.SetCaption("前の行");
        Form2.Label2.SetForeColor(Rgb(0, 128, 0));
        Speak(c.text, c.speaker);
        EXPECT_EQ(Form2.Label2.Caption(), c.text) << "speaker " << c.speaker;
        EXPECT_EQ(Form2.Label2.ForeColor(), c.colour) << "speaker " << c.speaker;
    }
}

TEST_F(PacingTest, SpeakTouchesNothingButTheLine)
{
    Load(Form2);
    Form2.Label1.SetCaption("あ");
    for (bool shown : {false, true}) {
        if (shown)
            Form2.Show();
        else
            Form2.Hide();
        std::int64_t passes = Simulation::EventPasses();
        Speak("かしこまりました。", Attendant);
        EXPECT_EQ(Form2.Visible(), shown);
        EXPECT_EQ(Form2.Label2.Caption(), "かしこまりました。");
        EXPECT_EQ(Form2.Label1.Caption(), "あ");
        EXPECT_EQ(Simulation::EventPasses(), passes) << "no events processed";
    }
    Form2.Hide();
}

}  // namespace
