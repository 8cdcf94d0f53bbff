#pragma once

// The cab's pictures and the game's icon, each drawn with the pixel-art kit.

#include <QImage>

namespace Pictures {

// The wall, the floor indicator's panel and the doorway.
QImage CabBackground();

enum class Pose { Standing, Pressing };

// The attendant from behind, upright, in columns 11 to 55.
QImage BackView(Pose pose);

// Braced with bent knees she stands ten rows lower, with strain marks
// around her head.
QImage Bracing();

// The attendant from the chest up, facing the viewer and waving.
QImage Portrait();

// The icon is too small for shapes: her face under the hat and the waving
// glove, placed pixel by pixel.
QImage Icon();

}  // namespace Pictures
