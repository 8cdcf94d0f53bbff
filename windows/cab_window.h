#pragma once

// The cab window, Form1, and the centring it is placed by.

#include "toolkit/toolkit.h"

#include <cstdint>

namespace Zumora {

// Half the room left on the screen: the difference rounded to whole twips
// (ties to even), then halved toward zero.
std::int32_t HalfDifference(float screenSize, float windowSize);

// The inside of the elevator cab: floor indicator, doorway and door panel,
// call button, and the attendant.
class CabWindow : public Toolkit::Form {
public:
    CabWindow() : Form(Toolkit::BorderStyle::FixedSingle, true) {}

    Toolkit::Label Label1{*this};       // the floor indicator
    Toolkit::PictureBox Image1{*this};  // the attendant facing us, while the doors are open
    // (0) the attendant from behind; (1) standing, (2) bracing and (3)
    // pressing, kept off to the right to be copied into (0)
    Toolkit::ControlArray<Toolkit::PictureBox, 4> Image2{*this};
    Toolkit::Shape Shape1{*this};  // the call button
    Toolkit::Shape Shape2{*this};  // the door panel
    Toolkit::Shape Shape3{*this};  // a pale blue dot on the wall, for looks
    Toolkit::Line Line1{*this};    // a short diagonal ending on Shape3, for looks

protected:
    void Design() override;
    void Load() override;
    void QueryUnload(int unloadMode) override;
};

extern CabWindow Form1;

}  // namespace Zumora
