// The toolkit layer in simulated time: timers, scripted input, closing,
// ending the program from inside a wait, and message boxes.
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Toolkit;

namespace {

// Checks the toolkit against a simulated clock, so that the outcome of a wait can be stated to the
// millisecond. The fixture starts the clock at 1000, and a Slice moves it on by 20 ms and handles
// the input and timers that have come due. The form logs its callbacks in events and counts its
// ticks; tests script input at absolute times, run slices and compare the log. The tests that
// reach End run inside RunScene, which stops the unwinding and hands back a status.
class ProbeForm : public Form {
public:
    explicit ProbeForm(BorderStyle border = BorderStyle::FixedSingle) : Form(border, true) {}

    std::vector<std::string> events;
    int ticks = 0;
    bool endOnClose = false;
    // Read in Design, so a change made after that does not reach the timer. Zero leaves the timer
    // disabled.
    int timerInterval = 100;

protected:
    void Design() override
    {
        SetCaption("probe");
        // In twips, at 15 to the pixel: 80 by 60 pixels.
        SetClientSize(1200, 900);
        Timer1.SetInterval(timerInterval);
        Timer1.SetEnabled(timerInterval > 0);
    }
    void Load() override { events.push_back("Load"); }
    void QueryUnload(int mode) override
    {
        events.push_back("QueryUnload " + std::to_string(mode));
        // Unload from code must not end the program, so FormCode is let through; a user's close
        // arrives as mode 0 and does end it.
        if (endOnClose && mode != FormCode)
            End();
    }
    void MouseDown(int button) override { events.push_back("MouseDown " + std::to_string(button)); }
    void MouseUp(int button) override { events.push_back("MouseUp " + std::to_string(button)); }
    void Timer() override { ++ticks; }
};

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { Simulation::Start(1000); }
    void TearDown() override
    {
        // Also runs after tests that have already unloaded the form, so Unload has to accept one
        // that is not loaded.
        Unload(form);
        Simulation::Stop();
    }
    ProbeForm form;
};

TEST_F(ToolkitTest, LoadRunsOnceAndShowLoadsFirst)
{
    form.Show();
    form.Hide();
    form.Show();
    EXPECT_EQ(form.events, std::vector<std::string>{"Load"});
    Unload(form);
    // Loading after an unload starts afresh: Load is logged a second time, yet the window stays
    // hidden until Show.
    Load(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.events, (std::vector<std::string>{"Load", "QueryUnload 1", "Load"}));
}

TEST_F(ToolkitTest, TimerTicksEveryHundredMillisecondsOfWaitingAlsoWhileHidden)
{
    Load(form);
    // 50 slices of 20 ms make 1000 ms, which is ten intervals of 100.
    for (int i = 0; i < 50; ++i)
        Slice();
    EXPECT_EQ(form.ticks, 10);
    EXPECT_EQ(Simulation::Now(), 2000);
    Unload(form);
    for (int i = 0; i < 10; ++i)
        Slice();
    EXPECT_EQ(form.ticks, 10) << "no tick after unload";
}

TEST_F(ToolkitTest, TimerRunsOnlyWhileEventsAreProcessed)
{
    Load(form);
    // Sleep moves the clock past ten intervals without handling events, so the ticks do not pile
    // up.
    Sleep(1000);
    EXPECT_EQ(form.ticks, 0);
    DoEvents();
    EXPECT_EQ(form.ticks, 1) << "an overdue timer fires once, as a real one does";
}

TEST_F(ToolkitTest, ScriptedInputArrivesAtItsMomentOnlyInShownWindows)
{
    Load(form);
    Simulation::PressAt(1010, form, 1);
    // Drops the "Load" entry, so that only input could fill the log.
    form.events.clear();
    Slice();
    EXPECT_EQ(form.events, std::vector<std::string>{}) << "a hidden window takes no input";

    form.Show();
    Simulation::PressAt(1050, form, 2);
    Simulation::ReleaseAt(1090, form, 4);
    // The slices end at 1040, 1060, 1080 and 1100: the press at 1050 shows after the second, the
    // release at 1090 after the fourth.
    Slice();
    EXPECT_EQ(form.events, std::vector<std::string>{});
    Slice();
    Slice();
    EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 2"}));
    Slice();
    EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 2", "MouseUp 4"}));
}

