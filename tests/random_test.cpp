// The game's random draws in simulated time: below one, in 24 bits, the
// same after a reseed at the same moment, others a moment later.

#include "tests/platforms.h"
#include "tests/simulation/simulation.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Toolkit;

class RandomTest : public OnSimulatedPlatform {};

TEST_F(RandomTest, DrawsStayBelowOneAndReseedRepeats)
{
    Randomize();
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float u = Rnd();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_EQ(u * 16777216.0f, std::floor(u * 16777216.0f)) << "24 random bits";
        first.push_back(u);
    }
    Randomize();
    for (float u : first)
        ASSERT_EQ(Rnd(), u) << "the same moment gives the same draws";
    Simulation::Start(1001);
    Randomize();
    std::vector<float> later;
    for (std::size_t i = 0; i < 3; ++i)
        later.push_back(Rnd());
    EXPECT_NE(later, std::vector<float>(first.begin(), first.begin() + 3)) << "a moment later, other draws";
    Simulation::ForceDraws({0.25f});
    EXPECT_EQ(Rnd(), 0.25f);
}

}  // namespace
