// Waits in 20 ms slices, the balloon's lines in the speaker's colour, and
// one step of the doors.

#include "scenes/pacing.h"

#include "windows/cab_window.h"
#include "windows/speech_balloon.h"
#include "toolkit/toolkit.h"

#include <cmath>

namespace Zumora {

namespace {

void Slice()
{
    Toolkit::DoEvents();
    Toolkit::Sleep(20);
    Toolkit::DoEvents();
}

}  // namespace

// Rounds to whole slices: 0.909 s becomes 45. The int16_t counter needs waits below 655 s.
void Pause(const float& seconds)
{
    // Formed in double from the single value: 0.01 gives 0.49999999, no slice.
    auto slices = std::int16_t(std::nearbyint(double(seconds) * 50.0));
    for (std::int16_t slice = 1; slice <= slices; ++slice)
        Slice();
}

void Speak(const std::string& text, const std::int16_t& speaker)
{
    Form2.Label2.SetCaption(text);
    Form2.Label2.SetForeColor(speaker == Attendant ? Toolkit::Rgb(255, 0, 0) : Toolkit::Rgb(0, 0, 255));
}

void DoorStep(float width)
{
    Form1.Shape2.SetWidth(width);
    Slice();
}

}  // namespace Zumora
