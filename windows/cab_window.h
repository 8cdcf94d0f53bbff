#pragma once

#include "toolkit.h"

#include <cstdint>

namespace Zumora {

// Half the room left on the screen: the difference rounded to whole twips
// (ties to even), then halved toward zero.
std::int32_t HalfDifference(float screenSize, float windowSize);

// The inside of the elevator cab: floor indicator, doorway and door panel,
// call button, and the attendant.
class CabWindow : public Toolkit::Form {
public:
    Toolkit::Label Label1{*this};
    Toolkit::PictureBox Image1{*this};
    Toolkit::ControlArray<Toolkit::PictureBox, 4> Image2{*this};
    Toolkit::Shape Shape1{*this};
    Toolkit::Shape Shape2{*this};
    Toolkit::Shape Shape3{*this};
    Toolkit::Line Line1{*this};

protected:
    void Design() override;
    void Load() override;
    void QueryUnload(int unloadMode) override;
};

extern CabWindow Form1;

}  // namespace Zumora
