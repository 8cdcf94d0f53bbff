// A window's life on the fake platform and in simulated time: loading and
// showing, a close asked by the player or by the game, the player's input,
// and the message boxes' answers.

#include "tests/platforms.h"
#include "tests/simulation/simulation.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Toolkit;

class WindowTest : public OnEachPlatform {};
class FakeWindowTest : public OnFakePlatform {};
class SimulatedWindowTest : public OnSimulatedPlatform {};

TEST_P(WindowTest, LoadRunsOnceAndShowLoadsFirst)
{
    ProbeForm form;
    form.Show();
    form.Hide();
    form.Show();
    EXPECT_EQ(form.events, std::vector<std::string>{"Load"});
    Unload(form);
    Load(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.events, (std::vector<std::string>{"Load", "QueryUnload 1", "Load"}));
}

// Asked with the user's mode; a window without a border has no close box
// and refuses. Either way the form keeps its place.
TEST_P(WindowTest, UserCloseAsksTheFormThenTheWindowGoesUnlessItHasNoCloseBox)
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
        CloseFromOutside(probe);
        Slice();
        Slice();
        EXPECT_EQ(probe.events, c.events);
        EXPECT_EQ(probe.Loaded(), c.stays);
        EXPECT_EQ(probe.Visible(), c.stays);
        EXPECT_EQ(probe.Left(), 3000);
        EXPECT_EQ(probe.Top(), 1500);
        Unload(probe);
    }
}

TEST_P(WindowTest, UnloadFromCodeAsksWithTheCodeMode)
{
    ProbeForm cab;
    cab.Show();
    cab.events.clear();
    Unload(cab);
    EXPECT_EQ(cab.events, std::vector<std::string>{"QueryUnload 1"});
    EXPECT_FALSE(cab.Loaded());
}

RUN_ON_EACH_PLATFORM(WindowTest);

// Hidden at once, destroyed only when the event processing that closed it is
// over, so handlers after it still find it.
TEST_F(FakeWindowTest, CloseAsksTheFormAndTheWindowGoesAfterTheEvents)
{
    ProbeForm cab;
    cab.Show();
    cab.events.clear();
    bool loadedAfterClose = false, visibleAfterClose = true;
    CloseFromOutside(cab);
    fake.pending.push_back([&] {
        loadedAfterClose = cab.Loaded();
        visibleAfterClose = cab.Visible();
    });
    DoEvents();
    EXPECT_EQ(cab.events, std::vector<std::string>{"QueryUnload 0"});
    EXPECT_TRUE(loadedAfterClose);
    EXPECT_FALSE(visibleAfterClose);
    EXPECT_FALSE(cab.Loaded());
    EXPECT_EQ(fakeWindowsDestroyed, 1);
}

TEST_F(SimulatedWindowTest, ScriptedInputArrivesAtItsMomentOnlyInShownWindows)
{
    ProbeForm form;
    Load(form);
    Simulation::PressAt(1010, form, 1);
    form.events.clear();
    Slice();
    EXPECT_EQ(form.events, std::vector<std::string>{}) << "a hidden window takes no input";

    form.Show();
    Simulation::PressAt(1050, form, 2);
    Simulation::ReleaseAt(1090, form, 4);
    Slice();
    EXPECT_EQ(form.events, std::vector<std::string>{});
    Slice();
    Slice();
    EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 2"}));
    Slice();
    EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 2", "MouseUp 4"}));
}

TEST(MessageBoxTest, SimulatedAnswersAreRecorded)
{
    Simulation::Start(5000);
    Simulation::AnswerMessageBoxes([](const Simulation::MessageBoxShown& box) {
        return box.text == "END" ? Cancel : Ok;
    });
    EXPECT_EQ(MsgBox("a\r\nb", OkOnly | Information, "t1"), Ok);
    EXPECT_EQ(MsgBox("END", OkCancel | Information, "t2"), Cancel);
    ASSERT_EQ(Simulation::MessageBoxes().size(), 2u);
    EXPECT_EQ(Simulation::MessageBoxes()[0].text, "a\r\nb");
    EXPECT_EQ(Simulation::MessageBoxes()[1].style, OkCancel | Information);
    EXPECT_EQ(Simulation::MessageBoxes()[1].at, 5000);
    Simulation::Stop();
}

}  // namespace
