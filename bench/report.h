#pragma once

// The figures as the benchmark prints them, one a line, each beside its goal
// when it has one.

#include "bench/measuring.h"

#include <string>

namespace Bench {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Print(const char* name, const std::string& value, const char* goal = nullptr, bool met = false);

// What each build is held to: its pace against the bare loop, its share of
// CPU in the fall, and its start-up and memory against the same box alone.
struct Goals {
    double pace;
    double cpu;
    double againstBox;
};
constexpr Goals linuxGoals{1.008, 0.01, 1.1};
constexpr Goals wineGoals{1.015, 0.015, 1.2};

// Pace, repaints and brake ticks.
void PrintPlay(const Play& play, const Goals& goals);

// Start-up and memory against the reference, and the CPU time of the fall.
void PrintAgainst(const Play& play, const Startups& startups, const char* reference, const Goals& goals);

// What an empty window costs beside the game.
void PrintEmpty(const Play& play, const Startups& empty);

}  // namespace Bench
