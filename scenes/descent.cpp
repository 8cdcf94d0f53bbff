// The descent: the fall floor by floor, its arrival or crash, the
// epilogue and the end box.

#include "scenes/zumora.h"

#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "scenes/pacing.h"
#include "ride/ride_state.h"
#include "windows/speech_balloon.h"
#include "toolkit/toolkit.h"

#include <string>

namespace Zumora {

using namespace Toolkit;

namespace {

// Ok on the second box ends the program; any other answer returns through RunDescent to Main,
// which starts the next round.
void PlayEpilogueAndAsk(const std::string& epilogue)
{
    MsgBox(epilogue, OkOnly | Information, "ズモラ!");
    Form2.Hide();
    if (MsgBox("END", OkCancel | Information, "ズモラ!") == Ok)
        End();
}

void PlayArrival(RideOutcome outcome)
{
    Form1.Image2(0).ClearPicture();
    Form1.Image1.SetVisible(true);
    Speak(std::to_string(rideState.currentFloor) + "階でございま～す！", Attendant);
    Form2.Show();
    // The opening's door steps run backwards: 2450 down to 50 makes 49 steps of one 20 ms slice,
    // about a second.
    for (std::int16_t width = 2450; width >= 50; width = std::int16_t(width - 50))
        DoorStep(float(width));

    // These defaults are the lines for Far; a crash never gets here.
    const char* reply = "だめじゃん！";
    const char* epilogue = "その後ミルネは…受付嬢への転属を命じられた。";
    if (outcome == RideOutcome::Exact) {
        reply = "どうもありがとう。";
        epilogue = "その後ミルネは…日本一の、いや、宇宙一のエレベーターガールとして名をはせた。";
    } else if (outcome == RideOutcome::Near) {
        reply = "う～ん、ここでもまぁいいかな。";
        epilogue = "がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！";
    }
    Speak(reply, Passenger);
    Pause(2);
    PlayEpilogueAndAsk(epilogue);
}

// The cab stays black for the rest of the run: nothing gives the wall back.
void PlayCrash()
{
    Form1.ClearPicture();
    Form1.Label1.SetCaption("地下1階");
    Form1.SetBackColor(Rgb(0, 0, 0));
    Form1.Shape2.SetFillColor(Rgb(0, 0, 0));
    Form2.Label1.SetCaption("ドカーン！");
    Form2.Show();
    Pause(2);
    Form2.Label1.SetCaption("な～んちゃって。");
    Pause(1);
    Form2.Label1.SetCaption("じつは地下も");
    Pause(1);
    Form2.Label1.SetCaption("1000階建て。");
    Pause(1);
    Form2.Label1.SetCaption("");
    Pause(1);
    PlayEpilogueAndAsk("その後ミルネは…地下382階食品売り場に転属となった。");
}

}  // namespace

// Needs StartRide first. The first step takes the speed from 0.1 to 1.1, so floor 999 is shown for
// 1 / 1.1 = 0.909 s, which Pause rounds to 45 slices.
void RunDescent()
{
    for (;;) {
        std::optional<float> wait = StepFloor();
        if (!wait)
            break;
        Form1.Label1.SetCaption(std::to_string(rideState.currentFloor) + "階");
        // The wait processes events, so the brake window's timer can raise the brake that the next
        // StepFloor subtracts.
        Pause(*wait);
        // Checked after the wait, so floor 0 is still shown before the crash.
        if (rideState.currentFloor < 1)
            break;
    }
    // Unloading ends a hold, so the brake does not go on by itself in the next round.
    Unload(Form3);
    RideOutcome outcome = ClassifyRide();
    if (outcome == RideOutcome::Crash)
        PlayCrash();
    else
        PlayArrival(outcome);
}

}  // namespace Zumora
