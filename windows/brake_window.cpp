// The brake window: its crank, the held button, and the timer that turns
// the crank and builds up the brake.

#include "windows/brake_window.h"

#include "windows/cab_window.h"
#include "ride/ride_state.h"

namespace Zumora {

using namespace Toolkit;

BrakeWindow Form3;

namespace {

struct CrankPosition {
    float x1, y1, x2, y2;
    float knobLeft, knobTop;
};

// Clockwise from the top: up, right, down, left.
const CrankPosition crank[4] = {
    {600, 600, 600, 240, 540, 120},
    {600, 600, 960, 600, 960, 540},
    {600, 960, 600, 600, 540, 960},
    {600, 600, 240, 600, 120, 540},
};

constexpr double brakeStep = 0.01;  // four to a held tick
constexpr float brakeCap = 40.0f;

}  // namespace

void BrakeWindow::Design()
{
    SetCaption("ブレーキ");
    SetClientSize(1215, 1200);
    SetBackColor(Rgb(255, 224, 192));
    ClearPicture();
    Timer1.SetInterval(100);
    Timer1.SetEnabled(true);
    for (int i = 0; i < 4; ++i) {
        Line1(i).SetEnds(crank[i].x1, crank[i].y1, crank[i].x2, crank[i].y2);
        Line1(i).SetBorderColor(Rgb(128, 128, 128));
        Line1(i).SetBorderWidth(3);
        Line1(i).SetVisible(i == 0);
        Shape1(i).SetKind(ShapeKind::Circle);
        Shape1(i).Move(crank[i].knobLeft, crank[i].knobTop, 135, 135);
        Shape1(i).SetFillSolid(true);
        Shape1(i).SetFillColor(Rgb(224, 224, 224));
        Shape1(i).SetVisible(i == 0);
    }
    SetDrawingOrder({&Shape1(0), &Shape1(1), &Shape1(2), &Shape1(3), &Line1(0), &Line1(1), &Line1(2), &Line1(3)});
}

// Beside the cab window, 100 twips to its right, both bottom edges level.
void BrakeWindow::Load()
{
    Move(Form1.Width() + Form1.Left() + 100, Form1.Height() + Form1.Top() - Height());
}

void BrakeWindow::MouseDown(int)
{
    brakeHeld = -1;
}

void BrakeWindow::MouseUp(int)
{
    brakeHeld = 0;
    Form1.Image2(0).SetPicture(Form1.Image2(1).CurrentPicture());
}

void BrakeWindow::QueryUnload(int unloadMode)
{
    brakeHeld = 0;
    if (unloadMode != FormCode)
        End();
}

// A quarter turn and 0.04 of brake in four steps. Every fourth turn she
// braces, and only then is the brake cut back to 40, before each step.
void BrakeWindow::Timer()
{
    if (brakeHeld == 0)
        return;
    crankPhase = std::int16_t(crankPhase + 1);
    if (crankPhase > 3)
        crankPhase = 0;
    for (int i = 0; i < 4; ++i) {
        Line1(i).SetVisible(i == crankPhase);
        Shape1(i).SetVisible(i == crankPhase);
        if (crankPhase == 2) {
            Form1.Image2(0).SetPicture(Form1.Image2(2).CurrentPicture());
            if (rideState.brake > brakeCap)
                rideState.brake = brakeCap;
        } else {
            Form1.Image2(0).SetPicture(Form1.Image2(1).CurrentPicture());
        }
        rideState.brake = float(double(rideState.brake) + brakeStep);
    }
}

}  // namespace Zumora
