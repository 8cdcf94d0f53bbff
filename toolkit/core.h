#pragma once

// What the core's own files share with each other; neither the game nor a
// backend includes this.

#include "toolkit/backend.h"
#include "toolkit/test_seam.h"

#include <cstdint>
#include <vector>

namespace Toolkit {

class Form;

// Ending the program unwinds the stack: End throws, and only the core's own
// frames catch it, at the handler dispatch (which records it and lets the
// platform's frames return normally) and at RunUntilEnd.
struct EndProgram {};

bool Ending();
// Notes that the program ends; the box on the screen, if any, goes.
void RecordEnd();
void ThrowIfEnding();

// Runs an event handler of the game; an End inside it is recorded, and the
// wait that processes events unwinds once the platform has returned.
template <class F>
void Dispatch(F&& handler)
{
    if (Ending())
        return;
    try {
        handler();
    } catch (const EndProgram&) {
        RecordEnd();
    }
}

// The tests' hooks, null as the program runs.
TestSeam::Hooks* TestHooks();

// The windows that are loaded, oldest first, and those the player closed,
// which go once the event processing that closed them is over
// (window_list.cpp).
struct Windows {
    static std::vector<Form*>& Loaded();
    // Its window is hidden already; it goes at DestroyClosed.
    static void Closed(Form& form);
    static void DestroyClosed();
    static void Destroy(Form& form);
    // The form has something to paint, for the first time since its last
    // paint.
    static void Dirtied(Form& form);
    // Paints what is dirty of every window, in the order each first had
    // something to paint: at the start and end of DoEvents, before a sleep,
    // as a box opens and in its wait.
    static void PaintDirty();
    // Its frame turned out other than it was placed by: it and the windows
    // loaded after it, which may have read its outer size, are placed again.
    static void PlaceAgain(Form& form);
};

// One event processing's view of the timers: each fires at most once in it.
struct Timers {
    static void BeginPass();
    static void Start(Form& form);
    static void RescheduleAll();
    static void RunDueBy(std::int64_t moment);

private:
    static bool Running(const Form& form);
};

}  // namespace Toolkit
