#pragma once

// What the tests of whole scenes in simulated time share: a fresh run of the
// program, the wait slice, and the story box that opens every round.

#include "windows/brake_window.h"
#include "ride/ride_state.h"
#include "tests/simulation/simulation.h"
#include "toolkit/toolkit.h"

#include <cstdint>

inline const char* const storyTitle = "ズモラ! ～トルバ ミルネ物語";
inline const char* const storyText = "これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\r\n"
                                     "一人のエレベーターガールとして働く少女 ミルネ の物語である。";
// From the story box to the brake window: 425 wait slices and 49 door slices.
constexpr std::int64_t openingMs = (425 + 49) * 20;

// One wait slice, as the scenes wait: events, 20 ms, events.
inline void Slice()
{
    Toolkit::DoEvents();
    Toolkit::Sleep(20);
    Toolkit::DoEvents();
}

// A fresh run of the program in simulated time: no window yet, the ride all
// zero and the brake window's own variables as the program starts them.
inline void StartFreshRun(std::int64_t epoch)
{
    Toolkit::Simulation::CloseAllWindows();
    Toolkit::Simulation::Start(epoch);
    Zumora::rideState = Zumora::RideState{};
    Zumora::Form3.brakeHeld = 0;
    Zumora::Form3.crankPhase = 0;
}

inline void EndRun()
{
    Toolkit::Simulation::CloseAllWindows();
    Toolkit::Simulation::Stop();
}
