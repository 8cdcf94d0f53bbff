// The ride's rules: the target floor drawn, one floor's step of the fall,
// and the outcome of a ride.

#include "ride/ride_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace Zumora;

namespace {

// Taken during static initialisation, before any test touches the ride.
const RideState stateAtStart = rideState;

// The largest single below one, 1 - 2^-24. It serves as the highest draw, as a brake a hair under
// 1 and as the fastest speed that still counts as stopped.
const float belowOne = std::nextafter(1.0f, 0.0f);

// The game's pause turns a wait into this many 20 ms slices.
double Slices(float wait)
{
    // The wait is widened to double before the product, so the only rounding is the one to a whole
    // slice, a tie going to the even number in the default mode. Speed 1.1 waits 0.909 s, which is
    // 45.45 slices and so 45; speed 1.5 gives 33.3 and so 33.
    return std::nearbyint(static_cast<double>(wait) * 50.0);
}

// Lets two singles be compared without tolerance. Unlike ==, it also tells 0.0 from -0.0.
std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    // Copying the bytes is the defined way to read a float's pattern; a cast pointer would break
    // the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The target floor stays as it was, so a test that goes on to classify the ride sets it
// separately.
void SetRide(std::int16_t floor, float speed, float brake)
{
    rideState.currentFloor = floor;
    rideState.speed = speed;
    rideState.brake = brake;
}

// Steps without braking until the speed first reaches the ceiling (floor 950),
// or for 50 steps, should it never.
void FallToCeiling()
{
    // Each step adds 1 to the starting 0.1: step 49 reaches 49.1, and step 50 would reach 50.1 but
    // is cut to 50. A failed ASSERT here leaves only this helper, so the caller has to check the
    // floor it ended on.
    StartRide();
    for (int step = 0; step < 50 && rideState.speed < 50.0f; ++step)
        ASSERT_TRUE(StepFloor().has_value());
}

}

TEST(ride_state, AllFieldsZeroAtProgramStart)
{
    EXPECT_EQ(stateAtStart.targetFloor, 0);
    EXPECT_EQ(stateAtStart.currentFloor, 0);
    // Comparing patterns demands positive zero; -0.0 would pass a plain == 0.
    EXPECT_EQ(Bits(stateAtStart.speed), 0u);
    EXPECT_EQ(Bits(stateAtStart.brake), 0u);
}

