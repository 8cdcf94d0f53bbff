// The ride's rules: drawing the target floor, starting the ride, one
// floor's step of the fall, and the ride's outcome.

#include "ride/ride_state.h"

#include <cmath>
#include <cstdlib>

namespace Zumora {

RideState rideState{};

std::int16_t DrawTargetFloor(float u)
{
    // The product stays in double: rounded to single, some draws just below a whole floor would round up onto it.
    rideState.targetFloor = static_cast<std::int16_t>(std::floor(static_cast<double>(u) * highestTargetFloor) + 1);
    return rideState.targetFloor;
}

void StartRide()
{
    rideState.currentFloor = topFloor;
    rideState.speed = startSpeed;
    rideState.brake = 0.0f;
}

std::optional<float> StepFloor()
{
    // Summed in double and rounded to single once, when stored, never after each term.
    rideState.speed = static_cast<float>(static_cast<double>(rideState.speed) + speedGainPerFloor
                                         - static_cast<double>(rideState.brake));
    if (rideState.speed > speedCeiling)
        rideState.speed = speedCeiling;
    if (rideState.speed < stopSpeed)
        return std::nullopt;
    rideState.currentFloor = static_cast<std::int16_t>(rideState.currentFloor - 1);
    return static_cast<float>(1.0 / static_cast<double>(rideState.speed));
}

RideOutcome ClassifyRide()
{
    if (rideState.currentFloor < 1)
        return RideOutcome::Crash;
    std::int16_t d = static_cast<std::int16_t>(std::abs(rideState.currentFloor - rideState.targetFloor));
    if (d == 0)
        return RideOutcome::Exact;
    if (d <= nearestMiss)
        return RideOutcome::Near;
    return RideOutcome::Far;
}

}  // namespace Zumora
