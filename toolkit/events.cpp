// The backend the core runs on, the event processing that paints before
// and after the platform's turn, the waits, and the screen's size.

#include "toolkit/core.h"
#include "toolkit/toolkit.h"

namespace Toolkit {

namespace {

Backend* backend = nullptr;

}  // namespace

void SetBackend(Backend& next)
{
    backend = &next;
    Timers::RescheduleAll();
}

Backend& CurrentBackend()
{
    return *backend;
}

// What the game changed since the last paint reaches the screen before the
// platform's turn: under Wine the pixels go out when the message queue is
// found empty, in a browser when it renders. What the handlers change is
// painted at the end.
void DoEvents()
{
    ThrowIfEnding();
    Windows::PaintDirty();
    Timers::BeginPass();
    backend->ProcessEvents();
    if (!Ending())
        Timers::RunDueBy(backend->Now());
    Windows::DestroyClosed();
    ThrowIfEnding();
    Windows::PaintDirty();
    if (TestSeam::Hooks* hooks = TestHooks())
        hooks->EventsProcessed();
}

void Sleep(int milliseconds)
{
    Windows::PaintDirty();
    backend->Sleep(milliseconds);
}

float ScreenWidth()
{
    return float(backend->ScreenWidth() * twipsPerPixel);
}

float ScreenHeight()
{
    return float(backend->ScreenHeight() * twipsPerPixel);
}

}  // namespace Toolkit
