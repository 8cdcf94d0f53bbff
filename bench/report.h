#pragma once

// The figures as the benchmark prints them, one a line, each beside its goal
// when it has one.

#include "bench/measuring.h"

#include <string>

namespace Bench {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Print(const char* name, const std::string& value, const char* goal = nullptr, bool met = false);

// Pace, repaints and brake ticks.
void PrintPlay(const Play& play);

// Start-up and memory against the reference, at most `goal` times its own,
// and the CPU time of the fall.
void PrintAgainst(const Play& play, const Startups& startups, const char* reference, double goal);

// What an empty window costs beside the game.
void PrintEmpty(const Play& play, const Startups& empty);

}  // namespace Bench
