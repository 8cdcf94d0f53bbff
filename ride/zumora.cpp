/*
 * Runs the game as endless rounds, each an opening followed by a fall and its ending. RunOpening
 * draws the target floor and resets the ride; RunDescent steps it floor by floor through
 * rideState, while the waits between steps process window events, which is how the brake gets
 * raised. The outcome picks the ending, and the end box either ends the program or lets the next
 * round begin.
 */
#include "zumora.h"

#include "brake_window.h"
#include "cab_window.h"
#include "pacing.h"
#include "ride_state.h"
#include "speech_balloon.h"
#include "toolkit.h"

#include <string>

namespace Zumora {

using namespace Toolkit;

namespace {

// One slice of a door animation, as a wait slice.
void DoorStep(float width)
{
    Form1.Shape2.SetWidth(width);
    DoEvents();
    Sleep(20);
    DoEvents();
}

void PlayEpilogueAndAsk(const std::string& epilogue)
{
    MsgBox(epilogue, OkOnly | Information, "ズモラ!");
    Form2.Hide();
    // Any answer but OK returns through the callers to the loop in Main, and a new round opens.
    if (MsgBox("END", OkCancel | Information, "ズモラ!") == Ok)
        End();
}

void PlayArrival(RideOutcome outcome)
{
    Form1.Image2(0).ClearPicture();
    Form1.Image1.SetVisible(true);
    Speak(std::to_string(rideState.currentFloor) + "階でございま～す！", Attendant);
    Form2.Show();
    // Runs 49 slices, about a second, and leaves the width at 50, where the opening's loop starts.
    for (std::int16_t width = 2450; width >= 50; width = std::int16_t(width - 50))
        DoorStep(float(width));

    // These two stand for Far; RunDescent sends a crash to PlayCrash instead.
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
    // Emptied because the next opening shows Form2 well before it sets Label1.
    Form2.Label1.SetCaption("");
    Pause(1);
    PlayEpilogueAndAsk("その後ミルネは…地下382階食品売り場に転属となった。");
}

}  // namespace

void Main()
{
    for (;;) {
        RunOpening();
        RunDescent();
    }
}

void RunOpening()
{
    Randomize();
    MsgBox("これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\r\n"
           "一人のエレベーターガールとして働く少女 ミルネ の物語である。",
           OkOnly | Information, "ズモラ! ～トルバ ミルネ物語");
    Form1.Show();
    // Loaded once Form1 is in place, since it takes its position from the cab's, but kept hidden
    // until the fall.
    Load(Form3);
    Form2.Show();
    Form1.Label1.SetCaption("1000階");
    Speak("いらっしゃいませ！", Attendant);
    Pause(1);
    Speak("ご利用階をお申し付け下さい。", Attendant);
    Pause(2);
    // Gives 1 to 600: a draw of 0.5 becomes floor 301. StartRide leaves the target alone.
    DrawTargetFloor(Rnd());
    Speak(std::to_string(rideState.targetFloor) + "階を頼む。", Passenger);
    Pause(2);
    Speak("かしこまりました。", Attendant);
    Pause(1);
    Speak("", Attendant);
    Form1.Image1.SetVisible(false);
    Form1.Image2(0).SetPicture(Form1.Image2(1).CurrentPicture());
    for (int width = 50; width <= 2450; width += 50)
        DoorStep(float(width));
    Form1.Shape2.SetWidth(2490);
    Pause(1);
    Form2.Label1.SetCaption("あ");
    Pause(0.5f);
    Form1.Image2(0).SetPicture(Form1.Image2(3).CurrentPicture());
    Form2.Label1.SetCaption("ぽちっとな。");
    Pause(1);
    Form1.Image2(0).SetPicture(Form1.Image2(1).CurrentPicture());
    Form2.Label1.SetCaption("");
    Form2.Hide();
    Form3.Show();
    StartRide();
}

void RunDescent()
{
    for (;;) {
        // The first call raises the speed from 0.1 to 1.1, moves to floor 999 and returns about
        // 0.909 s.
        std::optional<float> wait = StepFloor();
        if (!wait)
            break;
        Form1.Label1.SetCaption(std::to_string(rideState.currentFloor) + "階");
        Pause(*wait);
        if (rideState.currentFloor < 1)
            break;
    }
    Unload(Form3);
    RideOutcome outcome = ClassifyRide();
    if (outcome == RideOutcome::Crash)
        PlayCrash();
    else
        PlayArrival(outcome);
}

}  // namespace Zumora
