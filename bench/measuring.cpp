// The benchmark's runs and the figures drawn from what the desktop saw:
// the two rounds, the start-ups, the pace, the repaints and the brake's ticks.

#include "bench/measuring.h"

#include "bench/player.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace Bench {

namespace {

// Paints that follow each other within `gap` seconds are one repaint.
std::vector<Burst> Bursts(const Desktop& desktop, int window, double from, double to, double gap)
{
    std::vector<Burst> bursts;
    double last = -1;
    for (const Moment& m : desktop.moments) {
        if (m.kind != Kind::Paint || m.window != window || m.at < from || m.at > to)
            continue;
        if (bursts.empty() || m.at - last > gap)
            bursts.push_back(Burst{m.at, 0});
        bursts.back().area += long(m.area.w) * m.area.h;
        last = m.at;
    }
    return bursts;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    auto at = [&values](double share) { return values[std::size_t(share * double(values.size() - 1) + 0.5)]; };
    return Spread{Median(values), at(0.25), at(0.75)};
}

struct Launch {
    double seconds;
    long peakKib;
};

// From the launch to the first paint of the window titled `title`; the peak
// memory is read once the program has stood still for a moment.
Launch TimeLaunch(Desktop& desktop, const Program& program, const std::string& title, bool readMemory)
{
    double launched = Now();
    pid_t pid = Start(program);
    int window = desktop.WaitPainted(title, launched, 20, title.c_str());
    double shown = desktop.First(Kind::Paint, window, launched)->at;
    pid_t running = Running(program, pid);
    long peak = -1;
    if (readMemory) {
        desktop.WaitUntil(Now() + 0.5);
        peak = PeakKib(running);
    }
    kill(running, SIGKILL);
    kill(pid, SIGKILL);
    Reap(pid);
    return Launch{shown - launched, peak};
}

}  // namespace

Play PlayTwoRounds(Desktop& desktop, const Program& game, const Program& bareLoop)
{
    std::printf("playing two rounds: an unbraked fall to the crash beside the bare loop, then a braked fall...\n");
    Play play;
    double launched = Now();
    pid_t pid = Start(game);
    int story = desktop.WaitPainted(storyTitle, launched, 20, "story box");
    pid_t running = Running(game, pid);
    desktop.watched = running;
    double answered = Answer(desktop, story, "Return");

    Fall fall = WaitFall(desktop, answered);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        Fail("no pipe");
    pid_t bare = Start(bareLoop, {std::to_string(fallSlices + crashSlices)}, pipeFds[1]);
    close(pipeFds[1]);
    if (!WaitFallEnd(desktop, fall, 60))
        Fail("the unbraked fall did not end");
    int epilogue = desktop.WaitPainted(gameTitle, fall.end.at, 30, "epilogue box");
    double crashEnd = desktop.windows[std::size_t(epilogue)].created;
    int cab = -1;
    for (std::size_t i = 0; i < desktop.windows.size() && cab < 0; ++i) {
        if (desktop.windows[i].title == gameTitle && desktop.windows[i].created >= launched)
            cab = int(i);
    }
    play.cabSize = desktop.Geometry(cab);
    double answeredEpilogue = Answer(desktop, epilogue, "Return");
    int endBox = desktop.WaitPainted(gameTitle, answeredEpilogue, 10, "END box");
    play.roundPeak = PeakKib(running);
    double cancelled = Answer(desktop, endBox, "Escape");

    int story2 = desktop.WaitPainted(storyTitle, cancelled, 10, "second story box");
    Fall braked = WaitFall(desktop, Answer(desktop, story2, "Return"));
    Hold hold = HoldBrake(desktop, braked);
    int epilogue2 = desktop.WaitPainted(gameTitle, braked.end.at, 20, "second epilogue box");
    double answeredEpilogue2 = Answer(desktop, epilogue2, "Return");
    int endBox2 = desktop.WaitPainted(gameTitle, answeredEpilogue2, 10, "second END box");
    play.runPeak = PeakKib(running);
    Answer(desktop, endBox2, "Return");
    if (!desktop.WaitUntil(Now() + 10, [&] { return waitpid(pid, nullptr, WNOHANG) == pid; }))
        Fail("the game did not end after OK in the END box");
    Forget(pid);
    desktop.watched = 0;

    char text[64] = {};
    ssize_t got = read(pipeFds[0], text, sizeof text - 1);
    Reap(bare);
    play.bareSeconds = got > 0 ? std::atof(text) : 0;
    if (play.bareSeconds <= 0)
        Fail("the bare loop gave no time");

    play.fallSeconds = fall.end.at - fall.start.at;
    play.crashSeconds = crashEnd - fall.end.at;
    play.floors = Bursts(desktop, cab, fall.start.at, fall.end.at, 0.005);
    play.ticks = Bursts(desktop, braked.brake, hold.pressed, hold.released, 0.03);
    play.held = hold.released - hold.pressed;
    play.cpuSeconds = fall.end.cpu - fall.start.cpu;
    double all = fall.end.machine.all - fall.start.machine.all;
    play.stolenShare = all > 0 ? (fall.end.machine.stolen - fall.start.machine.stolen) / all : 0;
    return play;
}

