#pragma once

// The speech balloon, Form2.

#include "toolkit/toolkit.h"

namespace Zumora {

// The white strip above the cab: a dialogue line over a big exclamation.
class SpeechBalloon : public Toolkit::Form {
public:
    SpeechBalloon() : Form(Toolkit::BorderStyle::None, false) {}

    Toolkit::Label Label1{*this};  // the big exclamation
    Toolkit::Label Label2{*this};  // the dialogue line

protected:
    void Design() override;
    void Load() override;
};

extern SpeechBalloon Form2;

}  // namespace Zumora
