// Whole rounds in simulated time, driven by a scripted player: what the
// windows show, when, and how a round ends.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "ride/ride_state.h"
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"
#include "windows/speech_balloon.h"
#include "scenes/zumora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Toolkit;
using namespace Zumora;

namespace {

constexpr std::int64_t epoch = 1'000'000;
constexpr Colour red = Rgb(255, 0, 0);
constexpr Colour blue = Rgb(0, 0, 255);

// Milliseconds after a moment, each with what the player saw from then on.
template <class T>
using Timeline = std::vector<std::pair<std::int64_t, T>>;

// What the player saw, one entry per change, as event processing shows it.
template <class T>
struct Seen {
    std::vector<T> values;
    std::vector<std::int64_t> moments;
    void Note(const T& value)
    {
        // Only a change is kept, so an entry holds until the next one's moment, and passes that
        // show nothing new leave no trace.
        if (values.empty() || values.back() != value) {
            values.push_back(value);
            moments.push_back(Simulation::Now());
        }
    }
    std::int64_t MomentOf(const T& value) const
    {
        // The first moment counts: a floor that comes up in two rounds gives the first round's. A
        // value never seen gives -1.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return moments[i];
        return -1;
    }
    // What the last event pass at `from` showed, then every change before `to`.
    Timeline<T> Over(std::int64_t from, std::int64_t to) const
    {
        Timeline<T> seen;
        for (std::size_t i = 0; i < values.size() && moments[i] < to; ++i) {
            // Entries up to from replace one another, so a single one remains, at time 0 however
            // old it is. With values noted at 100, 200 and 250, Over(200, 250) gives the second
            // alone at 0; the change at 250 is outside, which is why callers pass the last moment
            // plus 1.
            if (moments[i] <= from)
                seen.assign(1, {0, values[i]});
            else
                seen.push_back({moments[i] - from, values[i]});
        }
        return seen;
    }
    T At(std::int64_t moment) const
    {
        // One millisecond past moment takes in what was noted at moment itself and nothing later.
        // Before the first note the answer is a plain T{}.
        Timeline<T> seen = Over(moment, moment + 1);
        return seen.empty() ? T{} : seen.front().second;
    }
};

struct Said {
    std::string text;
    Colour colour = 0;
    // The colour counts too, so the same words in another colour make a new entry in Seen.
    bool operator==(const Said& other) const { return text == other.text && colour == other.colour; }
    bool operator!=(const Said& other) const { return !(*this == other); }
};

void PrintTo(const Said& said, std::ostream* out)
{
    // Built in a stream of its own, so that hex and the fill character do not stick to the stream
    // googletest prints with.
    std::ostringstream colour;
    colour << std::hex << std::setw(6) << std::setfill('0') << said.colour;
    *out << '"' << said.text << "\" in #" << colour.str();
}

std::string WindowState(const Form& form)
{
    // Hidden means loaded but not visible, so a window waiting off the screen is told apart from
    // one not loaded.
    return !form.Loaded() ? "unloaded" : form.Visible() ? "shown" : "hidden";
}

// The attendant's figure, by the back view it was copied from.
std::string SlotPicture()
{
    const Picture& slot = Form1.Image2(0).CurrentPicture();
    if (!slot)
        return "empty";
    // The names stand for Image2(1) to Image2(3) in that order; the figure in Image2(0) is known
    // by its picture being equal to one of theirs.
    const char* views[] = {"standing", "bracing", "pressing"};
    for (int i = 1; i <= 3; ++i)
        if (slot == Form1.Image2(i).CurrentPicture())
            return views[i - 1];
    return "a picture of no back view";
}

// A message box as the player met it, and whether the balloon stood behind it.
std::string BoxLine(const std::string& title, const std::string& text, int style, const std::string& balloon)
{
    // A style other than the two expected ones is written as its number, so a mismatch can be read
    // in the failure.
    std::string buttons = style == (OkOnly | Information)     ? "OK"
                          : style == (OkCancel | Information) ? "OK Cancel"
                                                              : "style " + std::to_string(style);
    return title + " | " + text + " | " + buttons + " | balloon " + balloon;
}

std::string StoryBox(const std::string& balloon)
{
    return BoxLine(storyTitle, storyText, OkOnly | Information, balloon);
}

// The tail of every round: the epilogue under the last words, then END alone.
std::vector<std::string> Tail(const std::string& epilogue)
{
    return {BoxLine("ズモラ!", epilogue, OkOnly | Information, "shown"),
            BoxLine("ズモラ!", "END", OkCancel | Information, "hidden")};
}

// Plays the game from Main and keeps what it showed. Each event pass calls Watch, which notes the
// windows in seen, and each message box calls Answer, which plays the part of the player. A test
// sets onStory, storyReadingMs or a forced draw first, since Play returns only when the game has
// ended; seen is then compared with the expected script. Moments are in simulated milliseconds.
class RoundTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { EndRun(); }

