#pragma once

#include <cstdint>
#include <optional>

namespace Zumora {

enum class RideOutcome { Exact, Near, Far, Crash };

struct RideState {
    std::int16_t targetFloor;
    std::int16_t currentFloor;
    float speed;
    float brake;
};

extern RideState rideState;

std::int16_t DrawTargetFloor(float u);
void StartRide();
std::optional<float> StepFloor();
RideOutcome ClassifyRide();

}