TEST(ride_state, DrawTargetFloor)
{
    struct Case { float u; std::int16_t floor; };
    // The floor is u × 600 cut to a whole number, plus 1, so 0.5 gives 300 + 1 = 301. The highest
    // draw gives 599.99996, hence 600 and never 601. For the draws just under 3, 6 and 9 the
    // product must not be rounded to single before the cut, or each would come out one floor
    // higher.
    const Case cases[] = {
        {0.0f, 1},
        {std::numeric_limits<float>::denorm_min(), 1},
        {0.5f, 301},
        {belowOne, 600},
        // u × 600 lies just below 3, 6 and 9 in double but rounds onto them in single.
        {0.00499999989f, 3},
        {0.00999999978f, 6},
        {0.0149999997f, 9},
        {std::nextafter(0.005f, 1.0f), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u = " << c.u);
        // No draw gives -1, so a floor that was returned but not stored would show up here.
        rideState.targetFloor = -1;
        EXPECT_EQ(DrawTargetFloor(c.u), c.floor);
        EXPECT_EQ(rideState.targetFloor, c.floor);
    }
}

TEST(ride_state, StartRideResetsTheFallButKeepsTheRequest)
{
    // Every field starts with a value StartRide would not give it, so a field it failed to reset,
    // or a target it wrongly cleared, is caught.
    rideState = {123, 17, -0.5f, 12.0f};
    StartRide();
    EXPECT_EQ(rideState.targetFloor, 123);
    EXPECT_EQ(rideState.currentFloor, 1000);
    EXPECT_EQ(Bits(rideState.speed), Bits(0.1f));
    EXPECT_EQ(Bits(rideState.brake), Bits(0.0f));
}

TEST(ride_state, OneStep)
{
    // A step that stops the cab still stores its new speed, so newSpeed is checked in both cases.
    // The slices count only when the cab moves; the 0 in the other rows is a filler.
    struct Case {
        const char* name;
        std::int16_t floor;
        float speed, brake;
        bool moves;
        float newSpeed;
        double slices;
    };
    // The new speed is speed + 1 - brake, worked out in double, stored as a single, and only then
    // held against 50 and 1. The rows around 1 pin that order: 1 - 2^-26 and the tie 1 - 2^-25
    // both store as 1 and move, while 1 - 2^-24 is itself a single and stops. A test on the double
    // sum would stop all three.
    const Case cases[] = {
        {"first step of a ride", 1000, 0.1f, 0.0f, true, 1.1f, 45},
        {"speed exactly 1 still moves", 500, 0.5f, 0.5f, true, 1.0f, 50},
        {"sum below 1 stored as 1 moves", 500, 0x1p-7f, 0x1p-7f + 0x1p-26f, true, 1.0f, 50},
        {"halfway below 1 rounds to even 1", 500, 0.25f, 0.25f + 0x1p-25f, true, 1.0f, 50},
        {"just below 1 stops", 500, 0.25f, 0.25f + 0x1p-24f, false, belowOne, 0},
        {"sum of exactly 50 stays", 960, 49.0f, 0.0f, true, 50.0f, 1},
        {"sum above 50 is cut", 960, 49.25f, 0.0f, true, 50.0f, 1},
        {"ceiling held without brake", 900, 50.0f, 0.0f, true, 50.0f, 1},
        {"brake 1 keeps the speed", 900, 7.25f, 1.0f, true, 7.25f, 7},
        {"brake above 1 at the ceiling", 900, 50.0f, 1.5f, true, 49.5f, 1},
        {"brake at the cap", 900, 50.0f, 40.0f, true, 11.0f, 5},
        {"slowing to 1.5 moves", 400, 3.5f, 3.0f, true, 1.5f, 33},
        {"slowing to -0.5 stops", 400, 1.5f, 3.0f, false, -0.5f, 0},
        {"slowing to exactly 0 stops", 400, 1.0f, 2.0f, false, 0.0f, 0},
        {"step onto floor 0", 1, 2.0f, 0.5f, true, 2.5f, 20},
        {"stop on floor 1", 1, 1.5f, 2.0f, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRide(c.floor, c.speed, c.brake);
        std::optional<float> wait = StepFloor();
        EXPECT_EQ(Bits(rideState.speed), Bits(c.newSpeed));
        EXPECT_EQ(Bits(rideState.brake), Bits(c.brake));
        // An ASSERT, since the branch below reads *wait, which is undefined when the step returned
        // nothing.
        ASSERT_EQ(wait.has_value(), c.moves);
        if (c.moves) {
            EXPECT_EQ(rideState.currentFloor, c.floor - 1);
            EXPECT_EQ(Bits(*wait), Bits(static_cast<float>(1.0 / c.newSpeed)));
            EXPECT_EQ(Slices(*wait), c.slices);
        } else {
            // The stopping step leaves the cab on the floor it was on, although the speed has
            // already changed.
            EXPECT_EQ(rideState.currentFloor, c.floor);
        }
    }
}

TEST(ride_state, ClassifyRide)
{
    struct Case { std::int16_t target, current; RideOutcome outcome; };
    // Up to 10 floors off on either side is near, 11 is far. Floor 0 is a crash before any
    // distance counts: targets 1 and 5 are only 1 and 5 floors away from it and would otherwise be
    // near.
    const Case cases[] = {
        {300, 300, RideOutcome::Exact},
        {300, 301, RideOutcome::Near},
        {300, 299, RideOutcome::Near},
        {300, 305, RideOutcome::Near},
        {300, 295, RideOutcome::Near},
        {300, 310, RideOutcome::Near},
        {300, 290, RideOutcome::Near},
        {300, 311, RideOutcome::Far},
        {300, 289, RideOutcome::Far},
        {1, 999, RideOutcome::Far},
        {600, 1, RideOutcome::Far},
        {1, 1, RideOutcome::Exact},
        {1, 0, RideOutcome::Crash},
        {5, 0, RideOutcome::Crash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << ", floor " << c.current);
        rideState.targetFloor = c.target;
        rideState.currentFloor = c.current;
        EXPECT_EQ(ClassifyRide(), c.outcome);
    }
}

TEST(ride_state, StepOntoFloorZeroIsACrashEvenIfTheNextStepWouldStop)
{
    // 1.5 + 1 - 1.4 = 1.1 carries the cab from floor 1 to 0. The next step would give 1.1 + 1 -
    // 1.4 = 0.7 and stop, but a stop on floor 0 must not turn the crash into a near miss of target
    // 1.
    rideState.targetFloor = 1;
    SetRide(1, 1.5f, 1.4f);
    ASSERT_TRUE(StepFloor().has_value());
    EXPECT_EQ(rideState.currentFloor, 0);
    EXPECT_EQ(ClassifyRide(), RideOutcome::Crash);

    EXPECT_FALSE(StepFloor().has_value());
    EXPECT_EQ(rideState.currentFloor, 0);
    EXPECT_EQ(ClassifyRide(), RideOutcome::Crash);
}

TEST(ride_state, UnbrakedRideCrashesAfter1000StepsAnd1165Slices)
{
    rideState.targetFloor = 300;
    StartRide();
    // Index k holds the speed and slices of step k + 1, which lands on floor 999 - k.
    std::vector<float> speeds;
    std::vector<double> slices;
    // The loop ends once floor 0 is reached, so the 1000 entries checked below include the landing
    // on the ground.
    while (rideState.currentFloor >= 1) {
        std::optional<float> wait = StepFloor();
        ASSERT_TRUE(wait.has_value()) << "stopped on floor " << rideState.currentFloor;
        speeds.push_back(rideState.speed);
        slices.push_back(Slices(*wait));
    }
    ASSERT_EQ(speeds.size(), 1000u);
    EXPECT_EQ(ClassifyRide(), RideOutcome::Crash);

    // Below the ceiling the speeds carry the rounding of repeated single additions, hence the
    // tolerance. From step 50 on they are cut to exactly 50 and can be compared bit for bit.
    for (std::size_t k = 0; k < 49; ++k)
        EXPECT_NEAR(speeds[k], k + 1.1, 1e-4) << "step " << k + 1;
    for (std::size_t k = 49; k < 1000; ++k)
        ASSERT_EQ(Bits(speeds[k]), Bits(50.0f)) << "step " << k + 1;

    // Speeds 1.1, 2.1 and 3.1 give 45.45, 23.8 and 16.1 slices. The change from 2 slices to 1
    // falls between speed 33.1 (1.51 slices) and 34.1 (1.47).
    EXPECT_EQ(slices[0], 45);
    EXPECT_EQ(slices[1], 24);
    EXPECT_EQ(slices[2], 16);
    EXPECT_EQ(slices[32], 2);
    for (std::size_t k = 33; k < 1000; ++k)
        ASSERT_EQ(slices[k], 1) << "step " << k + 1;

    // The first 49 floors, where the cab still gains speed, are summed apart from the 951 at the
    // ceiling, which last one slice each. Together they make 1165 slices, or 23.3 s.
    double upper = 0, lower = 0;
    for (std::size_t k = 0; k < 1000; ++k)
        (k < 49 ? upper : lower) += slices[k];
    EXPECT_EQ(upper, 214);
    EXPECT_EQ(lower, 951);
}

TEST(ride_state, BrakeHeldAtTheCeiling)
{
    // At the ceiling a brake above 1 takes brake - 1 off the speed at each step. With 1.5 the
    // speed is 50 - 98 × 0.5 = 1 after 98 moves, which still moves, and the next step gives 0.5
    // and stops. With 3 it is 2 after 24 moves, then 0.
    struct Case { float brake; int movesBeforeStop; };
    // -1: the cab never stops and reaches the ground at full speed.
    const Case cases[] = {
        {0.0f, -1},
        {0.5f, -1},
        {belowOne, -1},
        {1.0f, -1},
        {1.5f, 98},
        {2.0f, 49},
        {3.0f, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "brake " << c.brake);
        rideState.targetFloor = 600;
        FallToCeiling();
        // This also catches a failure inside FallToCeiling, whose own ASSERT does not end this
        // test.
        ASSERT_EQ(rideState.currentFloor, 950);
        rideState.brake = c.brake;
        int moves = 0;
        while (rideState.currentFloor >= 1) {
            if (!StepFloor())
                break;
            ++moves;
            // The speeds expected here are multiples of 0.5, which a single holds exactly, so
            // comparing bits is fair.
            float expected = c.brake > 1.0f ? 50.0f - moves * (c.brake - 1.0f) : 50.0f;
            ASSERT_EQ(Bits(rideState.speed), Bits(expected)) << "after " << moves << " moves";
        }
        if (c.movesBeforeStop < 0) {
            EXPECT_EQ(moves, 950);
            EXPECT_EQ(ClassifyRide(), RideOutcome::Crash);
        } else {
            EXPECT_EQ(moves, c.movesBeforeStop);
            // The stops fall on floors 852, 901 and 926, all far from the target of 600.
            EXPECT_EQ(rideState.currentFloor, 950 - c.movesBeforeStop);
            EXPECT_LT(rideState.speed, 1.0f);
            EXPECT_EQ(ClassifyRide(), RideOutcome::Far);
        }
    }
}

TEST(ride_state, BrakeOfOneOrLessNeverSlowsTheCab)
{
    for (float brake : {belowOne, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "brake " << brake);
        StartRide();
        // One step without brake comes first: from 0.1 a brake of 1 would leave the speed at 0.1
        // and stop the cab at once.
        ASSERT_TRUE(StepFloor().has_value());
        rideState.brake = brake;
        float previous = rideState.speed;
        while (rideState.currentFloor >= 1) {
            ASSERT_TRUE(StepFloor().has_value()) << "stopped on floor " << rideState.currentFloor;
            // Equality is allowed because a brake of 1 keeps the speed, and one just below it adds
            // only 2^-24, which can vanish when the sum is stored.
            ASSERT_GE(rideState.speed, previous);
            previous = rideState.speed;
        }
        EXPECT_EQ(ClassifyRide(), RideOutcome::Crash);
    }
}

namespace {

// One call of StepFloor: the brake it worked with, then the floor and speed it left. The wait is 0
// when the cab stopped. Speed and wait are kept as patterns so that two rides can be compared
// exactly.
struct Step {
    float brake;
    bool moved;
    std::int16_t floor;
    std::uint32_t speedBits;
    std::uint32_t waitBits;
};

// The rules written out once more, straight from their description, for a
// ride that starts at 1000 and 0.1 unless told otherwise.
std::vector<Step> ReferenceRide(const std::vector<float>& brakes, int floor = 1000, float speed = 0.1f)
{
    // Takes one brake for each step and ends at whichever comes first: a stop, the landing on
    // floor 0, or the end of the list. The step that stops or lands is still recorded as the last
    // entry.
    std::vector<Step> steps;
    for (float brake : brakes) {
        double sum = static_cast<double>(speed) + 1.0 - static_cast<double>(brake);
        // The sum has to go through a single before the two comparisons, or sums a hair below 1
        // would stop the cab instead of moving it.
        speed = static_cast<float>(sum);
        if (speed > 50.0f)
            speed = 50.0f;
        if (speed < 1.0f) {
            steps.push_back({brake, false, static_cast<std::int16_t>(floor), Bits(speed), 0});
            break;
        }
        --floor;
        float wait = static_cast<float>(1.0 / static_cast<double>(speed));
        steps.push_back({brake, true, static_cast<std::int16_t>(floor), Bits(speed), Bits(wait)});
        if (floor < 1)
            break;
    }
    return steps;
}

// Drives a ride the way the descent does, holding the brake while the cab is between holdFrom and
// releaseAt: every 100 ms of slices held adds four steps of 0.01 to the total.
std::vector<Step> BrakedRide(int holdFrom, int releaseAt)
{
    std::vector<Step> steps;
    StartRide();
    double slicesSoFar = 0;
    while (rideState.currentFloor >= 1) {
        // Read before the step, because the brake is raised only afterwards, during the floor's
        // wait, and so first counts at the next step.
        float brake = rideState.brake;
        std::optional<float> wait = StepFloor();
        steps.push_back({brake, wait.has_value(), rideState.currentFloor, Bits(rideState.speed),
                         wait ? Bits(*wait) : 0u});
        if (!wait)
            break;
        double slices = Slices(*wait);
        // Counts the multiples of five slices passed during this wait, so what is left over from
        // one floor carries into the next. With 45 slices gone and a wait of 29, that is 14 - 9 =
        // 5 ticks.
        int ticks = static_cast<int>(std::floor((slicesSoFar + slices) / 5) - std::floor(slicesSoFar / 5));
        slicesSoFar += slices;
        // The floor just reached decides: holdFrom itself is held, releaseAt no longer is.
        bool held = rideState.currentFloor <= holdFrom && rideState.currentFloor > releaseAt;
        // Each 0.01 is added and stored as a single on its own, so the rounding builds up step by
        // step, which one larger addition might not reproduce.
        for (int i = 0; held && i < 4 * ticks; ++i)
            rideState.brake = static_cast<float>(static_cast<double>(rideState.brake) + 0.01);
    }
    return steps;
}

// The inverse of Bits, for getting a speed or wait back out of a Step.
float FromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The wait of every floor the cab moved to, in slices.
std::vector<double> SlicesOf(const std::vector<Step>& ride)
{
    std::vector<double> slices;
    // A stopping step has no wait, and its stored 0 must not be counted as one.
    for (const Step& s : ride)
        if (s.moved)
            slices.push_back(Slices(FromBits(s.waitBits)));
    return slices;
}

// Feeds the brakes a ride recorded back through the reference. That always begins at floor 1000
// and speed 0.1, so the ride must have begun with StartRide. If the reference stops sooner the
// lengths differ; if the ride stopped too soon, the moved flags of its last step do.
void ExpectSameAsReference(const std::vector<Step>& ride)
{
    std::vector<float> brakes;
    for (const Step& s : ride)
        brakes.push_back(s.brake);
    std::vector<Step> reference = ReferenceRide(brakes);
    ASSERT_EQ(ride.size(), reference.size());
    for (std::size_t i = 0; i < ride.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        EXPECT_EQ(ride[i].moved, reference[i].moved);
        EXPECT_EQ(ride[i].floor, reference[i].floor);
        EXPECT_EQ(ride[i].speedBits, reference[i].speedBits);
        EXPECT_EQ(ride[i].waitBits, reference[i].waitBits);
    }
}

}

// Both the reference and the held-brake driver are copies of rules; these
// numbers were worked out by hand, so a fault copied into them fails here.
TEST(ride_state, ReferenceMeetsHandWorkedNumbers)
{
    // One brake more than the fall needs, so a length of 1000 shows that the reference ended by
    // itself on floor 0 and not for want of brakes.
    std::vector<Step> unbraked = ReferenceRide(std::vector<float>(1001, 0.0f));
    ASSERT_EQ(unbraked.size(), 1000u) << "the step onto floor 0 is the last";
    EXPECT_EQ(unbraked.back().floor, 0);
    for (int k = 1; k <= 49; ++k)
        EXPECT_EQ(unbraked[std::size_t(k - 1)].speedBits, Bits(static_cast<float>(k + 0.1))) << "step " << k;
    EXPECT_EQ(unbraked[49].speedBits, Bits(50.0f)) << "50.1 cut to 50 at step 50";
    std::vector<double> slices = SlicesOf(unbraked);
    EXPECT_EQ(std::vector<double>(slices.begin(), slices.begin() + 3), (std::vector<double>{45, 24, 16}));
    double upper = 0, lower = 0;
    for (std::size_t k = 0; k < slices.size(); ++k)
        (k < 49 ? upper : lower) += slices[k];
    EXPECT_EQ(upper, 214) << "floors 999 to 951";
    EXPECT_EQ(lower, 951) << "floors 950 to 0";

    // A brake held fixed from floor 950, where the speed first is 50.
    struct Fixed { float brake; int moves; };
    for (const Fixed& c : {Fixed{1.5f, 98}, Fixed{2.0f, 49}, Fixed{3.0f, 24}}) {
        SCOPED_TRACE(testing::Message() << "brake " << c.brake);
        // Fifty steps without brake bring the cab to floor 950 at speed 50. The brake then lasts
        // five steps more than the moves expected, so the ride ends by stopping, and that stop is
        // the extra 1 in the length.
        std::vector<float> brakes(50, 0.0f);
        brakes.resize(std::size_t(50 + c.moves + 5), c.brake);
        std::vector<Step> ride = ReferenceRide(brakes);
        ASSERT_EQ(ride.size(), std::size_t(50 + c.moves + 1));
        EXPECT_EQ(ride[49].floor, 950);
        EXPECT_FALSE(ride.back().moved);
        EXPECT_EQ(ride.back().floor, 950 - c.moves);
        EXPECT_LT(FromBits(ride.back().speedBits), 1.0f);
    }

    // 3.5 + 1 - 3 = 1.5 moves for 33 slices; 1.5 + 1 - 3 = -0.5 stops.
    std::vector<Step> slowing = ReferenceRide({3.0f, 3.0f, 3.0f}, 400, 3.5f);
    // Three brakes go in but two steps come out, because nothing is recorded after a stop.
    ASSERT_EQ(slowing.size(), 2u);
    EXPECT_TRUE(slowing[0].moved);
    EXPECT_EQ(slowing[0].speedBits, Bits(1.5f));
    EXPECT_EQ(SlicesOf(slowing), std::vector<double>{33});
    EXPECT_FALSE(slowing[1].moved);
    EXPECT_EQ(slowing[1].floor, 399);
    EXPECT_EQ(slowing[1].speedBits, Bits(-0.5f));
}

// Held from the first floor: the brake ticks at every fifth slice of the
// fall, four steps of 0.01 a tick; each floor sees the brake of the floors before.
//   floor 999: 1.1 for 45 slices, 9 ticks, brake 0.36
//   998: 1.74 for 29, 5 ticks, 0.56     997: 2.18 for 23, 5 ticks, 0.76
//   996: 2.42 for 21, 4 ticks, 0.92     995: 2.50 for 20, 4 ticks, 1.08
//   994: 2.42 for 21, 4 ticks, 1.24     993: 2.18 for 23, 5 ticks, 1.44
//   992: 1.74 for 29, 6 ticks, 1.68     991: 1.06 for 47, 9 ticks, 2.04
//   then 1.06 + 1 - 2.04 = 0.02: the cab stops on floor 991.
TEST(ride_state, BrakeHeldFromTheFirstFloorMeetsHandWorkedNumbers)
{
    std::vector<Step> ride = BrakedRide(999, 0);
    EXPECT_EQ(SlicesOf(ride), (std::vector<double>{45, 29, 23, 21, 20, 21, 23, 29, 47}));
    ASSERT_FALSE(ride.empty());
    EXPECT_FALSE(ride.back().moved);
    EXPECT_EQ(ride.back().floor, 991);
    // The brake is by now the sum of 204 additions of 0.01, each rounded to single, so it and the
    // speed are only close to the hand-worked values.
    EXPECT_NEAR(FromBits(ride.back().speedBits), 0.02, 1e-4);
    EXPECT_NEAR(ride.back().brake, 2.04, 1e-4);
}

TEST(ride_state, GrowingBrakeAgreesBitForBitWithReference)
{
    struct Case { int holdFrom, releaseAt; bool stops; };
    // A release leaves the brake where it is, so the cab stops only if the brake got past 1. From
    // 900 to 850 it is held for 50 floors of one slice, 10 ticks, and reaches 0.40; from 999 to
    // 995 it reaches 0.92. From 960 to 800 it reaches 1.28 and goes on slowing the cab after the
    // release.
    const Case cases[] = {
        {999, 0, true},
        {960, 0, true},
        {900, 850, false},
        {960, 800, true},
        {600, 0, true},
        {999, 995, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held from " << c.holdFrom << " to " << c.releaseAt);
        std::vector<Step> ride = BrakedRide(c.holdFrom, c.releaseAt);
        ASSERT_FALSE(ride.empty());
        EXPECT_EQ(!ride.back().moved, c.stops);
        ExpectSameAsReference(ride);
    }
}

TEST(ride_state, RandomBrakeRaisesAgreeBitForBitWithReference)
{
    // Fixed seeds repeat the same rides with a given standard library, though the distribution may
    // draw differently in another. The check does not depend on that, since it replays whatever
    // brakes were recorded, and it makes no claim about whether the ride stops or crashes.
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int> raises(0, 6);
        std::vector<Step> ride;
        StartRide();
        while (rideState.currentFloor >= 1) {
            float brake = rideState.brake;
            std::optional<float> wait = StepFloor();
            ride.push_back({brake, wait.has_value(), rideState.currentFloor, Bits(rideState.speed),
                            wait ? Bits(*wait) : 0u});
            if (!wait)
                break;
            // From 0 to 6 raises follow each floor, after its step is recorded, so each entry
            // holds the brake its own step used.
            for (int i = raises(generator); i > 0; --i)
                rideState.brake = static_cast<float>(static_cast<double>(rideState.brake) + 0.01);
        }
        ExpectSameAsReference(ride);
    }
}
