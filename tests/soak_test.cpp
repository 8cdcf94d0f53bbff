// A long run in simulated time with a random player: any button pressed and
// released at any moment in any window, every box answered at random. The
// ride's values stay in range at every event pass, presses on the windows
// without mouse handlers change nothing, and memory stays flat while the
// brake window comes and goes every round.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "ride/ride_state.h"
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"
#include "windows/speech_balloon.h"
#include "scenes/zumora.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

using namespace Toolkit;
using namespace Zumora;

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ZUMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUMORA_ASAN 1
#endif
#endif

// Under AddressSanitizer a round costs several times as much; the leak checker
// at exit stands in for the resident size there, which its quarantine of freed
// memory would swamp anyway. Under Wine a round costs about 0.8 s, most of it
// Wine's message calls and paints, and in Chromium about 0.2 s, most of it
// the page's canvases and its turns: fewer rounds, and the Linux build alone
// measures the memory.
#if defined(ZUMORA_ASAN)
constexpr int soakRounds = 300;
constexpr int twinRounds = 30;
constexpr bool measureMemory = false;
#elif defined(__EMSCRIPTEN__)
constexpr int soakRounds = 200;
constexpr int twinRounds = 20;
constexpr bool measureMemory = false;
#elif defined(_WIN32)
constexpr int soakRounds = 100;
constexpr int twinRounds = 20;
constexpr bool measureMemory = false;
#else
constexpr int soakRounds = 1000;
constexpr int twinRounds = 30;
constexpr bool measureMemory = true;
#endif
constexpr int memoryFromRound = 100;

// Story box to END box of an unbraked round: opening, fall and crash scene.
constexpr std::int64_t roundMs = openingMs + 1165 * 20 + 6000;
constexpr int buttons[] = {1, 2, 4};

// Resident size in bytes, or -1 where /proc/self/statm is not to be had.
long ResidentBytes()
{
#ifdef __linux__
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0, resident = -1;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
#else
    return -1;
#endif
}

struct RoundSeen {
    std::int16_t stopFloor, targetFloor;
    float brake;
    std::int64_t endAt;
    std::string epilogue;
    bool operator==(const RoundSeen& other) const
    {
        return stopFloor == other.stopFloor && targetFloor == other.targetFloor && brake == other.brake &&
               endAt == other.endAt && epilogue == other.epilogue;
    }
};

std::ostream& operator<<(std::ostream& out, const RoundSeen& round)
{
    return out << "{stop " << round.stopFloor << ", target " << round.targetFloor << ", brake " << round.brake
               << ", END at " << round.endAt << ", " << round.epilogue << "}";
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { EndRun(); }

    // A fresh run of the program, and nothing recorded yet.
    void Restart()
    {
        StartFreshRun(5'000'000);
        stories = 0;
        passes = 0;
        drawn = false;
        firstStray.clear();
        rounds.clear();
        Simulation::WatchEvents([this] { Watch(); });
        Simulation::AnswerMessageBoxes([this](const Simulation::MessageBoxShown& box) { return Answer(box); });
    }

    // Plays until the player says OK in the END box of the last round.
    int Play(int rounds, unsigned seed, bool idlePresses)
    {
        roundsToPlay = rounds;
        brakeHand.seed(seed);
        idleHand.seed(seed ^ 0x9e3779b9u);
        withIdlePresses = idlePresses;
        return Simulation::RunScene(Main);
    }

    // The ride's values as every event pass leaves them; the first stray one
    // is kept with its moment.
    void Watch()
    {
        ++passes;
        if (Form2.Label2.Caption().find("階を頼む。") != std::string::npos)
            drawn = true;
        std::ostringstream stray;
        if (!(rideState.brake >= 0 && rideState.brake <= 40.13f))
            stray << "brake " << rideState.brake << ' ';
        if (rideState.currentFloor < 0 || rideState.currentFloor > 1000)
            stray << "currentFloor " << rideState.currentFloor << ' ';
        if (drawn && (rideState.targetFloor < 1 || rideState.targetFloor > 600))
            stray << "targetFloor " << rideState.targetFloor << ' ';
        if (!stray.str().empty() && firstStray.empty())
            firstStray = stray.str() + "at " + std::to_string(Simulation::Now()) + " ms in round " +
                         std::to_string(rounds.size() + 1);
    }

    int Answer(const Simulation::MessageBoxShown& box)
    {
        if (box.title == storyTitle) {
            ++stories;
            PlanRound(box.at);
            return Either();
        }
        if (box.text != "END") {
            epilogue = box.text;
            return Either();
        }
        rounds.push_back({rideState.currentFloor, rideState.targetFloor, rideState.brake, box.at, epilogue});
        if (rounds.size() == std::size_t(memoryFromRound))
            residentAtFirst = ResidentBytes();
        if (rounds.size() == std::size_t(roundsToPlay)) {
            residentAtLast = ResidentBytes();
            return Ok;
        }
        return Cancel;
    }

    int Either() { return std::bernoulli_distribution(0.5)(brakeHand) ? Ok : Cancel; }

    // Presses and releases for the round that this story box opens, anywhere
    // from the box to past the longest round. Half the rounds also get a
    // proper hold on the brake somewhere in the fall, so that cabs stop too.
    void PlanRound(std::int64_t story)
    {
        std::uniform_int_distribution<std::int64_t> anyMoment(0, roundMs + 2000);
        std::uniform_int_distribution<int> anyButton(0, 2);
        std::bernoulli_distribution coin(0.5);
        int brakeActions = std::uniform_int_distribution<int>(0, 8)(brakeHand);
        for (int i = 0; i < brakeActions; ++i)
            Act(story + anyMoment(brakeHand), Form3, coin(brakeHand), buttons[anyButton(brakeHand)]);
        if (coin(brakeHand)) {
            std::int64_t press = story + openingMs + std::uniform_int_distribution<std::int64_t>(0, 22000)(brakeHand);
            std::int64_t hold = std::uniform_int_distribution<std::int64_t>(0, 6000)(brakeHand);
            Simulation::PressAt(press, Form3, buttons[anyButton(brakeHand)]);
            Simulation::ReleaseAt(press + hold, Form3, buttons[anyButton(brakeHand)]);
        }
        int idleActions = std::uniform_int_distribution<int>(0, 12)(idleHand);
        for (int i = 0; i < idleActions; ++i) {
            Form& window = coin(idleHand) ? static_cast<Form&>(Form1) : static_cast<Form&>(Form2);
            std::int64_t at = story + anyMoment(idleHand);
            bool press = coin(idleHand);
            int button = buttons[anyButton(idleHand)];
            if (withIdlePresses)
                Act(at, window, press, button);
        }
    }

    static void Act(std::int64_t at, Form& window, bool press, int button)
    {
        if (press)
            Simulation::PressAt(at, window, button);
        else
            Simulation::ReleaseAt(at, window, button);
    }

    std::mt19937 brakeHand, idleHand;
    bool withIdlePresses = true;
    int roundsToPlay = 1;
    int stories = 0;
    long passes = 0;
    bool drawn = false;
    std::string firstStray, epilogue;
    std::vector<RoundSeen> rounds;
    long residentAtFirst = -1, residentAtLast = -1;
};

