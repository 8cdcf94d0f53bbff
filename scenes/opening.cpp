// The opening: the story box, the passenger's floor, the doors shutting
// and the brake window coming.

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

void RunOpening()
{
    Randomize();
    MsgBox("これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\r\n"
           "一人のエレベーターガールとして働く少女 ミルネ の物語である。",
           OkOnly | Information, "ズモラ! ～トルバ ミルネ物語");
    Form1.Show();
    // Loaded after the cab is shown, since the brake window takes its place from the cab's at
    // load; it stays hidden until the doors are shut.
    Load(Form3);
    Form2.Show();
    Form1.Label1.SetCaption("1000階");
    Speak("いらっしゃいませ！", Attendant);
    Pause(1);
    Speak("ご利用階をお申し付け下さい。", Attendant);
    Pause(2);
    // A draw of 0.5 gives floor(0.5 * 600) + 1 = 301.
    DrawTargetFloor(Rnd());
    Speak(std::to_string(rideState.targetFloor) + "階を頼む。", Passenger);
    Pause(2);
    Speak("かしこまりました。", Attendant);
    Pause(1);
    Speak("", Attendant);
    Form1.Image1.SetVisible(false);
    // Image2(0) is the slot that shows her; the other elements lend it their pictures.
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
    // Resets floor, speed and brake, which rideState keeps from the round before; RunDescent steps
    // on from these values.
    StartRide();
}

}  // namespace Zumora
