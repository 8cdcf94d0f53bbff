#pragma once

// A fake platform for the core alone, with no window system: its clock moves
// only when the game sleeps, what it delivers waits for the next event
// processing, and its windows note what they are asked to do.

#include "toolkit/backend.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Toolkit {

struct FakeWindow;
inline std::vector<FakeWindow*> fakeWindows;
inline int fakeWindowsDestroyed = 0;
// What the platform was asked to do, in order: "events", "sleep", "box", and
// "paint" with the caption of the window painted.
inline std::vector<std::string> fakeHappened;

struct FakeWindow : NativeWindow {
    FakeWindow(const WindowSettings& made, WindowEvents& handlers) : settings(made), events(handlers)
    {
        fakeWindows.push_back(this);
    }
    ~FakeWindow() override
    {
        fakeWindows.erase(std::find(fakeWindows.begin(), fakeWindows.end(), this));
        ++fakeWindowsDestroyed;
    }
    Margins Frame() const override { return frame; }
    void MoveFrame(int left, int top) override
    {
        frameLeft = left;
        frameTop = top;
    }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void SetCaption(const std::string&) override {}
    void SetIcon(const PictureData*) override {}
    void SetClientSize(int, int) override {}
    void Paint(const std::vector<Rect>& parts) override
    {
        fakeHappened.push_back("paint " + settings.caption);
        painted.insert(painted.end(), parts.begin(), parts.end());
    }

    WindowSettings settings;
    WindowEvents& events;
    // Uneven on every side, so that each side counts once.
    Margins frame = settings.border == BorderStyle::None ? Margins{} : Margins{2, 22, 4, 3};
    bool visible = false;
    int frameLeft = 0, frameTop = 0;
    std::vector<Rect> painted;
};

// Every character (byte) of a text is half the font's pixel size wide.
inline int FakeTextWidth(const Font& font, const std::string& text)
{
    return int(text.size()) * font.pixelSize / 2;
}

struct FakeBackend : Backend {
    std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) override
    {
        return std::make_unique<FakeWindow>(settings, events);
    }
    int ShowMessageBox(const MessageBoxSettings&, const std::function<void()>& whileOpen) override
    {
        fakeHappened.push_back("box");
        if (inBox) {
            inBox();
            whileOpen();
        }
        return Ok;
    }
    void DismissMessageBox() override {}
    void ProcessEvents() override
    {
        fakeHappened.push_back("events");
        std::vector<std::function<void()>> now;
        now.swap(pending);
        for (auto& event : now)
            event();
    }
    void Sleep(int milliseconds) override
    {
        fakeHappened.push_back("sleep");
        clock += milliseconds;
    }
    std::int64_t Now() override { return clock; }
    std::uint64_t ClockSeed() override { return 1; }
    int ScreenWidth() override { return 1280; }
    int ScreenHeight() override { return 1024; }
    int TextWidth(const Font& font, const std::string& text) override { return FakeTextWidth(font, text); }

    std::int64_t clock = 0;
    // What the platform delivers at the next event processing.
    std::vector<std::function<void()>> pending;
    // What happens while a box waits, before its wait's timers and paint.
    std::function<void()> inBox;
};

inline FakeWindow& FakeOf(const Form& form)
{
    return *static_cast<FakeWindow*>(form.Window());
}

}  // namespace Toolkit
