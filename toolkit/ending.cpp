// Ending the program: End's throw, which unwinds the game to its run, the
// mark that a close ended it, and the game's run until it ends.

#include "toolkit/core.h"

namespace Toolkit {

namespace {

bool ending = false;

void ResetEnding()
{
    ending = false;
}

}  // namespace

bool Ending()
{
    return ending;
}

void RecordEnd()
{
    ending = true;
    CurrentBackend().DismissMessageBox();
}

void ThrowIfEnding()
{
    if (ending)
        throw EndProgram{};
}

void End()
{
    throw EndProgram{};
}

bool RunUntilEnd(const std::function<void()>& game)
{
    ResetEnding();
    try {
        game();
        return false;
    } catch (const EndProgram&) {
        DestroyAllWindows();
        ResetEnding();
        return true;
    }
}

int Play(Backend& backend, void (*startup)())
{
    SetBackend(backend);
    RunUntilEnd(startup);
    // A startup that returns without End leaves its windows loaded; they go here.
    DestroyAllWindows();
    return 0;
}

}  // namespace Toolkit
