// A round's opening in simulated time: the story box first, the request,
// the doors and the asides in time, whatever the round before left, and
// where the windows stand.
#include "tests/round_fixture.h"

namespace {

TEST_F(RoundTest, StoryBoxComesFirstInEveryRound)
{
    std::vector<bool> windowsBeforeStory;
    onStory = [&] { windowsBeforeStory.push_back(Form1.Loaded() || Form2.Loaded() || Form3.Loaded()); };
    EXPECT_EQ(Play(2), 0);
    ASSERT_EQ(windowsBeforeStory.size(), 2u);
    EXPECT_FALSE(windowsBeforeStory[0]) << "no window before the first story box";
    EXPECT_TRUE(windowsBeforeStory[1]) << "later rounds keep the cab window";
    ASSERT_EQ(seen.boxes.size(), 6u);
    EXPECT_EQ(seen.boxes[0], StoryBox("unloaded"));
    EXPECT_EQ(seen.boxes[3], StoryBox("hidden"));
}

class RequestLineTest : public RoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(RequestLineTest, IsTheBareFloorNumberInBlue)
{
    int floor = GetParam();
    Simulation::ForceDraws({DrawFor(floor)});
    ASSERT_EQ(Play(1), 0);
    EXPECT_EQ(rideState.targetFloor, floor);
    EXPECT_EQ(seen.dialogue.At(seen.storyMoments.at(0) + 3000), (Said{std::to_string(floor) + "階を頼む。", blue}));
}

INSTANTIATE_TEST_SUITE_P(Floors, RequestLineTest, ::testing::Values(5, 37, 600, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Floor" + std::to_string(info.param); });

// How the round before an opening ended, and what the cab showed then.
struct Before {
    const char* name;
    int round;  // the opening watched, from 0
    bool held;
    float doors;
    const char* slot;
    bool portrait;
};

const Before befores[] = {
    {"FirstRound", 0, false, 50, "empty", true},
    {"AfterACrash", 1, false, 2490, "standing", false},
    {"AfterAnArrival", 1, true, 50, "empty", true},
};

void PrintTo(const Before& before, std::ostream* out)
{
    *out << before.name;
}

class OpeningTest : public RoundTest, public ::testing::WithParamInterface<Before> {
protected:
    // Plays through the watched opening and the round it opens; returns its story box's moment.
    std::int64_t PlayToTheOpening()
    {
        if (GetParam().held)
            Hold();
        EXPECT_EQ(Play(GetParam().round + 1), 0);
        return seen.storyMoments.at(std::size_t(GetParam().round));
    }

    // The floor a round asks for when its generator is seeded at `moment`.
    static int FloorDrawnAt(std::int64_t moment)
    {
        Simulation::Start(moment);
        Randomize();
        return DrawTargetFloor(Rnd());
    }
};

// Every opening sets the indicator, the attendant, the doors and the balloon
// again, whatever the round before left, and plays the same script.
TEST_P(OpeningTest, PlaysItsScriptInTime)
{
    const Before& before = GetParam();
    std::int64_t story = PlayToTheOpening();
    std::int64_t end = story + openingMs + 1;

    EXPECT_EQ(seen.indicator.Over(story, end), (Timeline<std::string>{{0, "1000階"}, {openingMs, "999階"}}))
        << "1000階 from the first line on, 999階 as the brake window comes";
    std::string request = std::to_string(rideState.targetFloor) + "階を頼む。";
    EXPECT_EQ(seen.dialogue.Over(story, end), (Timeline<Said>{{0, {"いらっしゃいませ！", red}},
                                                              {1000, {"ご利用階をお申し付け下さい。", red}},
                                                              {3000, {request, blue}},
                                                              {5000, {"かしこまりました。", red}},
                                                              {6000, {"", red}}}))
        << "the attendant in red, the passenger in blue; the line left empty and red";
    EXPECT_EQ(seen.exclamation.Over(story, end),
              (Timeline<std::string>{{0, ""}, {7980, "あ"}, {8480, "ぽちっとな。"}, {openingMs, ""}}))
        << "the asides once the doors are shut";

    Timeline<float> doors{{0, before.doors}};
    if (before.doors != 50)
        doors.push_back({6000, 50});
    for (int width = 100; width <= 2450; width += 50)
        doors.push_back({6000 + (width - 50) / 50 * 20, float(width)});
    doors.push_back({6980, 2490});
    EXPECT_EQ(seen.doors.Over(story, end), doors) << "49 door slices from 50 to 2450, then shut at 2490";

    Timeline<std::string> slot{{0, before.slot}};
    if (before.slot != std::string("standing"))
        slot.push_back({6000, "standing"});
    slot.push_back({8480, "pressing"});
    slot.push_back({openingMs, "standing"});
    EXPECT_EQ(seen.slot.Over(story, end), slot) << "seen from behind as the doors close, pressing, standing again";
    Timeline<bool> portrait{{0, before.portrait}};
    if (before.portrait)
        portrait.push_back({6000, false});
    EXPECT_EQ(seen.portrait.Over(story, end), portrait) << "hidden as the doors start to close";

    EXPECT_EQ(seen.cab.Over(story, end), (Timeline<std::string>{{0, "shown"}}));
    EXPECT_EQ(seen.balloon.Over(story, end), (Timeline<std::string>{{0, "shown"}, {openingMs, "hidden"}}));
    EXPECT_EQ(seen.brake.Over(story, end), (Timeline<std::string>{{0, "hidden"}, {openingMs, "shown"}}))
        << "loaded hidden for the whole opening, shown as the fall begins";
    EXPECT_EQ(seen.openingPasses.at(std::size_t(before.round)), 2 * (425 + 49))
        << "events before and after every sleep of the waits and the door slices";
}

// Seeded as the round begins, before the story box: how long the player
// reads the story does not choose the floor.
TEST_P(OpeningTest, DrawsTheFloorFromAGeneratorSeededAtItsStoryBox)
{
    storyReadingMs = 3000;
    std::int64_t story = PlayToTheOpening();
    int requested = rideState.targetFloor;
    EXPECT_EQ(requested, FloorDrawnAt(story));
    EXPECT_NE(requested, FloorDrawnAt(story + storyReadingMs))
        << "a seed taken after the reading would ask for another floor";
}

INSTANTIATE_TEST_SUITE_P(Rounds, OpeningTest, ::testing::ValuesIn(befores),
                         [](const ::testing::TestParamInfo<Before>& info) { return std::string(info.param.name); });

TEST_F(RoundTest, CrashedCabLooksBlackInTheNextOpening)
{
    Simulation::Snapshot second;
    onStory = [&] {
        if (seen.storyMoments.size() == 2)
            second = Simulation::Render(Form1);
    };
    ASSERT_EQ(Play(2), 0);
    ASSERT_EQ(second.width, 250);
    EXPECT_EQ(second.At(100, 100), Rgb(0, 0, 0)) << "the shut black door";
    EXPECT_EQ(second.At(5, 5), Rgb(0, 0, 0)) << "no wall picture";
    EXPECT_EQ(second.At(245, 170), Rgb(0, 0, 0));
}

// The balloon is placed once, above the cab as it first stood; the brake
// window every round, beside wherever the player has dragged the cab window.
TEST_F(RoundTest, BalloonStaysWhereItWasFirstPlacedAndBrakeWindowFollowsTheCab)
{
    struct Place {
        float left, top;
        bool operator==(const Place& other) const { return left == other.left && top == other.top; }
    };
    std::vector<Place> cabPlaces, brakeGaps, balloonPlaces;
    // Five seconds into the first fall the player drags the cab window's
    // frame to (100, 300) on the screen.
    onStory = [&] {
        if (seen.storyMoments.size() == 1)
            Simulation::MoveAt(Simulation::Now() + openingMs + 5000, Form1, 100, 300);
    };
    Place brakeBeforeDrag{}, brakeAfterDrag{};
    // At the first event pass of each opening, with the brake window just loaded.
    Simulation::WatchEvents([&] {
        Watch();
        if (!seen.openingPasses.empty() && seen.openingPasses.back() == 1 && cabPlaces.size() < seen.storyMoments.size()) {
            cabPlaces.push_back({Form1.Left(), Form1.Top()});
            brakeGaps.push_back({Form3.Left() - (Form1.Left() + Form1.Width()),
                                 (Form1.Top() + Form1.Height()) - (Form3.Top() + Form3.Height())});
            balloonPlaces.push_back({Form2.Left(), Form2.Top()});
        }
        if (seen.storyMoments.size() == 1 && Form3.Loaded()) {
            std::int64_t drag = FallStart() + 5000;
            if (Simulation::Now() < drag)
                brakeBeforeDrag = {Form3.Left(), Form3.Top()};
            else if (Simulation::Now() < drag + 1000)
                brakeAfterDrag = {Form3.Left(), Form3.Top()};
        }
    });
    ASSERT_EQ(Play(2), 0);
    ASSERT_EQ(cabPlaces.size(), 2u);
    EXPECT_EQ(cabPlaces[1], (Place{1500, 4500})) << "where the player left it, in twips";
    EXPECT_EQ(brakeGaps, (std::vector<Place>{{100, 0}, {100, 0}})) << "100 twips right of the cab, bottoms level";
    EXPECT_EQ(brakeAfterDrag, brakeBeforeDrag) << "the brake window stays put until the next round";
    EXPECT_EQ(balloonPlaces[0].left, float(HalfDifference(ScreenWidth(), Form2.Width())));
    EXPECT_EQ(cabPlaces[0].top - (balloonPlaces[0].top + Form2.Height()), 100);
    EXPECT_EQ(balloonPlaces[1], balloonPlaces[0]) << "the balloon keeps its first place";
}

}  // namespace