    // A fresh run of the program, nothing seen yet and nothing scripted.
    void Restart()
    {
        StartFreshRun(epoch);
        // ArrivalTest restarts in the middle of a test, so what a round leaves in the fixture has
        // to be cleared here; a new fixture object for each test is not enough.
        seen = {};
        onStory = [] {};
        storyReadingMs = 0;
        roundsToPlay = 1;
        endBoxes = 0;
        // A test that sets a watcher of its own must call Watch() from it, or seen stays empty.
        Simulation::WatchEvents([this] { Watch(); });
        Simulation::AnswerMessageBoxes([this](const Simulation::MessageBoxShown& box) { return Answer(box); });
    }

    void Watch()
    {
        seen.indicator.Note(Form1.Label1.Caption());
        seen.doors.Note(Form1.Shape2.Width());
        seen.slot.Note(SlotPicture());
        seen.portrait.Note(Form1.Image1.Visible());
        seen.exclamation.Note(Form2.Label1.Caption());
        seen.dialogue.Note(Said{Form2.Label2.Caption(), Form2.Label2.ForeColor()});
        seen.cab.Note(WindowState(Form1));
        seen.balloon.Note(WindowState(Form2));
        seen.brake.Note(WindowState(Form3));
        // The brake window is loaded and hidden only through the opening.
        if (WindowState(Form3) == "hidden" && !seen.openingPasses.empty())
            ++seen.openingPasses.back();
    }

    int Answer(const Simulation::MessageBoxShown& box)
    {
        seen.boxes.push_back(BoxLine(box.title, box.text, box.style, WindowState(Form2)));
        if (box.title == storyTitle) {
            // The moment and the new pass count are stored before onStory runs, so onStory can
            // tell the round by storyMoments.size(), and passes during the reading time find a
            // count to go to.
            seen.storyMoments.push_back(box.at);
            seen.openingPasses.push_back(0);
            onStory();
            // Moves the clock on with the box still up. FallStart counts from the box's own
            // moment, so it holds only when no reading time is set.
            if (storyReadingMs > 0)
                Toolkit::Sleep(storyReadingMs);
        }
        // Cancel asks for another round and OK ends the game. With roundsToPlay 2, the first END
        // box finds 1 < 2 and cancels; the second finds 2 < 2 false and answers OK.
        if (box.text == "END")
            return ++endBoxes < roundsToPlay ? Cancel : Ok;
        return Ok;
    }

    // Plays rounds until the player says OK in the END box of the last one.
    int Play(int rounds)
    {
        roundsToPlay = rounds;
        return Simulation::RunScene(Main);
    }

    // The moment a round's descent begins: its story box plus the opening.
    std::int64_t FallStart(int round = 0) const { return seen.storyMoments.at(std::size_t(round)) + openingMs; }

    // The middle of the floor's share of the draw, far from any rounding at its edges: floor 5
    // gives 4.5 / 600, which times 600 and cut is 4, and plus 1 is 5. Valid for floors 1 to 600.
    static float DrawFor(int floor) { return (float(floor) - 0.5f) / 600.0f; }

    // A player who holds the brake from 14 s to 17 s into the fall, every round.
    void Hold()
    {
        // 14 s are 700 slices: 214 take the unbraked cab through floor 951, and the other 486, at
        // one slice a floor, to about floor 464. So the brake goes on at full speed, with hundreds
        // of floors left to stop in.
        onStory = [] {
            std::int64_t fall = Simulation::Now() + openingMs;
            Simulation::PressAt(fall + 14000, Form3, 1);
            Simulation::ReleaseAt(fall + 17000, Form3, 1);
        };
    }

