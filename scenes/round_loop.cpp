/*
 * Alternates opening and descent, so each fall starts from a freshly reset ride.
 */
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
