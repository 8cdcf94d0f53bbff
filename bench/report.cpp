// The benchmark's figures printed one a line, beside their goals.

#include "bench/report.h"

#include <cstdarg>
#include <cstdio>

namespace Bench {

// Writes into a fixed buffer of 256 bytes, so a longer text is silently cut to 255; a new line of
// figures has to fit in that.
std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Label and value are padded to 22 and 46 characters so that the goals line up; a longer text
// pushes the rest to the right instead of being cut. Without a goal, `met` is not looked at.
void Print(const char* name, const std::string& value, const char* goal, bool met)
{
    std::string label = std::string(name) + ":";
    if (goal)
        std::printf("%-22s %-46s goal: %s (%s)\n", label.c_str(), value.c_str(), goal, met ? "met" : "MISSED");
    else
        std::printf("%-22s %s\n", label.c_str(), value.c_str());
}

void PrintPlay(const Play& play, const Goals& goals)
{
    Pace pace = PaceOf(play);
    std::printf("\n");
    Print("fall and crash",
          Format("%.3f s (fall %.3f s, crash %.3f s)", pace.gameSeconds, play.fallSeconds, play.crashSeconds));
    // The nominal time counts 20 ms for each slice, the length of the game's Sleep: 1000 slices
    // would give 20 s.
    Print("bare loop", Format("%.3f s (%d + %d slices, nominal %.3f s)", play.bareSeconds, fallSlices, crashSlices,
                              (fallSlices + crashSlices) * 0.02));
    // The verdict compares the unrounded ratio: 1.00804 prints as 1.0080 and still misses a goal
    // of 1.008. The goal's temporary string lives until Print returns, so its c_str() stays valid.
    Print("pace ratio", Format("%.4f", pace.ratio), Format("at most %.3f", goals.pace).c_str(),
          pace.ratio <= goals.pace);
    Print("overhead per slice", Format("%.3f ms", pace.overhead * 1000));
    Print("floor slice overhead",
          Format("%.3f ms (each of the %d floors; the fall's %d other slices at the quiet rate)",
                 pace.floorOverhead * 1000, floorsFallen, fallSlices - floorsFallen));
    Print("quiet slice overhead", Format("%.3f ms (the crash scene's %d slices, which repaint no floor)",
                                         pace.quietOverhead * 1000, crashSlices));

    Repaints repaints = RepaintsOf(play);
    // Fewer repaints than floors miss the goal just as more do.
    Print("floor repaints", Format("%d for %d floors", repaints.count, floorsFallen), "one per floor",
          repaints.count == floorsFallen);
    Print("painted per floor", Format("%.0f pixels (%.1f %% of the %dx%d cab window)", repaints.perFloor,
                                      100 * repaints.perFloor / repaints.cabArea, play.cabSize.w, play.cabSize.h));
    Print("whole-window repaints", Format("%d in the fall", repaints.whole), "none", repaints.whole == 0);

    // Scaled to ten seconds, so that holds of different lengths compare; with a tick every 100 ms,
    // 100 is the full count.
    double perTen = TicksPerTen(play);
    Print("brake ticks", Format("%.1f per 10 s held (%zu in a %.2f s hold)", perTen, play.ticks.size(), play.held),
          "at least 98 of 100", perTen >= 98);
}

void PrintAgainst(const Play& play, const Startups& startups, const char* reference, const Goals& goals)
{
    double goal = goals.againstBox;
    // One limit serves both ratios below, start-up and memory; the named string keeps its
    // characters alive for both calls.
    std::string most = Format("at most %.1f", goal);
    // Each median beside its quartiles: the spread of the pairs it comes from.
    const Spread &game = startups.game, &alone = startups.reference, &pairs = startups.ratio;
    Print("start-up", Format("%.0f ms to the story box (median; quartiles %.0f-%.0f ms)", game.median * 1000,
                             game.low * 1000, game.high * 1000));
    Print((std::string(reference) + " start-up").c_str(),
          Format("%.0f ms (median; quartiles %.0f-%.0f ms)", alone.median * 1000, alone.low * 1000, alone.high * 1000));
    // Only the median is held to the goal. It comes from the pairs' own spread and need not equal
    // the quotient of the two medians above.
    Print("start-up ratio",
          Format("%.2f (median of %d pairs; quartiles %.2f-%.2f)", pairs.median, startupPairs, pairs.low, pairs.high),
          most.c_str(), pairs.median <= goal);

    Print("memory", Format("%.1f MiB peak over a round (%.1f MiB over both)", play.roundPeak / 1024.0,
                           play.runPeak / 1024.0));
    Print((std::string(reference) + " memory").c_str(), Format("%.1f MiB peak", startups.referencePeakKib / 1024.0));
    double ratio = play.roundPeak / startups.referencePeakKib;
    Print("memory ratio", Format("%.2f", ratio), most.c_str(), ratio <= goal);

    // The goal is a fraction but is shown as a percentage: 0.015 becomes 1.5, and %g drops
    // needless zeros.
    Print("cpu in the fall", Format("%.2f %% (%.2f s of %.2f s)", 100 * play.cpuSeconds / play.fallSeconds,
                                    play.cpuSeconds, play.fallSeconds),
          Format("at most %g %%", goals.cpu * 100).c_str(), play.cpuSeconds / play.fallSeconds <= goals.cpu);
    Print("host's steal", Format("%.1f %% of the machine's CPU time in the fall (given to other guests)",
                                 100 * play.stolenShare));
}

// Here `empty.reference` holds the empty window's figures, and the ratio sets the game against
// them. No goal is passed, so these lines carry no verdict.
void PrintEmpty(const Play& play, const Startups& empty)
{
    Print("empty window start-up", Format("%.0f ms (median of %d; the game takes %.2f times as long)",
                                          empty.reference.median * 1000, startupPairs, empty.ratio.median));
    Print("empty window memory", Format("%.1f MiB peak (the game takes %.2f times as much)",
                                        empty.referencePeakKib / 1024.0, play.roundPeak / empty.referencePeakKib));
}

}  // namespace Bench