    struct Sights {
        Seen<std::string> indicator, exclamation, slot, cab, balloon, brake;
        Seen<float> doors;
        Seen<Said> dialogue;
        Seen<bool> portrait;
        std::vector<std::int64_t> storyMoments;
        std::vector<int> openingPasses;
        std::vector<std::string> boxes;
    } seen;
    std::function<void()> onStory = [] {};
    int storyReadingMs = 0;  // how long the player reads each story box
    int roundsToPlay = 1;
    int endBoxes = 0;
};

TEST_F(RoundTest, StoryBoxComesFirstInEveryRound)
{
    std::vector<bool> windowsBeforeStory;
    // Runs while the story box is up, so it sees the windows as the round before left them.
    onStory = [&] { windowsBeforeStory.push_back(Form1.Loaded() || Form2.Loaded() || Form3.Loaded()); };
    EXPECT_EQ(Play(2), 0);
    ASSERT_EQ(windowsBeforeStory.size(), 2u);
    EXPECT_FALSE(windowsBeforeStory[0]) << "no window before the first story box";
    EXPECT_TRUE(windowsBeforeStory[1]) << "later rounds keep the cab window";
    // Three boxes a round, the story, the epilogue and END, so index 3 is the second round's
    // story.
    ASSERT_EQ(seen.boxes.size(), 6u);
    EXPECT_EQ(seen.boxes[0], StoryBox("unloaded"));
    EXPECT_EQ(seen.boxes[3], StoryBox("hidden"));
}

class RequestLineTest : public RoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(RequestLineTest, IsTheBareFloorNumberInBlue)
{
    int floor = GetParam();
    // The draw is forced so that the floor asked for is known beforehand and its line can be
    // compared word for word.
    Simulation::ForceDraws({DrawFor(floor)});
    ASSERT_EQ(Play(1), 0);
    EXPECT_EQ(rideState.targetFloor, floor);
    EXPECT_EQ(seen.dialogue.At(seen.storyMoments.at(0) + 3000), (Said{std::to_string(floor) + "階を頼む。", blue}));
}

// Numbers of one, two and three digits, with both ends of the range, would show any padding or a
// floor that cannot be drawn.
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

// The last three values are what the watched opening still shows at its first pass: a crash leaves
// the doors shut at 2490 with the attendant standing, while an arrival leaves them open at 50 with
// an empty slot and the portrait, just as in a first round.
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
        // The watched round is the last one played, so rideState.targetFloor still holds its
        // request when Play returns.
        EXPECT_EQ(Play(GetParam().round + 1), 0);
        return seen.storyMoments.at(std::size_t(GetParam().round));
    }

    // The floor a round asks for when its generator is seeded at `moment`.
    static int FloorDrawnAt(std::int64_t moment)
    {
        // This starts the simulation anew and the draw overwrites rideState.targetFloor, so a
        // caller must first copy what it needs from the round it played.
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

    // Seen keeps only changes, so the step to 50 at 6000 is expected only where the doors were not
    // at 50 already. The widths then follow one slice apart, 100 at 6020 and 2450 at 6960, and the
    // doors are shut at 6980.
    Timeline<float> doors{{0, before.doors}};
    if (before.doors != 50)
        doors.push_back({6000, 50});
    for (int width = 100; width <= 2450; width += 50)
        doors.push_back({6000 + (width - 50) / 50 * 20, float(width)});
    doors.push_back({6980, 2490});
    EXPECT_EQ(seen.doors.Over(story, end), doors) << "49 door slices from 50 to 2450, then shut at 2490";

    Timeline<std::string> slot{{0, before.slot}};
    // After a crash the figure is standing already, so 6000 brings no change to the slot.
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
    // The waits are 300 slices up to the doors, 50 and 25 before the two asides and 50 after them,
    // 425 in all; the doors add 49. Two passes for each make 948.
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
    // Shows that the two seeds can be told apart: if both drew the same floor, the check above
    // would not prove when the seed was taken.
    EXPECT_NE(requested, FloorDrawnAt(story + storyReadingMs))
        << "a seed taken after the reading would ask for another floor";
}

INSTANTIATE_TEST_SUITE_P(Rounds, OpeningTest, ::testing::ValuesIn(befores),
                         [](const ::testing::TestParamInfo<Before>& info) { return std::string(info.param.name); });

