#pragma once

#include "toolkit.h"

namespace Zumora {

// The white strip above the cab: a dialogue line over a big exclamation.
class SpeechBalloon : public Toolkit::Form {
public:
    Toolkit::Label Label1{*this};
    Toolkit::Label Label2{*this};

protected:
    void Design() override;
    void Load() override;
};

extern SpeechBalloon Form2;

}  // namespace Zumora
