#pragma once

// The scripted player: xdotool's keys and mouse, sent while the desktop goes
// on being watched, and the rounds' moments as the player sees them.

#include "bench/desktop.h"

#include <string>
#include <vector>

namespace Bench {

// The game's windows, by the titles they show.
extern const std::string storyTitle;
extern const std::string gameTitle;  // the cab window, the epilogue and END boxes
extern const std::string brakeTitle;
extern const std::string balloonTitle;

void Xdotool(Desktop& desktop, std::vector<std::string> args);

// Presses `key` in the message box until it goes; the moment it went.
double Answer(Desktop& desktop, int box, const char* key);

struct Fall {
    Moment start;  // the balloon goes as the brake window comes: the first floor is set
    Moment end;    // the brake window is unloaded
    int brake;
};

// The fall that follows the opening begun at `since`.
Fall WaitFall(Desktop& desktop, double since);

// Sets the fall's end once the brake window goes; false if it stays `seconds`.
bool WaitFallEnd(Desktop& desktop, Fall& fall, double seconds);

struct Hold {
    double pressed;
    double released;
};

// The brake held from full speed until the cab stops, and the fall's end.
Hold HoldBrake(Desktop& desktop, Fall& fall);

}  // namespace Bench
