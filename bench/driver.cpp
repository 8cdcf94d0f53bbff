// Measures the real game beside three tiny Qt programs, in one run:
//   bench_driver GAME BARE_LOOP STORY_BOX EMPTY_WINDOW
// on a desktop of its own (scripts/with-desktop); or the Windows build under
// Wine beside two tiny Win32 programs, in a Wine prefix of its own
// (scripts/with-wine):
//   bench_driver --wine ZUMORA_EXE BARE_LOOP_EXE SAME_BOX_EXE
// The game is the shipped binary, watched only from outside: X events say
// when its windows come and go, DAMAGE reports every rectangle it paints
// (desktop.h), /proc gives its CPU time and peak memory (processes.h), and
// xdotool plays the player's keys and mouse (player.h). Moments are the X
// events as they reach this program, which waits on the X connection and so
// adds no polling delay to them. measuring.h plays the rounds and times the
// start-ups; report.h prints the figures.

#include "bench/desktop.h"
#include "bench/measuring.h"
#include "bench/player.h"
#include "bench/processes.h"
#include "bench/report.h"

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace Bench;

namespace {

const std::string emptyTitle = "empty window";

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // On Linux the game is held against the least Qt program that shows the
    // same story box, and an empty window shows what Qt itself costs; under
    // Wine, against the least Win32 program that shows the box.
    bool wine = argc == 5 && std::string(argv[1]) == "--wine";
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_driver GAME BARE_LOOP STORY_BOX EMPTY_WINDOW\n"
                             "       bench_driver --wine ZUMORA_EXE BARE_LOOP_EXE SAME_BOX_EXE\n");
        return 2;
    }
    char** args = argv + (wine ? 2 : 1);
    Program game{args[0], wine}, bareLoop{args[1], wine}, storyBox{args[2], wine};
    Desktop desktop;

    std::printf("zumora benchmark%s, %ld CPUs: launching the game and %s %d times each...\n",
                wine ? " under Wine" : "", sysconf(_SC_NPROCESSORS_ONLN),
                wine ? "the same story box alone" : "the story box alone, then an empty Qt window", startupPairs + 1);
    Startups startups = TimeStartups(desktop, game, storyBox, storyTitle);
    Startups empty;
    if (!wine)
        empty = TimeStartups(desktop, game, Program{args[3], false}, emptyTitle);
    Play play = PlayTwoRounds(desktop, game, bareLoop);
    const Goals& goals = wine ? wineGoals : linuxGoals;
    PrintPlay(play, goals);
    PrintAgainst(play, startups, wine ? "same box" : "story box", goals);
    if (!wine)
        PrintEmpty(play, empty);
    return 0;
}
