#pragma once

// What the benchmark measures: two rounds of play beside the bare loop,
// start-ups against a reference program, and the figures drawn from them.

#include "bench/desktop.h"
#include "bench/processes.h"

#include <string>
#include <vector>

namespace Bench {

// The unbraked fall's waits, the 1000 floors among them, and the crash
// scene's.
constexpr int fallSlices = 1165;
constexpr int floorsFallen = 1000;
constexpr int crashSlices = 300;
// Start-ups are timed in pairs, the game's and a reference's in turn: a
// single start-up of either varies by tens of percent on a busy machine.
constexpr int startupPairs = 61;

// A repaint: when it began and how many pixels it painted.
struct Burst {
    double at;
    long area;
};

// Two rounds of play: the first unbraked to the crash, beside the bare
// loop; the second with the brake held from full speed until the cab stops.
struct Play {
    double fallSeconds = 0, crashSeconds = 0, bareSeconds = 0;
    std::vector<Burst> floors;
    Rect cabSize;
    std::vector<Burst> ticks;
    double held = 0;
    long roundPeak = 0, runPeak = 0;
    double cpuSeconds = 0;
    double stolenShare = 0;  // of the machine's CPU time in the fall
};

Play PlayTwoRounds(Desktop& desktop, const Program& game, const Program& bareLoop);

// A median with the spread about it: the lower and upper quartiles.
struct Spread {
    double median = 0, low = 0, high = 0;
};

// Start-up to the first paint of the story box, for the game and a reference
// program, and the game's over the reference's pair by pair; the median of
// the reference's peak memory.
struct Startups {
    Spread game, reference, ratio;
    double referencePeakKib = 0;
};

Startups TimeStartups(Desktop& desktop, const Program& game, const Program& reference, const std::string& title);

// The unbraked round against the bare loop; times in seconds.
struct Pace {
    double gameSeconds;    // the fall and the crash
    double ratio;          // to the bare loop
    double overhead;       // per slice, over the bare loop's
    double floorOverhead;  // per slice that repaints a floor
    double quietOverhead;  // per slice that repaints no floor: the crash scene's
};

Pace PaceOf(const Play& play);

// The fall's repaints of the cab window.
struct Repaints {
    int count;
    double perFloor;  // pixels
    long cabArea;     // pixels
    int whole;        // that painted at least the whole window
};

Repaints RepaintsOf(const Play& play);

// Brake ticks per 10 s held.
double TicksPerTen(const Play& play);

}  // namespace Bench