TEST_F(RoundTest, UnbrakedFallCrashesAndTheCabStaysBlack)
{
    std::vector<std::string> indicatorAtSecondStory;
    bool portraitAtSecondStory = true;
    onStory = [&] {
        // storyMoments already has the new box, so size 2 means the second round's story, when the
        // cab still looks as the crash left it.
        if (seen.storyMoments.size() == 2) {
            indicatorAtSecondStory.push_back(Form1.Label1.Caption());
            portraitAtSecondStory = Form1.Image1.Visible();
        }
    };
    ASSERT_EQ(Play(2), 0);

    // The floors from 1000 down to 0 must show once each and in order, then the basement; a floor
    // changed twice between two event passes would be missing. The second round adds more entries,
    // so only the start of the list is compared.
    std::vector<std::string> fall;
    for (int floor = 1000; floor >= 0; --floor)
        fall.push_back(std::to_string(floor) + "階");
    fall.push_back("地下1階");
    const std::vector<std::string>& shown = seen.indicator.values;
    ASSERT_GE(shown.size(), fall.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + std::ptrdiff_t(fall.size())), fall);
    EXPECT_EQ(seen.indicator.MomentOf("999階"), FallStart());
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
    ASSERT_GE(seen.boxes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.boxes.begin(), seen.boxes.begin() + 3), round);
    // The last line clears at 5000 and one more second passes before the epilogue. The player
    // answers a box in no simulated time, so the END box has the same moment as the epilogue.
    EXPECT_EQ(Simulation::MessageBoxes().at(1).at - boom, 6000);
    EXPECT_EQ(Simulation::MessageBoxes().at(2).at, Simulation::MessageBoxes().at(1).at);

    EXPECT_EQ(indicatorAtSecondStory, std::vector<std::string>{"地下1階"});
    EXPECT_FALSE(portraitAtSecondStory);
    EXPECT_EQ(seen.portrait.values, (std::vector<bool>{true, false})) << "the portrait is not seen again after a crash";
    EXPECT_FALSE(Form1.BackgroundPicture());
    EXPECT_EQ(Form1.BackColor(), Rgb(0, 0, 0));
    EXPECT_EQ(Form1.Shape2.FillColor(), Rgb(0, 0, 0));
}

// Through two braked rounds, after every event processing, each window on
// the screen shows what it holds: nothing the game changed is left unpainted.
TEST_F(RoundTest, EveryChangeIsOnTheScreenAfterTheNextEventProcessing)
{
    Hold();
    // Must come before Play, which returns only when both rounds are over.
    Simulation::CheckPaints();
    ASSERT_EQ(Play(2), 0);
    EXPECT_EQ(Simulation::FirstStalePixel(), "");
}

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

struct Arrival {
    const char* name;
    int targetOffset;  // the requested floor, from where the held player stops
    RideOutcome outcome;
    const char* reply;
    const char* epilogue;
};

void PrintTo(const Arrival& arrival, std::ostream* out)
{
    *out << arrival.name;
}

const char* const nearReply = "う～ん、ここでもまぁいいかな。";
const char* const nearEpilogue = "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！";
const char* const farReply = "だめじゃん！";
const char* const farEpilogue = "その後ミルネは…受付嬢への転属を命じられた。";

// The offsets lie on both sides of the limit: 10 floors off is still Near and 11 is Far. Above and
// Below say where the request lies from the stop floor, so with FiveAbove the cab has gone five
// floors too far down.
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
        // The request does not move the stop, as the test checks in its second round, so any floor
        // will do here.
        Simulation::ForceDraws({DrawFor(1)});
        EXPECT_EQ(Play(1), 0);
        int stop = rideState.currentFloor;
        // Restart clears onStory, so the caller must call Hold() again before its own round; the
        // stop floor is read before that.
        Restart();
        return stop;
    }
};

