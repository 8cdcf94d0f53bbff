// The three windows brought up as the opening brings them up, then kept alive
// in wait slices until the player closes one. On the way out it prints what
// the brake window built up, for the script to read.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "scenes/pacing.h"
#include "ride/ride_state.h"
#include "windows/speech_balloon.h"
#include "toolkit/toolkit.h"

#include <cstdio>

namespace {

void BringUpTheWindows()
{
    using namespace Zumora;
    Form1.Show();
    Toolkit::Load(Form3);
    Form2.Show();
    Form3.Show();
    for (;;)
        Pause(1);
}

}  // namespace

int main(int argc, char** argv)
{
    int status = Toolkit::Run(argc > 0 ? argv[0] : nullptr, BringUpTheWindows);
    int arm = -1;
    for (int i = 0; i < 4; ++i)
        if (Zumora::Form3.Line1(i).Visible())
            arm = i;
    std::printf("brake %.9g crankPhase %d arm %d\n", double(Zumora::rideState.brake), Zumora::Form3.crankPhase,
                arm);
    return status;
}