TEST_F(ToolkitTest, UserCloseAsksTheFormThenTheWindowGoesUnlessItHasNoCloseBox)
{
    struct Case {
        BorderStyle border;
        std::vector<std::string> events;
        bool stays;
    } cases[] = {
        {BorderStyle::FixedSingle, {"QueryUnload 0"}, false},
        {BorderStyle::FixedToolWindow, {"QueryUnload 0"}, false},
        {BorderStyle::None, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.border));
        ProbeForm probe(c.border);
        probe.Show();
        probe.Move(3000, 1500);
        probe.events.clear();
        Simulation::CloseAt(Simulation::Now(), probe);
        Slice();
        Slice();
        EXPECT_EQ(probe.events, c.events);
        EXPECT_EQ(probe.Loaded(), c.stays);
        EXPECT_EQ(probe.Visible(), c.stays);
        // The position outlives the window: it reads the same whether the form was unloaded or
        // stayed.
        EXPECT_EQ(probe.Left(), 3000);
        EXPECT_EQ(probe.Top(), 1500);
        Unload(probe);
    }
}

TEST_F(ToolkitTest, EndInsideANestedWaitRunsNoFurtherGameCode)
{
    form.endOnClose = true;
    std::vector<std::string> reached;
    int status = Simulation::RunScene([&] {
        form.Show();
        // Four slices end by 1080; the fifth reaches 1100, where the close and the first timer
        // tick are both due.
        Simulation::CloseAt(1100, form);
        for (int i = 0; i < 100; ++i) {
            Slice();
            reached.push_back("slice");
        }
        reached.push_back("after the wait");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reached.size(), 4u) << "the slice in whose processing the window was closed never finishes";
    EXPECT_FALSE(form.Loaded()) << "the windows vanish";
    EXPECT_EQ(form.ticks, 0) << "the timer due in the same pass never runs";
}

TEST_F(ToolkitTest, EndFromSceneCodeUnwindsAtOnce)
{
    bool after = false;
    int status = Simulation::RunScene([&] {
        form.Show();
        End();
        after = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(after);
    EXPECT_FALSE(form.Loaded());
}

TEST_F(ToolkitTest, GeometryInTwipsIncludesTheFrame)
{
    form.Show();
    EXPECT_GE(form.Width(), form.ScaleWidth());
    // A width that is a multiple of 15 twips is a whole number of pixels.
    EXPECT_EQ(std::fmod(form.Width(), 15.0f), 0.0f);
    form.Move(1500.5f, 3000);
    EXPECT_EQ(form.Left(), 1500.5f) << "a fraction of a twip survives";
    EXPECT_EQ(form.Top(), 3000.0f);
}

TEST_F(ToolkitTest, RandomDrawsStayBelowOneAndReseedRepeats)
{
    Randomize();
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float u = Rnd();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // 16777216 is 2 to the 24th, and scaling a float by a power of two is exact, so a fraction
        // left over would mean finer bits.
        ASSERT_EQ(u * 16777216.0f, std::floor(u * 16777216.0f)) << "24 random bits";
        first.push_back(u);
    }
    // No wait has moved the clock since the first Randomize, so the seed is the same.
    Randomize();
    for (float u : first)
        ASSERT_EQ(Rnd(), u) << "the same moment gives the same draws";
    Simulation::Start(1001);
    Randomize();
    std::vector<float> later;
    for (std::size_t i = 0; i < 3; ++i)
        later.push_back(Rnd());
    EXPECT_NE(later, std::vector<float>(first.begin(), first.begin() + 3)) << "a moment later, other draws";
    Simulation::ForceDraws({0.25f});
    EXPECT_EQ(Rnd(), 0.25f);
}

TEST(MessageBoxTest, SimulatedAnswersAreRecorded)
{
    // No fixture here, so the test starts and stops the simulation itself.
    Simulation::Start(5000);
    Simulation::AnswerMessageBoxes([](const Simulation::MessageBoxShown& box) {
        return box.text == "END" ? Cancel : Ok;
    });
    EXPECT_EQ(MsgBox("a\r\nb", OkOnly | Information, "t1"), Ok);
    EXPECT_EQ(MsgBox("END", OkCancel | Information, "t2"), Cancel);
    ASSERT_EQ(Simulation::MessageBoxes().size(), 2u);
    EXPECT_EQ(Simulation::MessageBoxes()[0].text, "a\r\nb");
    EXPECT_EQ(Simulation::MessageBoxes()[1].style, OkCancel | Information);
    // Still 5000 at the second box: answering the first took no simulated time.
    EXPECT_EQ(Simulation::MessageBoxes()[1].at, 5000);
    Simulation::Stop();
}

}  // namespace
