// How a round ends, in simulated time: the crash, an arrival answered by
// its distance, a close that ends the game, and the balloon that refuses one.
#include "tests/round_fixture.h"

namespace {

// Each test scripts a run through `onStory`, which the fixture calls as a story box is answered,
// then lets `Play` run whole rounds and compares what `seen` recorded at event passes with
// timelines counted from a known moment. Scripts and forced draws must be in place before `Play`,
// and `Restart` wipes the script, so a test that plays twice sets it again. A round with no brake
// press ends in the crash; `Hold` makes it end at a floor. The three parameterised suites vary the
// distance to the requested floor, the moment a game window is closed, and the moment the balloon
// is asked to close.
TEST_F(RoundTest, UnbrakedFallCrashesAndTheCabStaysBlack)
{
    std::vector<std::string> indicatorAtSecondStory;
    bool portraitAtSecondStory = true;
    // The fixture records the story moment before calling this, so a size of 2 means the second
    // round's box is up. That is the last look at what the crash left, since the second opening
    // sets the indicator again.
    onStory = [&] {
        if (seen.storyMoments.size() == 2) {
            indicatorAtSecondStory.push_back(Form1.Label1.Caption());
            portraitAtSecondStory = Form1.Image1.Visible();
        }
    };
    ASSERT_EQ(Play(2), 0);

    std::vector<std::string> fall;
    // 1000階 down to 0階 is 1001 entries and the basement makes 1002. The comparison starts at the
    // first recorded value, so a skipped, repeated or earlier caption fails it.
    for (int floor = 1000; floor >= 0; --floor)
        fall.push_back(std::to_string(floor) + "階");
    fall.push_back("地下1階");
    const std::vector<std::string>& shown = seen.indicator.values;
    ASSERT_GE(shown.size(), fall.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + std::ptrdiff_t(fall.size())), fall);
    EXPECT_EQ(seen.indicator.MomentOf("999階"), FallStart());
    // Time runs in slices of 20 ms: the first floor takes 45 of them, 900 ms, and the whole fall
    // 1165, 23300 ms.
    EXPECT_EQ(seen.indicator.MomentOf("998階") - seen.indicator.MomentOf("999階"), 45 * 20);
    std::int64_t boom = seen.indicator.MomentOf("地下1階");
    EXPECT_EQ(boom - seen.indicator.MomentOf("999階"), 1165 * 20);

    EXPECT_EQ(seen.exclamation.Over(boom, seen.storyMoments.at(1)),
              (Timeline<std::string>{
                  {0, "ドカーン！"}, {2000, "な～んちゃって。"}, {3000, "じつは地下も"}, {4000, "1000階建て。"}, {5000, ""}}));
    EXPECT_EQ(seen.balloon.Over(FallStart(), seen.storyMoments.at(1)),
              (Timeline<std::string>{{0, "hidden"}, {boom - FallStart(), "shown"}}));
    EXPECT_EQ(seen.brake.At(boom), "unloaded");
    EXPECT_EQ(seen.dialogue.Over(FallStart(), seen.storyMoments.at(1)), (Timeline<Said>{{0, {"", red}}}))
        << "the line stays empty through the fall and the crash";
    EXPECT_EQ(seen.slot.Over(FallStart(), seen.storyMoments.at(1)), (Timeline<std::string>{{0, "standing"}}));
    EXPECT_EQ(seen.doors.At(boom), 2490) << "the doors stay shut";

