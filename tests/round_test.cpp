// Whole rounds in simulated time, driven by a scripted player: what the
// windows show, when, and how a round ends.
#include "brake_window.h"
#include "cab_window.h"
#include "fresh_run.h"
#include "ride_state.h"
#include "simulation.h"
#include "speech_balloon.h"
#include "zumora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Toolkit;
using namespace Zumora;

namespace {

const char* const storyTitle = "ズモラ! ～トルバ ミルネ物語";
const char* const storyText = "これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\r\n"
                              "一人のエレベーターガールとして働く少女 ミルネ の物語である。";
constexpr std::int64_t epoch = 1'000'000;
constexpr std::int64_t openingMs = (425 + 49) * 20;

// What the player saw, one entry per change, as event processing shows it.
template <class T>
struct Seen {
    std::vector<T> values;
    std::vector<std::int64_t> moments;
    void Note(const T& value)
    {
        if (values.empty() || values.back() != value) {
            values.push_back(value);
            moments.push_back(Simulation::Now());
        }
    }
    std::int64_t MomentOf(const T& value) const
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return moments[i];
        return -1;
    }
};

struct Said {
    std::string text;
    Colour colour;
    bool operator!=(const Said& other) const { return text != other.text || colour != other.colour; }
};

class RoundTest : public ::testing::Test {
protected:
    // A fresh run of the program, and nothing seen yet.
    void SetUp() override
    {
        StartFreshRun(epoch);
        indicator = {};
        exclamation = {};
        doors = {};
        dialogue = {};
        brakeShown = {};
        balloonShown = {};
        portraitShown = {};
        storyMoments.clear();
        onStory = [] {};
        roundsToPlay = 1;
        endBoxes = 0;
        Simulation::WatchEvents([this] { Watch(); });
        Simulation::AnswerMessageBoxes([this](const Simulation::MessageBoxShown& box) { return Answer(box); });
    }
    void TearDown() override { EndRun(); }

    void Watch()
    {
        indicator.Note(Form1.Label1.Caption());
        doors.Note(Form1.Shape2.Width());
        exclamation.Note(Form2.Label1.Caption());
        dialogue.Note(Said{Form2.Label2.Caption(), Form2.Label2.ForeColor()});
        brakeShown.Note(Form3.Visible());
        balloonShown.Note(Form2.Visible());
        portraitShown.Note(Form1.Image1.Visible());
    }

    int Answer(const Simulation::MessageBoxShown& box)
    {
        if (box.title == storyTitle) {
            storyMoments.push_back(box.at);
            onStory();
        }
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

    std::vector<std::string> Boxes(const char* title) const
    {
        std::vector<std::string> texts;
        for (const auto& box : Simulation::MessageBoxes())
            if (box.title == title)
                texts.push_back(box.text);
        return texts;
    }

    // The moment the first round's descent begins: the story box plus the opening.
    std::int64_t FallStart(int round = 0) const { return storyMoments.at(std::size_t(round)) + openingMs; }

    static float DrawFor(int floor) { return (float(floor) - 0.5f) / 600.0f; }

    Seen<std::string> indicator, exclamation;
    Seen<float> doors;
    Seen<Said> dialogue;
    Seen<bool> brakeShown, balloonShown, portraitShown;
    std::vector<std::int64_t> storyMoments;
    std::function<void()> onStory = [] {};
    int roundsToPlay = 1;
    int endBoxes = 0;
};

TEST_F(RoundTest, StoryBoxComesFirstInEveryRound)
{
    std::vector<bool> windowsBeforeStory;
    onStory = [&] { windowsBeforeStory.push_back(Form1.Loaded() || Form2.Loaded() || Form3.Loaded()); };
    EXPECT_EQ(Play(2), 0);
    EXPECT_EQ(Boxes(storyTitle), (std::vector<std::string>{storyText, storyText}));
    ASSERT_EQ(windowsBeforeStory.size(), 2u);
    EXPECT_FALSE(windowsBeforeStory[0]) << "no window before the first story box";
    EXPECT_TRUE(windowsBeforeStory[1]) << "later rounds keep the cab window";
    ASSERT_FALSE(Simulation::MessageBoxes().empty());
    EXPECT_EQ(Simulation::MessageBoxes().front().style, OkOnly | Information);
}

TEST_F(RoundTest, RequestLineIsTheBareFloorNumber)
{
    for (int floor : {5, 37, 600, 1}) {
        SetUp();
        Simulation::ForceDraws({DrawFor(floor)});
        ASSERT_EQ(Play(1), 0);
        EXPECT_EQ(rideState.targetFloor, floor);
        std::string request = std::to_string(floor) + "階を頼む。";
        EXPECT_NE(std::find_if(dialogue.values.begin(), dialogue.values.end(),
                               [&](const Said& line) { return line.text == request && line.colour == Rgb(0, 0, 255); }),
                  dialogue.values.end())
            << request;
    }
}

TEST_F(RoundTest, OpeningPlaysItsScriptInTime)
{
    ASSERT_EQ(Play(1), 0);
    std::int64_t story = storyMoments.at(0);

    std::vector<std::string> lines;
    for (const Said& line : dialogue.values)
        lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"いらっしゃいませ！", "ご利用階をお申し付け下さい。",
                                        std::to_string(rideState.targetFloor) + "階を頼む。", "かしこまりました。", ""}));
    EXPECT_EQ(dialogue.moments[1] - dialogue.moments[0], 1000);
    EXPECT_EQ(dialogue.moments[2] - dialogue.moments[1], 2000);

    std::vector<float> closing;
    for (int width = 50; width <= 2450; width += 50)
        closing.push_back(float(width));
    closing.push_back(2490);
    ASSERT_GE(doors.values.size(), closing.size());
    EXPECT_EQ(std::vector<float>(doors.values.begin(), doors.values.begin() + std::ptrdiff_t(closing.size())), closing);

    // The asides come with an empty dialogue line, while the doors are shut.
    std::int64_t ah = exclamation.MomentOf("あ"), push = exclamation.MomentOf("ぽちっとな。");
    ASSERT_GT(ah, 0);
    EXPECT_EQ(push - ah, 500);
    EXPECT_LT(dialogue.moments.at(4), ah);
    EXPECT_EQ(dialogue.values.size(), 5u) << "the line stays empty through the asides and the crash";

    EXPECT_EQ(brakeShown.MomentOf(true), story + openingMs) << "425 wait slices and 49 door slices";
    EXPECT_EQ(balloonShown.values, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(balloonShown.MomentOf(false), story + openingMs);
    EXPECT_EQ(portraitShown.values, (std::vector<bool>{true, false}));
    EXPECT_EQ(portraitShown.MomentOf(false), story + 6000) << "hidden as the doors start to close";
}