TEST_F(SoakTest, RandomRoundsStayInRangeAndMemoryFlat)
{
    ASSERT_EQ(Play(soakRounds, 20240601u, true), 0) << "ended by OK in the last END box";
    EXPECT_EQ(stories, soakRounds);
    ASSERT_EQ(rounds.size(), std::size_t(soakRounds));
    EXPECT_EQ(passes, Simulation::EventPasses()) << "every event pass was watched";
    EXPECT_EQ(firstStray, "") << "a value out of its range";

    int crashes = 0, stops = 0;
    for (const RoundSeen& round : rounds)
        (round.stopFloor < 1 ? crashes : stops) += 1;
    std::printf("%d rounds: %d crashes, %d stops\n", soakRounds, crashes, stops);
    EXPECT_GT(crashes, soakRounds / 10) << "the random player lets cabs fall";
    EXPECT_GT(stops, soakRounds / 10) << "and stops them";
    EXPECT_FALSE(Form3.Loaded());
    EXPECT_EQ(Form3.brakeHeld, 0);

    if (!measureMemory || residentAtFirst < 0) {
        std::printf("resident size not measured: %s\n", measureMemory ? "no /proc/self/statm" : "not in this build");
        return;
    }
    // The simulation keeps a record of every message box, about 0.7 KB a
    // round, 0.6 MB over these 900 rounds, and Qt's font caches fill up to a
    // few hundred KB. A brake window left behind each round, with its native
    // window and backing store, costs about 35 KB a round, 30 MB in all.
    long growth = residentAtLast - residentAtFirst;
    std::printf("resident size %ld KB at round %d, %ld KB at round %d\n", residentAtFirst / 1024, memoryFromRound,
                residentAtLast / 1024, soakRounds);
    EXPECT_LT(growth, 2L * 1024 * 1024) << "grew by " << growth / 1024 << " KB";
}

// The same player, with and without its presses on the cab window and the
// balloon: every round ends on the same floor at the same moment.
TEST_F(SoakTest, PressesOnWindowsWithoutMouseHandlersChangeNothing)
{
    ASSERT_EQ(Play(twinRounds, 77u, true), 0);
    std::vector<RoundSeen> withPresses = rounds;
    EXPECT_EQ(firstStray, "");

    Restart();
    ASSERT_EQ(Play(twinRounds, 77u, false), 0);
    EXPECT_EQ(rounds, withPresses);
}

}  // namespace
