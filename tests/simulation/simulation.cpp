// Simulated time over the platform's backend: its clock, the scripted
// input delivered through each window's events, the answered boxes, and
// each window's back buffer.

#include "tests/simulation/simulation.h"

#include "toolkit/backend.h"
#include "toolkit/pixel_buffer.h"
#include "toolkit/test_seam.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace Toolkit::Simulation {

namespace {

using PaintWatch = std::function<void(const NativeWindow&, const std::vector<Rect>&)>;

PaintWatch& WatchingPaints()
{
    static PaintWatch watch;
    return watch;
}

// The platform's window of a form, standing between it and the core as the
// player's side does: scripted input goes to the core's events as the
// platform's would, and what the platform paints is painted into the back
// buffer too, on the same parts.
class SimulatedWindow final : public NativeWindow, public WindowEvents {
public:
    SimulatedWindow(Backend& platform, const WindowSettings& settings, WindowEvents& core)
        : core(core), buffer(MakePixelBuffer(settings.clientWidth, settings.clientHeight, 1))
    {
        // Last but for the listing, because the platform is handed this object as its event sink:
        // a paint arriving during the call already finds the core and the buffer in place.
        window = platform.MakeWindow(settings, *this);
        All().push_back(this);
    }
    ~SimulatedWindow() override
    {
        // The platform's window goes first, while the buffer and the list entry still exist for
        // whatever it calls back on the way out.
        window.reset();
        All().erase(std::find(All().begin(), All().end(), this));
    }

    static std::vector<SimulatedWindow*>& All()
    {
        // Holds the windows in the order they were made. Being local to the function, it is built
        // on first use and does not depend on the start-up order of other statics.
        static std::vector<SimulatedWindow*> windows;
        return windows;
    }

    // The first pixel where the screen differs from the window painted whole
    // afresh, or false when they are the same.
    bool FirstStalePixel(int& x, int& y) const
    {
        int width = buffer->Width(), height = buffer->Height();
        auto fresh = MakePixelBuffer(width, height, 1);
        Rect whole{0, 0, width, height};
        // Asks the core directly, past the tee, so the comparison leaves both the screen and the
        // back buffer as they were.
        fresh->Paint(whole, [&](Surface& surface) { core.Paint(surface, whole); });
        // The caller's x and y are the loop counters themselves, so a hit leaves them on the first
        // differing pixel in row order. With no difference they end past the edge: a 3 by 2 window
        // leaves 3 and 2.
        for (y = 0; y < height; ++y)
            for (x = 0; x < width; ++x)
                if (fresh->At(x, y) != buffer->At(x, y))
                    return true;
        return false;
    }

    WindowEvents& core;
    std::unique_ptr<PixelBuffer> buffer;
    const std::vector<Rect>* asked = nullptr;
    std::vector<Rect> painted;
    // Made after what it calls back into, and gone before it.
    std::unique_ptr<NativeWindow> window;

    Margins Frame() const override { return window->Frame(); }
    void MoveFrame(int left, int top) override { window->MoveFrame(left, top); }
    void Show() override { window->Show(); }
    void Hide() override { window->Hide(); }
    bool IsVisible() const override { return window->IsVisible(); }
    void SetCaption(const std::string& caption) override { window->SetCaption(caption); }
    void SetIcon(const PictureData* icon) override { window->SetIcon(icon); }
    // A screen shows nothing of the old size's pixels until the platform
    // paints the new size.
    void SetClientSize(int width, int height) override
    {
        if (width != buffer->Width() || height != buffer->Height())
            buffer = MakePixelBuffer(width, height, 1);
        window->SetClientSize(width, height);
    }
    void Paint(const std::vector<Rect>& parts) override
    {
        if (WatchingPaints())
            WatchingPaints()(*this, parts);
        asked = &parts;
        window->Paint(parts);
        asked = nullptr;
    }

