// A window's timer, on the fake platform and in simulated time: a tick for
// each interval of waiting, shown or hidden, none from sleeping alone or
// after the window is unloaded, and an overdue timer firing once.

#include "tests/platforms.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

namespace {

using namespace Toolkit;

class TimerTest : public OnEachPlatform {};

TEST_P(TimerTest, TicksOncePerHundredMillisecondsOfWaitingAlsoWhileHidden)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ProbeForm form;
        shown ? form.Show() : Load(form);
        std::int64_t start = Clock();
        for (int i = 0; i < 50; ++i)
            Slice();
        EXPECT_EQ(form.ticks, 10);
        EXPECT_EQ(Clock() - start, 1000);
        Toolkit::Sleep(1000);
        EXPECT_EQ(form.ticks, 10) << "sleeping alone processes no events";
        Unload(form);
        for (int i = 0; i < 10; ++i)
            Slice();
        EXPECT_EQ(form.ticks, 10) << "no tick after unload";
    }
}

// Like a real timer, an overdue one fires once, however late, then keeps its
// interval from that moment.
TEST_P(TimerTest, OverdueTimerFiresOnceThenKeepsItsInterval)
{
    for (int late : {350, 1000}) {
        SCOPED_TRACE(late);
        ProbeForm form;
        Load(form);
        Toolkit::Sleep(late);
        EXPECT_EQ(form.ticks, 0);
        DoEvents();
        EXPECT_EQ(form.ticks, 1);
        Toolkit::Sleep(50);
        DoEvents();
        EXPECT_EQ(form.ticks, 1);
        Toolkit::Sleep(50);
        DoEvents();
        EXPECT_EQ(form.ticks, 2);
        Unload(form);
    }
}

RUN_ON_EACH_PLATFORM(TimerTest);

}  // namespace