TEST_P(ArrivalTest, AnswersByDistance)
{
    const Arrival& c = GetParam();
    int stop = StopFloor();
    // Keeps stop + targetOffset, which is at most 11 floors away, within 1 to 600, where DrawFor
    // is valid.
    ASSERT_GT(stop, 20);
    ASSERT_LT(stop, 580);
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
    // The last two lines of the round are the announcement and the reply, so the second from the
    // end gives the moment of arrival.
    std::int64_t announced = seen.dialogue.moments[seen.dialogue.moments.size() - 2];
    std::int64_t end = Simulation::Now() + 1;
    EXPECT_EQ(seen.dialogue.Over(announced, end),
              (Timeline<Said>{{0, {here + "でございま～す！", red}}, {49 * 20, {c.reply, blue}}}));
    EXPECT_EQ(Simulation::MessageBoxes().at(1).at - announced, 49 * 20 + 2000);
    Timeline<float> opening;
    // The doors are at 2450 the moment the arrival shows and reach 50 after 48 slices, at 960 ms.
    // The 49th slice passes with them open, so the reply comes at 980.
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
        // One entry for each pass, not for each change, so that the passes of the last wait can be
        // counted.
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
    // Each slice has one pass before its sleep and one after, so a wait of 5 slices must give 10
    // equal entries in a row.
    EXPECT_EQ(last - first, wait / 20 * 2) << "two event passes for each slice of the stop floor's wait";
    ASSERT_NE(last, passes.end());
    EXPECT_EQ(*last, here + ", brake window unloaded, balloon shown") << "and the arrival in the next pass";

    // The extra millisecond takes in the changes made at wait itself. They must all fall on that
    // one moment, so each list below has its last entry there or none after 0.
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

TEST_F(RoundTest, FirstStepSeesNoBrakeEvenWithAPressJustBeforeTheBrakeWindow)
{
    onStory = [] {
        std::int64_t fall = Simulation::Now() + openingMs;
        // The brake window is loaded but still hidden at this moment. No release is scheduled, so
        // a press that got through would hold the brake on into the fall and show in
        // rideState.brake.
        Simulation::PressAt(fall - 10, Form3, 1);
    };
    ASSERT_EQ(Play(1), 0);
    EXPECT_EQ(seen.indicator.MomentOf("998階") - seen.indicator.MomentOf("999階"), 45 * 20)
        << "speed 1.1 on the first floor";
    EXPECT_EQ(rideState.brake, 0) << "a press before the window shows never reaches it";
}

struct Close {
    const char* name;
    // A pointer to the global window, so the table can name it before any round has loaded it.
    Form* window;
    std::int64_t afterStory;
};

void PrintTo(const Close& close, std::ostream* out)
{
    *out << close.name;
}

// 6000 + 300 is 15 slices into the door loop. The last moment is 1.5 s after the crash, which
// comes 1165 slices after the opening, so the crash scene is still on its first line.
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
    // Three rounds are asked for, so a game that went on after the close would bring more boxes
    // than the first story.
    ASSERT_EQ(Play(3), 0);
    EXPECT_EQ(Simulation::MessageBoxes().size(), 1u) << "no epilogue, no end box, no next round";
    EXPECT_GE(Simulation::Now(), closeAt);
    // Waits are slept in slices of 20 ms with event passes around each, so the close must take
    // effect before a whole slice has gone by.
    EXPECT_LT(Simulation::Now(), closeAt + 20) << "ended in the slice of the close";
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
    // Place and lines are compared along with visibility, since a refused close must change none
    // of them.
    bool loaded, visible;
    float left, top;
    std::string exclamation, line;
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
    Simulation::WatchEvents([&] {
        Watch();
        // closeAt is 0 until the story box schedules the close. The 200 ms after the close stay
        // within the line being spoken, so the script itself changes nothing there: the aside is
        // closed at 8230 and the next one comes at 8480.
        if (closeAt == 0 || Simulation::Now() >= closeAt + 200)
            return;
        (Simulation::Now() < closeAt ? before : after).push_back(LookOfTheBalloon());
    });
    ASSERT_EQ(Play(1), 0);

    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(before.back().visible) << "the close is asked of a balloon on the screen";
    EXPECT_FALSE(before.back().exclamation.empty() && before.back().line.empty()) << "and while it speaks";
    // Each look after the close is compared with the last one before it, and the first that
    // differs is printed in full.
    auto changed = std::find_if(after.begin(), after.end(), [&](const BalloonLook& look) { return !(look == before.back()); });
    if (changed != after.end())
        ADD_FAILURE() << "after the close: loaded " << changed->loaded << ", shown " << changed->visible << " at "
                      << changed->left << "," << changed->top << " saying \"" << changed->exclamation << "\" \""
                      << changed->line << "\"";

    EXPECT_EQ(seen.brake.MomentOf("shown"), FallStart());
    // The balloon is hidden again for the END box, as Tail has it, but no event pass falls in that
    // time, so the list ends with shown.
    EXPECT_EQ(seen.balloon.values, (std::vector<std::string>{"shown", "hidden", "shown"}));
    // The four spoken lines of the opening and the empty one that follows them; a crash adds none.
    EXPECT_EQ(seen.dialogue.values.size(), 5u);
    EXPECT_NE(seen.exclamation.MomentOf("1000階建て。"), -1) << "the crash scene plays whole";
    ASSERT_FALSE(seen.boxes.empty());
    // The first box is the story; the rest must be the usual ending of a crash.
    EXPECT_EQ(std::vector<std::string>(seen.boxes.begin() + 1, seen.boxes.end()),
              Tail("その後ミルネは…地下382階食品売り場に転属となった。"));
}