TEST_F(RoundTest, UnbrakedFallCrashesAndTheCabStaysBlack)
{
    std::vector<std::string> indicatorAtSecondStory;
    bool portraitAtSecondStory = true;
    onStory = [&] {
        if (storyMoments.size() == 2) {
            indicatorAtSecondStory.push_back(Form1.Label1.Caption());
            portraitAtSecondStory = Form1.Image1.Visible();
        }
    };
    ASSERT_EQ(Play(2), 0);

    std::vector<std::string> fall;
    for (int floor = 1000; floor >= 0; --floor)
        fall.push_back(std::to_string(floor) + "階");
    fall.push_back("地下1階");
    ASSERT_GE(indicator.values.size(), fall.size());
    EXPECT_EQ(std::vector<std::string>(indicator.values.begin(), indicator.values.begin() + std::ptrdiff_t(fall.size())),
              fall);
    EXPECT_EQ(indicator.MomentOf("999階"), FallStart());
    EXPECT_EQ(indicator.MomentOf("998階") - indicator.MomentOf("999階"), 45 * 20);
    EXPECT_EQ(indicator.MomentOf("地下1階") - indicator.MomentOf("999階"), 1165 * 20);

    std::vector<std::string> crash = {"ドカーン！", "な～んちゃって。", "じつは地下も", "1000階建て。", ""};
    std::int64_t boom = exclamation.MomentOf("ドカーン！");
    ASSERT_EQ(boom, indicator.MomentOf("地下1階"));
    auto firstBoom = std::find(exclamation.values.begin(), exclamation.values.end(), "ドカーン！");
    EXPECT_EQ(std::vector<std::string>(firstBoom, firstBoom + 5), crash);
    std::vector<std::string> epilogues = Boxes("ズモラ!");
    ASSERT_GE(epilogues.size(), 2u);
    EXPECT_EQ(epilogues[0], "その後ミルネは…地下382階食品売り場に転属となった。");
    EXPECT_EQ(epilogues[1], "END");
    EXPECT_EQ(Simulation::MessageBoxes().at(1).at - boom, 6000);

    EXPECT_EQ(indicatorAtSecondStory, std::vector<std::string>{"地下1階"});
    EXPECT_FALSE(portraitAtSecondStory);
    EXPECT_EQ(portraitShown.values, (std::vector<bool>{true, false})) << "the portrait is not seen again after a crash";
    EXPECT_FALSE(Form1.BackgroundPicture());
    EXPECT_EQ(Form1.BackColor(), Rgb(0, 0, 0));
    EXPECT_EQ(Form1.Shape2.FillColor(), Rgb(0, 0, 0));
}

