// Randomize and Rnd: draws seeded from the backend's wall clock, or the
// tests' own draws where their simulated time gives them.

#include "toolkit/core.h"
#include "toolkit/toolkit.h"

#include <random>

namespace Toolkit {

namespace {

std::mt19937 generator;

}  // namespace

void Randomize()
{
    std::uint64_t seed = CurrentBackend().ClockSeed();
    generator.seed(std::uint32_t(seed ^ (seed >> 32)));
}

float Rnd()
{
    float value;
    if (TestSeam::Hooks* hooks = TestHooks(); hooks && hooks->Draw(value))
        return value;
    // Keeps 24 bits, which a float holds exactly: at most 16777215/16777216, below 1.
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace Toolkit