    std::vector<std::string> round = {StoryBox("unloaded")};
    for (const std::string& box : Tail("その後ミルネは…地下382階食品売り場に転属となった。"))
        round.push_back(box);
    // Two rounds leave more boxes than are compared; this guards the range of three taken next.
    ASSERT_GE(seen.boxes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.boxes.begin(), seen.boxes.begin() + 3), round);
    EXPECT_EQ(Simulation::MessageBoxes().at(1).at - boom, 6000);
    // Answering the epilogue box takes no simulated time, so END carries the same moment.
    EXPECT_EQ(Simulation::MessageBoxes().at(2).at, Simulation::MessageBoxes().at(1).at);

    EXPECT_EQ(indicatorAtSecondStory, std::vector<std::string>{"地下1階"});
    EXPECT_FALSE(portraitAtSecondStory);
    // `Seen` adds an entry only on a change, so two values over two rounds mean the second round
    // never showed the portrait.
    EXPECT_EQ(seen.portrait.values, (std::vector<bool>{true, false})) << "the portrait is not seen again after a crash";
    EXPECT_FALSE(Form1.BackgroundPicture());
    EXPECT_EQ(Form1.BackColor(), Rgb(0, 0, 0));
    EXPECT_EQ(Form1.Shape2.FillColor(), Rgb(0, 0, 0));
}

struct Arrival {
    const char* name;
    int targetOffset;  // the requested floor, from where the held player stops
    RideOutcome outcome;
    const char* reply;
    const char* epilogue;
};

// googletest finds this overload by argument type and prints the case's name instead of the
// struct's bytes.
void PrintTo(const Arrival& arrival, std::ostream* out)
{
    *out << arrival.name;
}

const char* const nearReply = "う～ん、ここでもまぁいいかな。";
const char* const nearEpilogue = "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！";
const char* const farReply = "だめじゃん！";
const char* const farEpilogue = "その後ミルネは…受付嬢への転属を命じられた。";

// The rows sit on both sides of the limit: 10 floors away is still Near, 11 is Far, whichever side
// the requested floor is on.
const Arrival arrivals[] = {
    {"OnTheFloor", 0, RideOutcome::Exact, "どうもありがとう。",
     "その後ミルネは…日本一の、いや、宇宙一のエレベーターガールとして名をはせた。"},
    {"FiveAbove", 5, RideOutcome::Near, nearReply, nearEpilogue},
    {"FiveBelow", -5, RideOutcome::Near, nearReply, nearEpilogue},
    {"TenAbove", 10, RideOutcome::Near, nearReply, nearEpilogue},
    {"ElevenBelow", -11, RideOutcome::Far, farReply, farEpilogue},
    {"ElevenAbove", 11, RideOutcome::Far, farReply, farEpilogue},
};

class ArrivalTest : public RoundTest, public ::testing::WithParamInterface<Arrival> {
protected:
    // Where the held player stops, found in a round of its own.
    int StopFloor()
    {
        Hold();
        Simulation::ForceDraws({DrawFor(1)});
        EXPECT_EQ(Play(1), 0);
        int stop = rideState.currentFloor;
        Restart();
        return stop;
    }
};

