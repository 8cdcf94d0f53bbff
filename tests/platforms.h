#pragma once

// The two platforms the toolkit's rooms run their cases on: the core's fake
// (tests/fake_platform.h) and simulated time over the build's real backend.
// What holds on both is the core's rule, not one platform's.

#include "tests/fake_platform.h"
#include "tests/simulation/simulation.h"
#include "toolkit/backend.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Toolkit {

enum class Platform { Fake, Simulated };

inline std::string PlatformName(const ::testing::TestParamInfo<Platform>& info)
{
    return info.param == Platform::Fake ? "Fake" : "Simulated";
}

inline void PrintTo(Platform platform, std::ostream* out)
{
    *out << (platform == Platform::Fake ? "the fake platform" : "simulated time");
}

// A window of the tests: 200 by 100 pixels, a timer of 100 ms, and a note of
// every handler the core runs.
class ProbeForm : public Form {
public:
    explicit ProbeForm(BorderStyle border = BorderStyle::FixedSingle) : Form(border, border == BorderStyle::FixedSingle) {}
    // A form of a case goes before the case's platform: its window goes with
    // it, or the core's list of windows would keep a form that is gone.
    ~ProbeForm() override
    {
        onQueryUnload = nullptr;
        endOnClose = false;
        Unload(*this);
    }

    std::vector<std::string> events;
    int ticks = 0;
    bool endOnClose = false;
    std::function<void()> onQueryUnload;
    std::function<void()> onLoad;

protected:
    void Design() override
    {
        SetCaption("probe");
        SetClientSize(200 * twipsPerPixel, 100 * twipsPerPixel);
        Timer1.SetInterval(100);
        Timer1.SetEnabled(true);
    }
    void Load() override
    {
        events.push_back("Load");
        if (onLoad)
            onLoad();
    }
    void QueryUnload(int mode) override
    {
        events.push_back("QueryUnload " + std::to_string(mode));
        if (onQueryUnload)
            onQueryUnload();
        if (endOnClose && mode != FormCode)
            End();
    }
    void MouseDown(int button) override { events.push_back("MouseDown " + std::to_string(button)); }
    void MouseUp(int button) override { events.push_back("MouseUp " + std::to_string(button)); }
    void Timer() override { ++ticks; }
};

// The case runs on the platform its fixture names; the player's input
// arrives at the next event processing.
class OnPlatform : public ::testing::Test {
protected:
    explicit OnPlatform(Platform on) : platform(on) {}

    void SetUp() override
    {
        if (platform == Platform::Fake) {
            before = &CurrentBackend();
            SetBackend(fake);
            fakeWindowsDestroyed = 0;
        } else {
            Simulation::Start(1000);
        }
    }
    void TearDown() override
    {
        DestroyAllWindows();
        if (platform == Platform::Fake)
            SetBackend(*before);
        else
            Simulation::Stop();
    }

    std::int64_t Clock() const { return platform == Platform::Fake ? fake.clock : Simulation::Now(); }

    void CloseFromOutside(Form& form)
    {
        if (platform == Platform::Fake)
            fake.pending.push_back([&form] { FakeOf(form).events.CloseRequested(); });
        else
            Simulation::CloseAt(Simulation::Now(), form);
    }
    void PressFromOutside(Form& form, int button)
    {
        if (platform == Platform::Fake)
            fake.pending.push_back([&form, button] { FakeOf(form).events.MouseDown(MouseButton(button)); });
        else
            Simulation::PressAt(Simulation::Now(), form, button);
    }
    // 0 when the scene ended the program, -1 when it returned.
    int RunScene(const std::function<void()>& scene) { return RunUntilEnd(scene) ? 0 : -1; }

    // One wait slice, as the scenes wait: events, 20 ms, events.
    static void Slice()
    {
        DoEvents();
        Toolkit::Sleep(20);
        DoEvents();
    }

    const Platform platform;
    FakeBackend fake;
    Backend* before = nullptr;
};

class OnEachPlatform : public OnPlatform, public ::testing::WithParamInterface<Platform> {
protected:
    OnEachPlatform() : OnPlatform(GetParam()) {}
};

class OnFakePlatform : public OnPlatform {
protected:
    OnFakePlatform() : OnPlatform(Platform::Fake) {}
};

class OnSimulatedPlatform : public OnPlatform {
protected:
    OnSimulatedPlatform() : OnPlatform(Platform::Simulated) {}
};

}  // namespace Toolkit

#define RUN_ON_EACH_PLATFORM(suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Platforms, suite, ::testing::Values(Toolkit::Platform::Fake,             \
                                                                 Toolkit::Platform::Simulated),       \
                             Toolkit::PlatformName)