// Taken in turn so that both see the same machine, each pair in the other
// order from the one before, after a first launch of each that warms the
// caches and is not counted.
Startups TimeStartups(Desktop& desktop, const Program& game, const Program& reference, const std::string& title)
{
    TimeLaunch(desktop, game, storyTitle, false);
    TimeLaunch(desktop, reference, title, false);
    std::vector<double> gameStarts, referenceStarts, ratios, referencePeaks;
    for (int pair = 0; pair < startupPairs; ++pair) {
        Launch launch{};
        if (pair % 2)
            launch = TimeLaunch(desktop, reference, title, true);
        gameStarts.push_back(TimeLaunch(desktop, game, storyTitle, false).seconds);
        if (pair % 2 == 0)
            launch = TimeLaunch(desktop, reference, title, true);
        referenceStarts.push_back(launch.seconds);
        referencePeaks.push_back(double(launch.peakKib));
        ratios.push_back(gameStarts.back() / launch.seconds);
    }
    return Startups{SpreadOf(gameStarts), SpreadOf(referenceStarts), SpreadOf(ratios), Median(referencePeaks)};
}

// Each overhead is against the bare loop's own slice. A floor repaints in
// its first slice; the fall's other slices, like the crash scene's waits,
// repaint no floor and are taken at the crash scene's rate.
Pace PaceOf(const Play& play)
{
    const int slices = fallSlices + crashSlices;
    Pace pace{};
    pace.gameSeconds = play.fallSeconds + play.crashSeconds;
    pace.ratio = pace.gameSeconds / play.bareSeconds;
    pace.overhead = (pace.gameSeconds - play.bareSeconds) / slices;
    double bareSlice = play.bareSeconds / slices;
    pace.quietOverhead = play.crashSeconds / crashSlices - bareSlice;
    double quietInFall = (fallSlices - floorsFallen) * pace.quietOverhead;
    pace.floorOverhead = (play.fallSeconds - fallSlices * bareSlice - quietInFall) / floorsFallen;
    return pace;
}

// One repaint per floor is the indicator's; only the first also shows the
// attendant turning back from the button.
Repaints RepaintsOf(const Play& play)
{
    Repaints repaints{int(play.floors.size()), 0, long(play.cabSize.w) * play.cabSize.h, 0};
    long painted = 0;
    for (const Burst& b : play.floors) {
        painted += b.area;
        repaints.whole += b.area >= repaints.cabArea;
    }
    repaints.perFloor = double(painted) / floorsFallen;
    return repaints;
}

// A held brake stops the cab within about 7.3 s, so the hold is shorter than
// 10 s; the ticks' own spacing gives the count per 10 s.
double TicksPerTen(const Play& play)
{
    const std::vector<Burst>& ticks = play.ticks;
    return ticks.size() >= 2 ? 10 * double(ticks.size() - 1) / (ticks.back().at - ticks.front().at) : 0;
}

}  // namespace Bench
