// The program: --help and --version answered, or the game started on the
// toolkit with its round loop.

#include "toolkit/toolkit.h"
#include "scenes/zumora.h"

#include <cstdio>
#include <cstring>

namespace {

// The game itself takes no command line. --help and --version answer on
// standard output without starting the platform; every other argument is
// ignored, and none reaches the platform, whose own options (styles, window
// titles, remote displays) are not the player's.
const char usage[] =
    "Usage: zumora [--help | --version]\n"
    "\n"
    "The elevator cab of a skyscraper of 1000 floors falls freely; hold a mouse\n"
    "button down in the little brake window to stop it on the floor the passenger\n"
    "asked for. The game needs a desktop to run on.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored, and the game starts as with none.\n";

int Answer(const char* text)
{
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("zumora: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return Answer(usage);
        if (std::strcmp(argv[i], "--version") == 0)
            return Answer("zumora " ZUMORA_VERSION "\n");
    }
    return Toolkit::Run(argc > 0 ? argv[0] : nullptr, Zumora::Main);
}
