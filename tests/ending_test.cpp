// Ending the program, on the fake platform and in simulated time: End from
// a handler or from the game's own code unwinds out of every wait at once,
// and every window is gone.

#include "tests/platforms.h"
#include "tests/simulation/simulation.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Toolkit;

class EndingTest : public OnEachPlatform {};
class SimulatedEndingTest : public OnSimulatedPlatform {};

// End in a handler unwinds out of the wait that ran it: no game code after
// the wait runs, no later event of the same processing either, not the
// timer due in it, and every window is gone.
TEST_P(EndingTest, EndInsideAHandlerUnwindsOutOfTheWait)
{
    ProbeForm cab, balloon(BorderStyle::None);
    bool resumed = false;
    int status = RunScene([&] {
        cab.Show();
        balloon.Show();
        cab.endOnClose = true;
        Toolkit::Sleep(100);
        CloseFromOutside(cab);
        PressFromOutside(balloon, 1);
        DoEvents();
        resumed = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(balloon.events, std::vector<std::string>{"Load"}) << "no press after the close";
    EXPECT_EQ(cab.ticks + balloon.ticks, 0) << "the timers due in the same pass never run";
    EXPECT_FALSE(cab.Loaded());
    EXPECT_FALSE(balloon.Loaded());
    if (platform == Platform::Fake) {
        EXPECT_TRUE(fakeWindows.empty());
    }
}

TEST_P(EndingTest, EndFromSceneCodeUnwindsAtOnce)
{
    ProbeForm form;
    bool after = false;
    int status = RunScene([&] {
        form.Show();
        End();
        after = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(after);
    EXPECT_FALSE(form.Loaded());
}

RUN_ON_EACH_PLATFORM(EndingTest);

TEST_F(SimulatedEndingTest, EndInsideANestedWaitRunsNoFurtherGameCode)
{
    ProbeForm form;
    form.endOnClose = true;
    std::vector<std::string> reached;
    int status = Simulation::RunScene([&] {
        form.Show();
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

}  // namespace
