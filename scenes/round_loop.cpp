// The round loop: an opening and a descent, round after round.

#include "scenes/zumora.h"

namespace Zumora {

void Main()
{
    for (;;) {
        RunOpening();
        RunDescent();
    }
}

}  // namespace Zumora