// 4000 lies in the request line, which stands from 3000 to 5000. 6000 + 980 + 1000 + 250 = 8230
// lies in the first aside, and the last moment is one second into the first line of the crash.
INSTANTIATE_TEST_SUITE_P(Moments, BalloonCloseTest,
                         ::testing::Values(BalloonClose{"RequestLine", 3000 + 1000},
                                           BalloonClose{"Aside", 6000 + 49 * 20 + 1000 + 250},
                                           BalloonClose{"CrashScene", openingMs + 1165 * 20 + 1000}),
                         [](const ::testing::TestParamInfo<BalloonClose>& info) { return info.param.name; });

// The balloon is placed once, above the cab as it first stood; the brake
// window every round, beside wherever the player has dragged the cab window.
TEST_F(RoundTest, BalloonStaysWhereItWasFirstPlacedAndBrakeWindowFollowsTheCab)
{
    // A pair of distances in twips, used both for places on the screen and for the gaps between
    // two windows.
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
        // The pass count is 1 at the first pass with the brake window loaded but hidden. The size
        // check keeps it to one entry a round, even if several passes should find the count still
        // at 1.
        if (!seen.openingPasses.empty() && seen.openingPasses.back() == 1 && cabPlaces.size() < seen.storyMoments.size()) {
            cabPlaces.push_back({Form1.Left(), Form1.Top()});
            // Here left is the space from the cab's right edge to the brake window's left edge,
            // and top is the difference between their bottom edges, 0 when they are level.
            brakeGaps.push_back({Form3.Left() - (Form1.Left() + Form1.Width()),
                                 (Form1.Top() + Form1.Height()) - (Form3.Top() + Form3.Height())});
            balloonPlaces.push_back({Form2.Left(), Form2.Top()});
        }
        if (seen.storyMoments.size() == 1 && Form3.Loaded()) {
            std::int64_t drag = FallStart() + 5000;
            // A pass at the very moment of the drag already counts as after it. Only the second
            // that follows is recorded, while the brake window is still up.
            if (Simulation::Now() < drag)
                brakeBeforeDrag = {Form3.Left(), Form3.Top()};
            else if (Simulation::Now() < drag + 1000)
                brakeAfterDrag = {Form3.Left(), Form3.Top()};
        }
    });
    ASSERT_EQ(Play(2), 0);
    ASSERT_EQ(cabPlaces.size(), 2u);
    // MoveAt was given pixels, and at 15 twips a pixel (100, 300) becomes (1500, 4500).
    EXPECT_EQ(cabPlaces[1], (Place{1500, 4500})) << "where the player left it, in twips";
    EXPECT_EQ(brakeGaps, (std::vector<Place>{{100, 0}, {100, 0}})) << "100 twips right of the cab, bottoms level";
    EXPECT_EQ(brakeAfterDrag, brakeBeforeDrag) << "the brake window stays put until the next round";
    EXPECT_EQ(balloonPlaces[0].left, float(HalfDifference(ScreenWidth(), Form2.Width())));
    // Measured from the cab's place in the first opening, before the drag: the balloon's bottom
    // edge is 100 twips above the cab's top.
    EXPECT_EQ(cabPlaces[0].top - (balloonPlaces[0].top + Form2.Height()), 100);
    EXPECT_EQ(balloonPlaces[1], balloonPlaces[0]) << "the balloon keeps its first place";
}

}  // namespace
