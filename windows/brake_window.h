#pragma once

// The brake window, Form3.

#include "toolkit/toolkit.h"

#include <cstdint>

namespace Zumora {

// The player's only control: while a mouse button is held in it, the crank
// turns a quarter every tick and the brake builds up.
class BrakeWindow : public Toolkit::Form {
public:
    BrakeWindow() : Form(Toolkit::BorderStyle::FixedToolWindow, false) {}

    // The crank in its four positions, clockwise from the top: the knobs and
    // the arms; only the current position shows.
    Toolkit::ControlArray<Toolkit::Shape, 4> Shape1{*this};
    Toolkit::ControlArray<Toolkit::Line, 4> Line1{*this};

    // Both survive an unload and the next load.
    std::int16_t brakeHeld = 0;
    std::int16_t crankPhase = 0;

protected:
    void Design() override;
    void Load() override;
    void MouseDown(int button) override;
    void MouseUp(int button) override;
    void QueryUnload(int unloadMode) override;
    void Timer() override;
};

extern BrakeWindow Form3;

}  // namespace Zumora
