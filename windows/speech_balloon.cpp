// The speech balloon: its two labels, centred on the screen just above
// the cab window.

#include "windows/speech_balloon.h"

#include "windows/cab_window.h"

namespace Zumora {

using namespace Toolkit;

SpeechBalloon Form2;

void SpeechBalloon::Design()
{
    SetCaption("Form2");
    SetClientSize(8910, 1515);
    SetBackColor(Rgb(255, 255, 255));

    Label1.Move(-120, 0, 9015, 1455);
    Label1.SetCaption("");
    Label1.SetForeColor(Rgb(255, 0, 0));
    Label1.SetFont("ＭＳ Ｐゴシック", 63.75f, 400, 128);
    Label1.SetAlignment(Alignment::Center);
    Label1.SetTransparent(true);

    Label2.Move(120, 600, 8775, 495);
    Label2.SetCaption("");
    Label2.SetFont("ＭＳ Ｐゴシック", 21.75f, 400, 128);
    Label2.SetAlignment(Alignment::Center);
    Label2.SetTransparent(true);

    SetDrawingOrder({&Label1, &Label2});
}

// Centred on the screen, whatever the cab window's Left; its bottom edge 100
// twips above the cab window, to the fraction of a twip.
void SpeechBalloon::Load()
{
    float left = float(HalfDifference(ScreenWidth(), Width()));
    float top = float(double(Form1.Top()) - double(Height()) - 100.0);
    Move(left, top);
}

}  // namespace Zumora
