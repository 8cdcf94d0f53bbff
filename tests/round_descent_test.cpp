// The fall in simulated time: every change on the screen after the next
// event processing, a paint a floor, the first floor's speed, and the stop
// floor's wait.
#include "tests/round_fixture.h"

namespace {

// Through two braked rounds, after every event processing, each window on
// the screen shows what it holds: nothing the game changed is left unpainted.
TEST_F(RoundTest, EveryChangeIsOnTheScreenAfterTheNextEventProcessing)
{
    Hold();
    Simulation::CheckPaints();
    ASSERT_EQ(Play(2), 0);
    EXPECT_EQ(Simulation::FirstStalePixel(), "");
}

// From the last floor to the arrival's first line: the floor above lasts its
// wait and the stop floor its own, each in whole slices of its speed; then,
// in the very event pass after the stop floor's last slice, the brake window
// is gone and the arrival shows whole, with no wait or pass between.
TEST_F(RoundTest, ArrivalShowsTheMomentTheStopFloorsWaitEnds)
{
    Hold();
    Seen<float> speed;
    std::vector<std::string> passes;
    Simulation::WatchEvents([&] {
        Watch();
        speed.Note(rideState.speed);
        passes.push_back(Form1.Label1.Caption() + ", brake window " + WindowState(Form3) + ", balloon " +
                         WindowState(Form2));
    });
    ASSERT_EQ(Play(1), 0);
    std::string here = std::to_string(rideState.currentFloor) + "階";
    std::string above = std::to_string(rideState.currentFloor + 1) + "階";
    std::int64_t aboveShown = seen.indicator.MomentOf(above), shown = seen.indicator.MomentOf(here);
    ASSERT_GT(aboveShown, FallStart());
    // A floor's wait is 1 / speed seconds, counted in slices as every wait is.
    auto slicesAt = [&](std::int64_t moment) {
        return std::int64_t(std::nearbyint(double(float(1.0 / double(speed.At(moment)))) * 50.0));
    };
    EXPECT_EQ(shown - aboveShown, slicesAt(aboveShown) * 20) << "the floor above lasts its wait";
    std::int64_t wait = slicesAt(shown) * 20;
    ASSERT_GE(wait, 20);

    std::string waiting = here + ", brake window shown, balloon hidden";
    auto first = std::find(passes.begin(), passes.end(), waiting);
    auto last = std::find_if(first, passes.end(), [&](const std::string& pass) { return pass != waiting; });
    EXPECT_EQ(last - first, wait / 20 * 2) << "two event passes for each slice of the stop floor's wait";
    ASSERT_NE(last, passes.end());
    EXPECT_EQ(*last, here + ", brake window unloaded, balloon shown") << "and the arrival in the next pass";

    std::int64_t end = shown + wait + 1;
    std::string announcement = here + "でございま～す！";
    EXPECT_EQ(seen.indicator.Over(shown, end), (Timeline<std::string>{{0, here}}));
    EXPECT_EQ(seen.brake.Over(shown, end), (Timeline<std::string>{{0, "shown"}, {wait, "unloaded"}}));
    EXPECT_EQ(seen.dialogue.Over(shown, end), (Timeline<Said>{{0, {"", red}}, {wait, {announcement, red}}}));
    EXPECT_EQ(seen.balloon.Over(shown, end), (Timeline<std::string>{{0, "hidden"}, {wait, "shown"}}));
    EXPECT_EQ(seen.doors.Over(shown, end), (Timeline<float>{{0, 2490}, {wait, 2450}}));
    EXPECT_EQ(seen.slot.Over(shown, end), (Timeline<std::string>{{0, "standing"}, {wait, "empty"}}));
    EXPECT_EQ(seen.portrait.Over(shown, end), (Timeline<bool>{{0, false}, {wait, true}}));
    EXPECT_EQ(seen.exclamation.Over(shown, end), (Timeline<std::string>{{0, ""}}));
}

// A floor's repaint is the indicator's old and new text, once, and never
// the whole window: from the first floor of the fall to the crash, the cab
// window is painted once for each of its thousand floors.
TEST_F(RoundTest, FallPaintsTheCabOncePerFloorAndNeverWhole)
{
    std::vector<std::pair<std::int64_t, bool>> paints;  // when, and whether whole
    Simulation::WatchPaints([&](const NativeWindow& window, const std::vector<Rect>& parts) {
        if (&window != Form1.Window() || seen.storyMoments.empty() || Simulation::Now() < FallStart())
            return;
        Rect whole{0, 0, ToPixels(Form1.ScaleWidth()), ToPixels(Form1.ScaleHeight())};
        paints.emplace_back(Simulation::Now(), BoundsOf(parts).Contains(whole));
    });
    ASSERT_EQ(Play(1), 0);
    std::int64_t boom = seen.indicator.MomentOf("地下1階");
    ASSERT_GT(boom, FallStart());
    int inFall = 0, wholeInFall = 0;
    for (auto [at, whole] : paints)
        if (at < boom) {
            ++inFall;
            wholeInFall += whole;
        }
    EXPECT_EQ(inFall, 1000);
    EXPECT_EQ(wholeInFall, 0);
}

TEST_F(RoundTest, FirstStepSeesNoBrakeEvenWithAPressJustBeforeTheBrakeWindow)
{
    onStory = [] {
        std::int64_t fall = Simulation::Now() + openingMs;
        Simulation::PressAt(fall - 10, Form3, 1);
    };
    ASSERT_EQ(Play(1), 0);
    EXPECT_EQ(seen.indicator.MomentOf("998階") - seen.indicator.MomentOf("999階"), 45 * 20)
        << "speed 1.1 on the first floor";
    EXPECT_EQ(rideState.brake, 0) << "a press before the window shows never reaches it";
}

}  // namespace
