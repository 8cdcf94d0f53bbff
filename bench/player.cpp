// The scripted player's xdotool calls: the boxes answered, the fall
// waited for, the brake held.

#include "bench/player.h"

#include "bench/processes.h"

#include <sys/wait.h>

namespace Bench {

const std::string storyTitle = "ズモラ! ～トルバ ミルネ物語";
const std::string gameTitle = "ズモラ!";
const std::string brakeTitle = "ブレーキ";
const std::string balloonTitle = "Form2";

// X events go on being taken in while xdotool runs, so none is stamped late.
void Xdotool(Desktop& desktop, std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    pid_t pid = Spawn(args);
    if (!desktop.WaitUntil(Now() + 10, [&] { return waitpid(pid, nullptr, WNOHANG) == pid; }))
        Fail("xdotool hangs");
    Forget(pid);
}

// A box can be on the screen a moment before it takes keys, and a key sent
// then is lost; so the key goes again until the box is gone, but never so
// soon that it could answer the next box. The key goes through XTEST to the
// focused window: xdotool's --window would send the release elsewhere once
// the box has gone, and the held key would repeat into the next box.
double Answer(Desktop& desktop, int box, const char* key)
{
    double since = Now();
    std::string id = std::to_string(desktop.windows[std::size_t(box)].id);
    for (int tries = 0; tries < 5; ++tries) {
        Xdotool(desktop, {"windowactivate", id});
        desktop.WaitUntil(Now() + 0.1);
        Xdotool(desktop, {"key", key});
        if (desktop.WaitUntil(Now() + 1.5, [&] { return !desktop.windows[std::size_t(box)].mapped; }))
            return desktop.Gone(box, since)->at;
    }
    Fail("a message box takes no key");
}

Fall WaitFall(Desktop& desktop, double since)
{
    int brake = -1;
    desktop.WaitUntil(Now() + 30, [&] {
        for (std::size_t i = 0; i < desktop.windows.size(); ++i) {
            const Window& w = desktop.windows[i];
            if (w.title == brakeTitle && w.created >= since && desktop.First(Kind::Map, int(i), since))
                brake = int(i);
        }
        return brake >= 0;
    });
    if (brake < 0)
        Fail("no brake window after the opening");
    double shown = desktop.First(Kind::Map, brake, since)->at;
    const Moment* start = nullptr;
    for (const Moment& m : desktop.moments) {
        if (m.kind == Kind::Unmap && m.at >= since && m.at <= shown &&
            desktop.windows[std::size_t(m.window)].title == balloonTitle)
            start = &m;
    }
    if (!start)
        Fail("the balloon did not go before the fall");
    return Fall{*start, Moment{}, brake};
}

bool WaitFallEnd(Desktop& desktop, Fall& fall, double seconds)
{
    if (!desktop.WaitUntil(Now() + seconds, [&] { return desktop.Gone(fall.brake, fall.start.at) != nullptr; }))
        return false;
    fall.end = *desktop.Gone(fall.brake, fall.start.at);
    return true;
}

// At full speed, so the hold lasts as long as a fall allows; the window is
// made active first, so the press changes nothing else in it.
Hold HoldBrake(Desktop& desktop, Fall& fall)
{
    std::string brakeId = std::to_string(desktop.windows[std::size_t(fall.brake)].id);
    Xdotool(desktop, {"windowactivate", brakeId});
    desktop.WaitUntil(fall.start.at + 4);
    // An unheld tick paints nothing, so every paint from here on is a held one.
    double pressed = Now();
    Xdotool(desktop, {"mousemove", "--window", brakeId, "40", "40", "mousedown", "1"});
    bool stopped = WaitFallEnd(desktop, fall, 10);
    double released = stopped ? fall.end.at : Now();
    Xdotool(desktop, {"mouseup", "1"});
    if (!stopped && !WaitFallEnd(desktop, fall, 60))
        Fail("the braked fall did not end");
    return Hold{pressed, released};
}

}  // namespace Bench