TEST_P(ArrivalTest, AnswersByDistance)
{
    const Arrival& c = GetParam();
    int stop = StopFloor();
    // Keeps every requested floor within 1 to 600: the lowest stop allowed, 21, less 11 gives 10,
    // and the highest, 579, plus 11 gives 590.
    ASSERT_GT(stop, 20);
    ASSERT_LT(stop, 580);
    // `StopFloor` ended with `Restart`, which cleared the brake script, so it is set again.
    Hold();
    Simulation::ForceDraws({DrawFor(stop + c.targetOffset)});
    ASSERT_EQ(Play(1), 0);
    ASSERT_EQ(rideState.currentFloor, stop) << "the same player stops on the same floor";
    EXPECT_EQ(ClassifyRide(), c.outcome);

    std::string here = std::to_string(stop) + "階";
    EXPECT_EQ(seen.indicator.values.back(), here) << "the stop floor stays on the indicator";
    EXPECT_EQ(seen.indicator.values.at(seen.indicator.values.size() - 2), std::to_string(stop + 1) + "階");

    // Announcement and open doors together, 49 door slices, the reply, 2 s, the epilogue.
    ASSERT_GE(seen.dialogue.moments.size(), 2u);
    // The reply is the last change of the line and the announcement the one before it. The size
    // check above keeps the unsigned subtraction from wrapping.
    std::int64_t announced = seen.dialogue.moments[seen.dialogue.moments.size() - 2];
    // `Over` leaves out its end moment; one more millisecond takes in changes made at the very
    // last one.
    std::int64_t end = Simulation::Now() + 1;
    EXPECT_EQ(seen.dialogue.Over(announced, end),
              (Timeline<Said>{{0, {here + "でございま～す！", red}}, {49 * 20, {c.reply, blue}}}));
    EXPECT_EQ(Simulation::MessageBoxes().at(1).at - announced, 49 * 20 + 2000);
    Timeline<float> opening;
    // 49 widths, one per slice: 2450 at 0 ms, 2400 at 20 ms, down to 50 at 960 ms. The reply
    // follows one slice later, at 980 ms.
    for (int width = 2450; width >= 50; width -= 50)
        opening.push_back({(2450 - width) / 50 * 20, float(width)});
    EXPECT_EQ(seen.doors.Over(announced, end), opening) << "open doors stay a strip";
    EXPECT_EQ(seen.balloon.Over(announced, end), (Timeline<std::string>{{0, "shown"}}));
    EXPECT_EQ(seen.slot.Over(announced, end), (Timeline<std::string>{{0, "empty"}}));
    EXPECT_EQ(seen.portrait.Over(announced, end), (Timeline<bool>{{0, true}}));
    EXPECT_EQ(seen.brake.At(announced), "unloaded");
    EXPECT_EQ(seen.indicator.At(announced), here);

    std::vector<std::string> round = {StoryBox("unloaded")};
    for (const std::string& box : Tail(c.epilogue))
        round.push_back(box);
    EXPECT_EQ(seen.boxes, round);
    EXPECT_EQ(Form3.brakeHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, ArrivalTest, ::testing::ValuesIn(arrivals),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

struct Close {
    const char* name;
    Form* window;
    // Milliseconds from the story box to the close.
    std::int64_t afterStory;
};

void PrintTo(const Close& close, std::ostream* out)
{
    *out << close.name;
}

// The door loop runs from 6000 to 6980 ms, so 6300 falls inside it. The last row closes 1500 ms
// after the crash, while its first exclamation is still up.
const Close closes[] = {
    {"CabInTheFirstWait", &Form1, 500},
    {"CabInTheDoorLoop", &Form1, 6000 + 300},
    {"CabInTheFall", &Form1, openingMs + 3000},
    {"BrakeInTheFall", &Form3, openingMs + 3000},
    {"CabInTheCrashScene", &Form1, openingMs + 1165 * 20 + 1500},
};

class CloseTest : public RoundTest, public ::testing::WithParamInterface<Close> {};

TEST_P(CloseTest, EndsTheGameAtOnce)
{
    std::int64_t closeAt = 0;
    onStory = [&] {
        closeAt = Simulation::Now() + GetParam().afterStory;
        Simulation::CloseAt(closeAt, *GetParam().window);
    };
    // Three rounds are asked for so that a game that outlived the close would show more boxes than
    // the one counted below.
    ASSERT_EQ(Play(3), 0);
    EXPECT_EQ(Simulation::MessageBoxes().size(), 1u) << "no epilogue, no end box, no next round";
    EXPECT_GE(Simulation::Now(), closeAt);
    EXPECT_LT(Simulation::Now(), closeAt + 20) << "ended in the slice of the close";
    // Both windows must be gone, whichever of them was closed.
    EXPECT_FALSE(Form1.Loaded());
    EXPECT_FALSE(Form3.Loaded());
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseTest, ::testing::ValuesIn(closes),
                         [](const ::testing::TestParamInfo<Close>& info) { return std::string(info.param.name); });

// The balloon has no close box: a close asked of it while it speaks is
// refused, and the round plays on to its end as if nothing had been asked.
struct BalloonClose {
    const char* name;
    std::int64_t afterStory;
};

void PrintTo(const BalloonClose& close, std::ostream* out)
{
    *out << close.name;
}

class BalloonCloseTest : public RoundTest, public ::testing::WithParamInterface<BalloonClose> {};

struct BalloonLook {
    bool loaded, visible;
    float left, top;
    std::string exclamation, line;
    // Positions are compared exactly, because a refused close must not move the balloon at all.
    bool operator==(const BalloonLook& other) const
    {
        return loaded == other.loaded && visible == other.visible && left == other.left && top == other.top &&
               exclamation == other.exclamation && line == other.line;
    }
};

BalloonLook LookOfTheBalloon()
{
    return {Form2.Loaded(), Form2.Visible(), Form2.Left(), Form2.Top(), Form2.Label1.Caption(), Form2.Label2.Caption()};
}

TEST_P(BalloonCloseTest, LeavesItInPlaceWithItsLines)
{
    std::int64_t closeAt = 0;
    std::vector<BalloonLook> before, after;
    onStory = [&] {
        closeAt = Simulation::Now() + GetParam().afterStory;
        Simulation::CloseAt(closeAt, Form2);
    };
    // `Watch` is called here as well so that `seen` keeps filling for the checks after the round.
    Simulation::WatchEvents([&] {
        Watch();
        // `closeAt` stays 0 until the story box comes up. Looks stop 200 ms after the close,
        // before the script itself changes the balloon.
        if (closeAt == 0 || Simulation::Now() >= closeAt + 200)
            return;
        (Simulation::Now() < closeAt ? before : after).push_back(LookOfTheBalloon());
    });
    ASSERT_EQ(Play(1), 0);

    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(before.back().visible) << "the close is asked of a balloon on the screen";
    EXPECT_FALSE(before.back().exclamation.empty() && before.back().line.empty()) << "and while it speaks";
    // Finds the first look that differs from the last one before the close, so that the failure
    // can tell what changed.
    auto changed = std::find_if(after.begin(), after.end(), [&](const BalloonLook& look) { return !(look == before.back()); });
    if (changed != after.end())
        ADD_FAILURE() << "after the close: loaded " << changed->loaded << ", shown " << changed->visible << " at "
                      << changed->left << "," << changed->top << " saying \"" << changed->exclamation << "\" \""
                      << changed->line << "\"";

    EXPECT_EQ(seen.brake.MomentOf("shown"), FallStart());
    // Shown for the opening, hidden for the fall, shown for the crash. The END box finds it hidden
    // again, but only event passes add entries here.
    EXPECT_EQ(seen.balloon.values, (std::vector<std::string>{"shown", "hidden", "shown"}));
    EXPECT_EQ(seen.dialogue.values.size(), 5u);
    // `MomentOf` gives -1 for a value never seen; this is the last exclamation before the crash
    // scene clears it.
    EXPECT_NE(seen.exclamation.MomentOf("1000階建て。"), -1) << "the crash scene plays whole";
    ASSERT_FALSE(seen.boxes.empty());
    EXPECT_EQ(std::vector<std::string>(seen.boxes.begin() + 1, seen.boxes.end()),
              Tail("その後ミルネは…地下382階食品売り場に転属となった。"));
}

// Each moment leaves the 200 ms of looks free of scripted changes. The aside, for instance, is up
// from 7980 to 8480 ms; the close comes at 8230 and the looks end by 8430.
INSTANTIATE_TEST_SUITE_P(Moments, BalloonCloseTest,
                         ::testing::Values(BalloonClose{"RequestLine", 3000 + 1000},
                                           BalloonClose{"Aside", 6000 + 49 * 20 + 1000 + 250},
                                           BalloonClose{"CrashScene", openingMs + 1165 * 20 + 1000}),
                         [](const ::testing::TestParamInfo<BalloonClose>& info) { return info.param.name; });

}  // namespace