    // The platform paints the parts it was asked for, all at once or a few
    // at a time, or the whole window where its own pixels are new.
    void Paint(Surface& surface, const Rect& dirty) override
    {
        core.Paint(surface, dirty);
        painted.clear();
        if (asked && BoundsOf(*asked).Contains(dirty)) {
            for (const Rect& part : *asked)
                if (part.Intersects(dirty))
                    painted.push_back(part.Intersected(dirty));
        } else {
            painted.push_back(dirty);
        }
        buffer->Paint(painted, [&](Surface& back) { core.Paint(back, dirty); });
    }
    void Exposed(const Rect& rect) override { core.Exposed(rect); }
    void MouseDown(MouseButton button) override { core.MouseDown(button); }
    void MouseUp(MouseButton button) override { core.MouseUp(button); }
    void CloseRequested() override { core.CloseRequested(); }
    void Moved(int frameLeft, int frameTop) override { core.Moved(frameLeft, frameTop); }
    void FrameChanged() override { core.FrameChanged(); }
};

struct ScheduledInput {
    // A moment on the simulated clock in milliseconds, not a delay. Inputs with the same moment go
    // out by order, which Schedule stamps over the 0 that callers pass.
    std::int64_t at;
    std::uint64_t order;
    enum { Press, Release, Close, Move } kind;
    Form* form;
    int button;
    int left, top;
};

// Codes are matched whole, not as a mask, so 3 gives Other and not left plus right.
MouseButton ButtonOf(int code)
{
    switch (code) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Right;
    case 4: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

SimulatedWindow* WindowOf(Form& form)
{
    // Null both when the form has no window and when its window was not made by the simulated
    // backend.
    return dynamic_cast<SimulatedWindow*>(form.Window());
}

void Deliver(const ScheduledInput& input)
{
    // Looked up on delivery, so input may be scheduled for a form that has no window yet. Input
    // for a missing or hidden window is dropped, not kept for later.
    SimulatedWindow* window = WindowOf(*input.form);
    // A player cannot touch a window that is not on the screen.
    if (!window || !window->IsVisible())
        return;
    switch (input.kind) {
    case ScheduledInput::Press:
        window->MouseDown(ButtonOf(input.button));
        break;
    case ScheduledInput::Release:
        window->MouseUp(ButtonOf(input.button));
        break;
    case ScheduledInput::Close:
        window->CloseRequested();
        break;
    // The window stands where the player left it before the platform tells.
    case ScheduledInput::Move:
        window->MoveFrame(input.left, input.top);
        window->Moved(input.left, input.top);
        break;
    }
}

class SimulatedBackend final : public Backend, public TestSeam::Hooks {
public:
    Backend* platform = nullptr;
    // Moves only in Sleep and Reset, so handlers take no simulated time however long they really
    // run.
    std::int64_t now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<ScheduledInput> inputs;
    std::function<int(const MessageBoxShown&)> answer;
    std::vector<MessageBoxShown> boxes;
    std::deque<float> forcedDraws;
    std::function<void()> watch;
    std::int64_t sleeps = 0;
    std::int64_t eventPasses = 0;
    bool checkPaints = false;
    // Starts at -1, a count sleeps never has, so that a check can also run before the first sleep.
    std::int64_t lastChecked = -1;
    std::string stale;

    void Reset(std::int64_t epoch)
    {
        checkPaints = false;
        lastChecked = -1;
        stale.clear();
        now = epoch;
        nextOrder = 0;
        inputs.clear();
        answer = nullptr;
        boxes.clear();
        forcedDraws.clear();
        watch = nullptr;
        WatchingPaints() = nullptr;
        sleeps = 0;
        eventPasses = 0;
    }

    void Schedule(ScheduledInput input)
    {
        input.order = nextOrder++;
        inputs.push_back(input);
    }

    std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) override
    {
        return std::make_unique<SimulatedWindow>(*platform, settings, events);
    }

    int ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>&) override
    {
        int style = (settings.withCancel ? OkCancel : OkOnly) | (settings.information ? Information : 0);
        boxes.push_back({now, settings.title, settings.text, style});
        // The box is recorded with its moment and answered within the same call, so no one has to
        // click. With no answer function set, the result is Ok.
        return answer ? answer(boxes.back()) : Ok;
    }

    void DismissMessageBox() override {}

