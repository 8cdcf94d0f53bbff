#pragma once

// What only the tests' simulated time reaches in the core: a look at every
// event processing's end, the random draws, and the timers run up to a
// moment of scripted input. The game and the backends never include this.

#include <cstdint>

namespace Toolkit::TestSeam {

class Hooks {
public:
    virtual ~Hooks() = default;
    // Called once at the end of every DoEvents.
    virtual void EventsProcessed() = 0;
    // True with the next random draw in [0, 1) in value; false leaves the
    // draw to the toolkit's generator.
    virtual bool Draw(float& value) = 0;
};

// Null for none, as the program runs.
void SetHooks(Hooks* hooks);

// Runs the timers due at or before the moment, each at most once in one
// event processing.
void RunTimersDueBy(std::int64_t moment);

}  // namespace Toolkit::TestSeam