TEST_F(RoundTest, CrashedCabLooksBlackInTheNextOpening)
{
    Simulation::Snapshot second;
    onStory = [&] {
        if (storyMoments.size() == 2)
            second = Simulation::Render(Form1);
    };
    ASSERT_EQ(Play(2), 0);
    ASSERT_EQ(second.width, 250);
    EXPECT_EQ(second.At(100, 100), Rgb(0, 0, 0)) << "the shut black door";
    EXPECT_EQ(second.At(5, 5), Rgb(0, 0, 0)) << "no wall picture";
    EXPECT_EQ(second.At(245, 170), Rgb(0, 0, 0));
}

// A player who holds the brake from 14 s to 17 s into the fall.
class BrakedRoundTest : public RoundTest {
protected:
    void Hold()
    {
        onStory = [this] {
            std::int64_t fall = Simulation::Now() + openingMs;
            Simulation::PressAt(fall + 14000, Form3, 1);
            Simulation::ReleaseAt(fall + 17000, Form3, 1);
        };
    }
    int StopFloor()
    {
        SetUp();
        Hold();
        Simulation::ForceDraws({DrawFor(1)});
        EXPECT_EQ(Play(1), 0);
        return rideState.currentFloor;
    }
};

TEST_F(BrakedRoundTest, ArrivalsAnswerByDistance)
{
    int stop = StopFloor();
    ASSERT_GT(stop, 20);
    ASSERT_LT(stop, 580);
    struct Case {
        int targetOffset;
        RideOutcome outcome;
        const char* reply;
        const char* epilogue;
    } cases[] = {
        {0, RideOutcome::Exact, "どうもありがとう。",
         "その後ミルネは…日本一の、いや、宇宙一のエレベーターガールとして名をはせた。"},
        {5, RideOutcome::Near, "う～ん、ここでもまぁいいかな。",
         "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！"},
        {-5, RideOutcome::Near, "う～ん、ここでもまぁいいかな。",
         "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！"},
        {10, RideOutcome::Near, "う～ん、ここでもまぁいいかな。",
         "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！"},
        {-11, RideOutcome::Far, "だめじゃん！", "その後ミルネは…受付嬢への転属を命じられた。"},
        {11, RideOutcome::Far, "だめじゃん！", "その後ミルネは…受付嬢への転属を命じられた。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetOffset);
        SetUp();
        Hold();
        Simulation::ForceDraws({DrawFor(stop + c.targetOffset)});
        ASSERT_EQ(Play(1), 0);
        ASSERT_EQ(rideState.currentFloor, stop) << "the same player stops on the same floor";
        EXPECT_EQ(ClassifyRide(), c.outcome);

        std::string here = std::to_string(stop) + "階";
        EXPECT_EQ(indicator.values.back(), here) << "the stop floor stays on the indicator";
        EXPECT_EQ(indicator.values.at(indicator.values.size() - 2), std::to_string(stop + 1) + "階");
        std::vector<Said> ending(dialogue.values.end() - 2, dialogue.values.end());
        EXPECT_EQ(ending[0].text, here + "でございま～す！");
        EXPECT_EQ(ending[0].colour, Rgb(255, 0, 0));
        EXPECT_EQ(ending[1].text, c.reply);
        EXPECT_EQ(ending[1].colour, Rgb(0, 0, 255));
        EXPECT_EQ(Boxes("ズモラ!"), (std::vector<std::string>{c.epilogue, "END"}));
        EXPECT_EQ(Simulation::MessageBoxes().back().style, OkCancel | Information);

        // Announcement, 49 door slices, the reply, 2 s, the epilogue.
        std::int64_t announced = dialogue.moments[dialogue.moments.size() - 2];
        EXPECT_EQ(dialogue.moments.back() - announced, 49 * 20);
        EXPECT_EQ(Simulation::MessageBoxes().at(1).at - dialogue.moments.back(), 2000);
        std::vector<float> opening;
        for (int width = 2450; width >= 50; width -= 50)
            opening.push_back(float(width));
        EXPECT_EQ(std::vector<float>(doors.values.end() - 49, doors.values.end()), opening);
        EXPECT_EQ(Form1.Shape2.Width(), 50) << "open doors stay a strip";
        EXPECT_TRUE(Form1.Image1.Visible());
        EXPECT_FALSE(Form1.Image2(0).CurrentPicture());
        EXPECT_FALSE(Form3.Loaded());
        EXPECT_EQ(Form3.brakeHeld, 0);
    }
}

TEST_F(RoundTest, FirstStepSeesNoBrakeEvenWithAPressJustBeforeTheBrakeWindow)
{
    onStory = [] {
        std::int64_t fall = Simulation::Now() + openingMs;
        Simulation::PressAt(fall - 10, Form3, 1);
    };
    ASSERT_EQ(Play(1), 0);
    EXPECT_EQ(indicator.MomentOf("998階") - indicator.MomentOf("999階"), 45 * 20) << "speed 1.1 on the first floor";
    EXPECT_EQ(rideState.brake, 0) << "a press before the window shows never reaches it";
}

TEST_F(RoundTest, ClosingAWindowEndsTheGameAtOnce)
{
    struct Case {
        const char* when;
        Form* window;
        std::int64_t afterStory;
    } cases[] = {
        {"cab, in the first wait", &Form1, 500},
        {"cab, in the door loop", &Form1, 6000 + 300},
        {"cab, in the fall", &Form1, openingMs + 3000},
        {"brake, in the fall", &Form3, openingMs + 3000},
        {"cab, in the crash scene", &Form1, openingMs + 1165 * 20 + 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SetUp();
        std::int64_t closeAt = 0;
        onStory = [&] {
            closeAt = Simulation::Now() + c.afterStory;
            Simulation::CloseAt(closeAt, *c.window);
        };
        ASSERT_EQ(Play(3), 0);
        EXPECT_EQ(Simulation::MessageBoxes().size(), 1u) << "no epilogue, no end box, no next round";
        EXPECT_GE(Simulation::Now(), closeAt);
        EXPECT_LT(Simulation::Now(), closeAt + 20) << "ended in the slice of the close";
        EXPECT_FALSE(Form1.Loaded());
        EXPECT_FALSE(Form3.Loaded());
    }
}

// The balloon has no close box: a close asked of it while it speaks is
// refused, and the round plays on to its end as if nothing had been asked.
struct BalloonClose {
    const char* name;
    std::int64_t afterStory;
};

class BalloonCloseTest : public RoundTest, public ::testing::WithParamInterface<BalloonClose> {};

struct BalloonLook {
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
        if (closeAt == 0 || Simulation::Now() >= closeAt + 200)
            return;
        (Simulation::Now() < closeAt ? before : after).push_back(LookOfTheBalloon());
    });
    ASSERT_EQ(Play(1), 0);

    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(before.back().visible) << "the close is asked of a balloon on the screen";
    EXPECT_FALSE(before.back().exclamation.empty() && before.back().line.empty()) << "and while it speaks";
    auto changed = std::find_if(after.begin(), after.end(), [&](const BalloonLook& look) { return !(look == before.back()); });
    if (changed != after.end())
        ADD_FAILURE() << "after the close: loaded " << changed->loaded << ", shown " << changed->visible << " at "
                      << changed->left << "," << changed->top << " saying \"" << changed->exclamation << "\" \""
                      << changed->line << "\"";

    EXPECT_EQ(brakeShown.MomentOf(true), storyMoments.at(0) + openingMs);
    EXPECT_EQ(balloonShown.values, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(dialogue.values.size(), 5u);
    EXPECT_NE(exclamation.MomentOf("1000階建て。"), -1) << "the crash scene plays whole";
    EXPECT_EQ(Boxes("ズモラ!"), (std::vector<std::string>{"その後ミルネは…地下382階食品売り場に転属となった。", "END"}));
}

INSTANTIATE_TEST_SUITE_P(Moments, BalloonCloseTest,
                         ::testing::Values(BalloonClose{"RequestLine", 3000 + 1000},
                                           BalloonClose{"Aside", 6000 + 49 * 20 + 1000 + 250},
                                           BalloonClose{"CrashScene", openingMs + 1165 * 20 + 1000}),
                         [](const ::testing::TestParamInfo<BalloonClose>& info) { return info.param.name; });

TEST_F(RoundTest, BrakeWindowStandsBesideWhereverTheCabWindowIs)
{
    std::vector<float> brakeLefts, balloonLefts;
    onStory = [&] {
        if (storyMoments.size() == 2)
            Form1.Move(Form1.Left() - 3000, Form1.Top() + 1500);
    };
    Simulation::WatchEvents([&] {
        Watch();
        if (Form3.Visible() && (brakeLefts.empty() || brakeLefts.back() != Form3.Left()))
            brakeLefts.push_back(Form3.Left());
        if (Form2.Visible() && (balloonLefts.empty() || balloonLefts.back() != Form2.Left()))
            balloonLefts.push_back(Form2.Left());
    });
    ASSERT_EQ(Play(2), 0);
    ASSERT_EQ(brakeLefts.size(), 2u);
    EXPECT_EQ(brakeLefts[1] - brakeLefts[0], -3000);
    EXPECT_EQ(balloonLefts.size(), 1u) << "the balloon keeps its first place";
}

}  // namespace
