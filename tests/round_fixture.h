#pragma once

// What the whole-round tests share: a fresh run in simulated time, the
// scripted player and its answers to the boxes, and what the player saw of
// each window after every event processing.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "ride/ride_state.h"
#include "tests/simulated_run.h"
#include "tests/simulation/simulation.h"
#include "windows/speech_balloon.h"
#include "scenes/zumora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Toolkit;
using namespace Zumora;

constexpr std::int64_t epoch = 1'000'000;
constexpr Colour red = Rgb(255, 0, 0);
constexpr Colour blue = Rgb(0, 0, 255);

// Milliseconds after a moment, each with what the player saw from then on.
template <class T>
using Timeline = std::vector<std::pair<std::int64_t, T>>;

// What the player saw, one entry per change, as event processing shows it.
template <class T>
struct Seen {
    std::vector<T> values;
    std::vector<std::int64_t> moments;
    void Note(const T& value)
    {
        if (values.empty() || values.back() != value) {
            values.push_back(value);
            moments.push_back(Simulation::Now());
        }
    }
    std::int64_t MomentOf(const T& value) const
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return moments[i];
        return -1;
    }
    // What the last event pass at `from` showed, then every change before `to`.
    Timeline<T> Over(std::int64_t from, std::int64_t to) const
    {
        Timeline<T> seen;
        for (std::size_t i = 0; i < values.size() && moments[i] < to; ++i) {
            if (moments[i] <= from)
                seen.assign(1, {0, values[i]});
            else
                seen.push_back({moments[i] - from, values[i]});
        }
        return seen;
    }
    T At(std::int64_t moment) const
    {
        Timeline<T> seen = Over(moment, moment + 1);
        return seen.empty() ? T{} : seen.front().second;
    }
};

struct Said {
    std::string text;
    Colour colour = 0;
    bool operator==(const Said& other) const { return text == other.text && colour == other.colour; }
    bool operator!=(const Said& other) const { return !(*this == other); }
};

inline void PrintTo(const Said& said, std::ostream* out)
{
    std::ostringstream colour;
    colour << std::hex << std::setw(6) << std::setfill('0') << said.colour;
    *out << '"' << said.text << "\" in #" << colour.str();
}

inline std::string WindowState(const Form& form)
{
    return !form.Loaded() ? "unloaded" : form.Visible() ? "shown" : "hidden";
}

// The attendant's figure, by the back view it was copied from.
inline std::string SlotPicture()
{
    const Picture& slot = Form1.Image2(0).CurrentPicture();
    if (!slot)
        return "empty";
    const char* views[] = {"standing", "bracing", "pressing"};
    for (int i = 1; i <= 3; ++i)
        if (slot == Form1.Image2(i).CurrentPicture())
            return views[i - 1];
    return "a picture of no back view";
}

// A message box as the player met it, and whether the balloon stood behind it.
inline std::string BoxLine(const std::string& title, const std::string& text, int style, const std::string& balloon)
{
    std::string buttons = style == (OkOnly | Information)     ? "OK"
                          : style == (OkCancel | Information) ? "OK Cancel"
                                                              : "style " + std::to_string(style);
    return title + " | " + text + " | " + buttons + " | balloon " + balloon;
}

inline std::string StoryBox(const std::string& balloon)
{
    return BoxLine(storyTitle, storyText, OkOnly | Information, balloon);
}

// The tail of every round: the epilogue under the last words, then END alone.
inline std::vector<std::string> Tail(const std::string& epilogue)
{
    return {BoxLine("ズモラ!", epilogue, OkOnly | Information, "shown"),
            BoxLine("ズモラ!", "END", OkCancel | Information, "hidden")};
}

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { EndRun(); }

    // A fresh run of the program, nothing seen yet and nothing scripted.
    void Restart()
    {
        StartFreshRun(epoch);
        seen = {};
        onStory = [] {};
        storyReadingMs = 0;
        roundsToPlay = 1;
        endBoxes = 0;
        Simulation::WatchEvents([this] { Watch(); });
        Simulation::AnswerMessageBoxes([this](const Simulation::MessageBoxShown& box) { return Answer(box); });
    }

    void Watch()
    {
        seen.indicator.Note(Form1.Label1.Caption());
        seen.doors.Note(Form1.Shape2.Width());
        seen.slot.Note(SlotPicture());
        seen.portrait.Note(Form1.Image1.Visible());
        seen.exclamation.Note(Form2.Label1.Caption());
        seen.dialogue.Note(Said{Form2.Label2.Caption(), Form2.Label2.ForeColor()});
        seen.cab.Note(WindowState(Form1));
        seen.balloon.Note(WindowState(Form2));
        seen.brake.Note(WindowState(Form3));
        // The brake window is loaded and hidden only through the opening.
        if (WindowState(Form3) == "hidden" && !seen.openingPasses.empty())
            ++seen.openingPasses.back();
    }

    int Answer(const Simulation::MessageBoxShown& box)
    {
        seen.boxes.push_back(BoxLine(box.title, box.text, box.style, WindowState(Form2)));
        if (box.title == storyTitle) {
            seen.storyMoments.push_back(box.at);
            seen.openingPasses.push_back(0);
            onStory();
            if (storyReadingMs > 0)
                Toolkit::Sleep(storyReadingMs);
        }
        if (box.text == "END")
            return ++endBoxes < roundsToPlay ? Cancel : Ok;
        return Ok;
    }

    // Plays rounds until the player says OK in the END box of the last one.
    int Play(int rounds)
    {
        roundsToPlay = rounds;
        return Simulation::RunScene(Main);
    }

    // The moment a round's descent begins: its story box plus the opening.
    std::int64_t FallStart(int round = 0) const { return seen.storyMoments.at(std::size_t(round)) + openingMs; }

    static float DrawFor(int floor) { return (float(floor) - 0.5f) / 600.0f; }

    // A player who holds the brake from 14 s to 17 s into the fall, every round.
    void Hold()
    {
        onStory = [] {
            std::int64_t fall = Simulation::Now() + openingMs;
            Simulation::PressAt(fall + 14000, Form3, 1);
            Simulation::ReleaseAt(fall + 17000, Form3, 1);
        };
    }

    struct Sights {
        Seen<std::string> indicator, exclamation, slot, cab, balloon, brake;
        Seen<float> doors;
        Seen<Said> dialogue;
        Seen<bool> portrait;
        std::vector<std::int64_t> storyMoments;
        std::vector<int> openingPasses;
        std::vector<std::string> boxes;
    } seen;
    std::function<void()> onStory = [] {};
    int storyReadingMs = 0;  // how long the player reads each story box
    int roundsToPlay = 1;
    int endBoxes = 0;
};
