#pragma once

// Simulated time for tests, as a backend over the platform's own: Sleep
// advances the clock at once, window timers fall due by that clock, and
// scripted input and message box answers stand in for the player. A whole
// round runs in a fraction of a second, and the same script gives the same
// round. The windows, pictures and text widths are the platform's (Qt's
// offscreen platform, Win32 under Wine, or the page in a browser), painted
// when the core paints them, as on the platform; what a window shows is what
// the platform's paints of it left in a back buffer of the window's own.

#include "toolkit/backend.h"
#include "toolkit/toolkit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Toolkit::Simulation {

struct MessageBoxShown {
    std::int64_t at;  // simulated milliseconds
    std::string title;
    std::string text;
    int style;
};

// Switches to simulated time starting at `epoch` (ms) and clears any script.
// The clock also seeds Randomize, so the epoch chooses the rounds' floors.
void Start(std::int64_t epoch = 0);
// Back to the backend that was in use before.
void Stop();
std::int64_t Now();

// Input as a player gives it, delivered to the window as its platform
// reports it, at the first event processing at or after the moment.
void PressAt(std::int64_t at, Form& form, int button = 1);
void ReleaseAt(std::int64_t at, Form& form, int button = 1);
void CloseAt(std::int64_t at, Form& form);
// The player drags the window: its outer frame's top left to (left, top),
// in pixels.
void MoveAt(std::int64_t at, Form& form, int left, int top);

// Answers every message box; without it every box is answered OK.
void AnswerMessageBoxes(std::function<int(const MessageBoxShown&)> answer);
const std::vector<MessageBoxShown>& MessageBoxes();

// The next draws of Rnd, in place of the generator's.
void ForceDraws(std::vector<float> values);

// Runs after every event processing, as a player's eye would see the windows.
void WatchEvents(std::function<void()> watch);

// Runs whenever the core paints a window that simulated time made, with the
// parts it paints.
void WatchPaints(std::function<void(const NativeWindow& window, const std::vector<Rect>& parts)> watch);

// From now until the next Start: at the end of the first event processing
// after every fourth wait of the clock, once the core has painted, every
// shown window is compared with itself painted whole
// afresh, and the first pixel that differs is noted, as "at <ms> ms, pixel
// <x>,<y> of a window of <w>x<h>"; empty while none has. A change the game
// or the toolkit forgot to repaint leaves such a pixel.
void CheckPaints();
const std::string& FirstStalePixel();

std::int64_t Sleeps();
std::int64_t EventPasses();

// What the window shows now, as the player sees its client area: what the
// platform last painted there, and nothing painted for the picture's sake.
// Empty for a window that simulated time did not make.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    Colour At(int x, int y) const { return pixels.at(std::size_t(y) * std::size_t(width) + std::size_t(x)); }
};
Snapshot Render(Form& form);

// Destroys every window without running its handlers, before the platform
// goes.
void CloseAllWindows();

// The platform's backend, which simulated time passes windows, pictures and
// text widths to and which the tests run on when time is not simulated; set
// once the platform is ready.
void UseBackend(Backend& platform);

// Runs a scene inside the running toolkit as Run runs the game: returns 0 when
// the scene ended the program (the windows are then gone), -1 when it returned.
int RunScene(const std::function<void()>& scene);

}  // namespace Toolkit::Simulation
