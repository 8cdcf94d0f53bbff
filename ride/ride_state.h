#pragma once

// A ride's state and its rules: the target floor drawn, the floor-by-floor
// fall under the brake, and how the ride ended.

#include <cstdint>
#include <optional>

namespace Zumora {

enum class RideOutcome { Exact, Near, Far, Crash };

// The ride's whole state, one record for the whole run: the brake window's
// timer raises brake between the descent's steps, nothing else writes it.
struct RideState {
    std::int16_t targetFloor;
    std::int16_t currentFloor;
    float speed;
    float brake;
};

extern RideState rideState;

constexpr std::int16_t topFloor = 1000;
constexpr float startSpeed = 0.1f;
constexpr int highestTargetFloor = 600;  // targets are drawn from 1 to this
constexpr double speedGainPerFloor = 1.0;
constexpr float speedCeiling = 50.0f;   // floors per second
constexpr float stopSpeed = 1.0f;       // below it the cab stops
constexpr int nearestMiss = 10;         // floors off that still count as Near

// Sets targetFloor from u, uniform in [0, 1), and returns it.
std::int16_t DrawTargetFloor(float u);
void StartRide();
// One floor of the fall: the seconds to wait on the new floor when the cab
// moved; nothing when it stopped, on the floor it already shows.
std::optional<float> StepFloor();
RideOutcome ClassifyRide();

}  // namespace Zumora
