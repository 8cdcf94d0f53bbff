#pragma once

#include "brake_window.h"
#include "ride_state.h"
#include "simulation.h"

#include <cstdint>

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
