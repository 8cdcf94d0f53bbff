#pragma once

// The scenes' pace and speech: waits in slices, lines put into the balloon,
// and the doors' steps.

#include <cstdint>
#include <string>

namespace Zumora {

constexpr std::int16_t Passenger = 0;
constexpr std::int16_t Attendant = 1;

// Waits in 20 ms slices, processing window events before and after each.
void Pause(const float& seconds);
// Puts a line into the balloon: red for the attendant, blue for anyone else.
void Speak(const std::string& text, const std::int16_t& speaker);
// One step of the doors: the panel's new width, then one wait slice.
void DoorStep(float width);

}  // namespace Zumora
