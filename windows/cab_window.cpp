// The cab window: the indicator, the doorway and door, the call button
// and the attendant; placed about the middle of the screen, and closing
// it ends the game.

#include "windows/cab_window.h"

#include <cmath>

namespace Zumora {

using namespace Toolkit;

CabWindow Form1;

std::int32_t HalfDifference(float screenSize, float windowSize)
{
    double difference = double(screenSize) - double(windowSize);
    // Rounding comes first, halves to even in the default mode, then the division drops the
    // remainder: 4.5 gives 4 and then 2, and -5 gives -2.
    return std::int32_t(std::nearbyint(difference)) / 2;
}

void CabWindow::Design()
{
    SetCaption("ズモラ!");
    SetIcon(LoadResPicture("icon"));
    SetClientSize(3750, 2700);
    SetBackColor(Rgb(240, 240, 240));
    SetPicture(LoadResPicture("cab_background"));

    Label1.Move(600, 130, 1575, 255);
    Label1.SetCaption("1000階");
    Label1.SetForeColor(Rgb(255, 128, 0));
    Label1.SetFont("ＭＳ Ｐゴシック", 12, 700, 128);
    Label1.SetAlignment(Alignment::Center);
    Label1.SetTransparent(true);
    Label1.SetVisible(true);

    Image1.Move(240, 120, 3000, 2655);
    Image1.SetPicture(LoadResPicture("portrait"));
    Image1.SetVisible(true);

    // Slot 0 is the view on show and starts empty. The others lie beyond the client width of 3750
    // as stores; BrakeWindow copies slots 1 and 2 into slot 0.
    const char* backViews[] = {nullptr, "back_standing", "back_bracing", "back_pressing"};
    const float storeLefts[] = {2640, 5280, 5760, 6360};
    for (int i = 0; i < 4; ++i) {
        Image2(i).Move(storeLefts[i], i == 0 ? 600 : 480, 1050, 2100);
        Image2(i).SetPicture(backViews[i] ? LoadResPicture(backViews[i]) : Picture());
        Image2(i).SetVisible(true);
    }

    Shape2.SetKind(ShapeKind::Rectangle);
    Shape2.Move(195, 555, 50, 2175);
    Shape2.SetFillSolid(true);
    Shape2.SetFillColor(Rgb(255, 255, 128));
    Shape2.SetVisible(true);

    Shape1.SetKind(ShapeKind::Circle);
    Shape1.Move(3450, 1150, 80, 80);
    Shape1.SetFillSolid(true);
    Shape1.SetFillColor(Rgb(255, 0, 0));
    Shape1.SetBorderColor(Rgb(0, 0, 255));
    Shape1.SetVisible(true);

    Shape3.SetKind(ShapeKind::Circle);
    Shape3.Move(3080, 2160, 80, 80);
    Shape3.SetFillSolid(true);
    Shape3.SetFillColor(Rgb(192, 192, 255));
    Shape3.SetVisible(true);

    Line1.SetEnds(3240, 1920, 3120, 2160);
    Line1.SetBorderColor(Rgb(128, 128, 128));
    Line1.SetBorderWidth(2);
    Line1.SetVisible(true);

    SetDrawingOrder({&Shape1, &Image2(1), &Image2(2), &Label1, &Image2(3), &Shape2, &Line1, &Shape3, &Image1,
                     &Image2(0)});
}

// Centred on the screen, 200 twips left of the middle to leave room for the
// brake window on the right.
void CabWindow::Load()
{
    Move(float(HalfDifference(ScreenWidth(), Width()) - 200), float(HalfDifference(ScreenHeight(), Height())));
}

void CabWindow::QueryUnload(int)
{
    // The unload mode is ignored here, while BrakeWindow does not call End for FormCode.
    End();
}

}  // namespace Zumora