    // Scripted input that has fallen due, in the order of its moments, with
    // the timer ticks due before each; then what the platform has pending.
    void ProcessEvents() override
    {
        ++eventPasses;
        for (;;) {
            auto next = std::min_element(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (next == inputs.end() || next->at > now)
                break;
            ScheduledInput due = *next;
            inputs.erase(next);
            TestSeam::RunTimersDueBy(due.at - 1);
            Deliver(due);
        }
        platform->ProcessEvents();
    }

    // Once the core has painted all there was to paint, every window on the
    // screen shows what it holds.
    void NoteStalePixels()
    {
        for (SimulatedWindow* window : SimulatedWindow::All()) {
            int x = 0, y = 0;
            if (window->IsVisible() && window->FirstStalePixel(x, y)) {
                stale = "at " + std::to_string(now) + " ms, pixel " + std::to_string(x) + "," + std::to_string(y) +
                        " of a window of " + std::to_string(window->buffer->Width()) + "x" +
                        std::to_string(window->buffer->Height());
                return;
            }
        }
    }

    void Sleep(int milliseconds) override
    {
        ++sleeps;
        now += milliseconds;
    }

    std::int64_t Now() override { return now; }
    std::uint64_t ClockSeed() override { return std::uint64_t(now); }
    int ScreenWidth() override { return platform->ScreenWidth(); }
    int ScreenHeight() override { return platform->ScreenHeight(); }
    int TextWidth(const Font& font, const std::string& text) override { return platform->TextWidth(font, text); }

    bool Draw(float& value) override
    {
        // False leaves value untouched and tells the caller that no forced draw is left.
        if (forcedDraws.empty())
            return false;
        value = forcedDraws.front();
        forcedDraws.pop_front();
        return true;
    }

    // Every fourth slice of 20 ms is enough to find what stays stale, and
    // keeps a round's check to a fraction of a second.
    void EventsProcessed() override
    {
        if (checkPaints && stale.empty() && sleeps % 4 == 0 && sleeps != lastChecked) {
            lastChecked = sleeps;
            NoteStalePixels();
        }
        if (watch)
            watch();
    }
};

Backend* platform = nullptr;
SimulatedBackend simulated;

}  // namespace

void UseBackend(Backend& backend)
{
    platform = &backend;
    simulated.platform = &backend;
    // Until Start is called, the program runs on the platform's own backend. Stop returns to this
    // one through the pointer kept here.
    SetBackend(backend);
}

void Start(std::int64_t epoch)
{
    simulated.Reset(epoch);
    SetBackend(simulated);
    TestSeam::SetHooks(&simulated);
}

void Stop()
{
    // Also lets go of the answer and watch functions, which may refer to a test's locals. Boxes,
    // counts and the stale pixel report are cleared too, so read them before this.
    simulated.Reset(0);
    TestSeam::SetHooks(nullptr);
    SetBackend(*platform);
}

std::int64_t Now()
{
    return simulated.now;
}

void PressAt(std::int64_t at, Form& form, int button)
{
    // A moment already past is not lost: the input goes out on the next event pass.
    simulated.Schedule({at, 0, ScheduledInput::Press, &form, button, 0, 0});
}

void ReleaseAt(std::int64_t at, Form& form, int button)
{
    simulated.Schedule({at, 0, ScheduledInput::Release, &form, button, 0, 0});
}

void CloseAt(std::int64_t at, Form& form)
{
    simulated.Schedule({at, 0, ScheduledInput::Close, &form, 0, 0, 0});
}

void MoveAt(std::int64_t at, Form& form, int left, int top)
{
    simulated.Schedule({at, 0, ScheduledInput::Move, &form, 0, left, top});
}

void AnswerMessageBoxes(std::function<int(const MessageBoxShown&)> answer)
{
    simulated.answer = std::move(answer);
}

const std::vector<MessageBoxShown>& MessageBoxes()
{
    return simulated.boxes;
}

void ForceDraws(std::vector<float> values)
{
    // Replaces whatever was left of an earlier list instead of adding to it.
    simulated.forcedDraws.assign(values.begin(), values.end());
}

void WatchEvents(std::function<void()> watch)
{
    simulated.watch = std::move(watch);
}

void WatchPaints(PaintWatch watch)
{
    WatchingPaints() = std::move(watch);
}

void CheckPaints()
{
    simulated.checkPaints = true;
}

const std::string& FirstStalePixel()
{
    // Empty when nothing stale was found, and equally when CheckPaints was never called.
    return simulated.stale;
}

std::int64_t Sleeps()
{
    return simulated.sleeps;
}

std::int64_t EventPasses()
{
    return simulated.eventPasses;
}

Snapshot Render(Form& form)
{
    Snapshot snapshot;
    SimulatedWindow* window = WindowOf(form);
    if (!window)
        return snapshot;
    // Reads what has been painted so far and asks for no new paint, so pending changes do not
    // show. A hidden window can be read as well.
    const PixelBuffer& buffer = *window->buffer;
    snapshot.width = buffer.Width();
    snapshot.height = buffer.Height();
    snapshot.pixels.reserve(std::size_t(snapshot.width) * std::size_t(snapshot.height));
    for (int y = 0; y < snapshot.height; ++y)
        for (int x = 0; x < snapshot.width; ++x)
            snapshot.pixels.push_back(buffer.At(x, y));
    return snapshot;
}

void CloseAllWindows()
{
    DestroyAllWindows();
}

int RunScene(const std::function<void()>& scene)
{
    return RunUntilEnd(scene) ? 0 : -1;
}

}  // namespace Toolkit::Simulation
