// The hooks of the tests' simulated time, as the core reaches them.

#include "toolkit/core.h"

namespace Toolkit {

namespace {

TestSeam::Hooks* hooks = nullptr;

}  // namespace

TestSeam::Hooks* TestHooks()
{
    return hooks;
}

void TestSeam::SetHooks(TestSeam::Hooks* next)
{
    hooks = next;
}

void TestSeam::RunTimersDueBy(std::int64_t moment)
{
    Timers::RunDueBy(moment);
}

}  // namespace Toolkit
