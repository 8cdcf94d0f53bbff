#include "toolkit/backend.h"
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
    return CurrentBackend().Draw();
}

float Backend::Draw()
{
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace Toolkit
