/*
 * Holds the current backend and runs each round of events: native ones first, then the timers due,
 * then the removal of closed windows.
 */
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

void DoEvents()
{
    ThrowIfEnding();
    Timers::BeginPass();
    backend->ProcessEvents();
    if (!Ending())
        Timers::RunDueBy(backend->Now());
    Windows::DestroyClosed();
    // An End recorded in a handler unwinds only here, after the platform's frames have returned.
    ThrowIfEnding();
    if (TestSeam::Hooks* hooks = TestHooks())
        hooks->EventsProcessed();
}

void Sleep(int milliseconds)
{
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
