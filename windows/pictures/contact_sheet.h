#pragma once

// The contact sheet, docs/pictures.png: every picture at four times its size
// on a checkered ground, then the cab window as the game paints it with them.

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace Pictures {

// The cab window painted by the game's own window code on Qt's offscreen
// platform, with these pictures by the names the game loads them with: as
// created, doors open with the portrait; then as the opening sets it, doors
// closed with each back view in the slot in turn.
std::vector<QImage> CabScenes(const std::map<std::string, QImage>& pictures);

// The pictures in rows, the scenes two to a row below them.
QImage ContactSheet(const std::vector<QImage>& pictures, const std::vector<QImage>& scenes);

}  // namespace Pictures
