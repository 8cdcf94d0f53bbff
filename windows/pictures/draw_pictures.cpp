// Draws the cab's pictures and icons as pixel art (figures.h, with the kit of
// pixel_art.h) and writes them as PNGs with binary transparency.
//
//   draw_pictures <directory>                      the shipped pictures
//   draw_pictures <directory> --sheet <file.png>   also a contact sheet

#include "windows/pictures/contact_sheet.h"
#include "windows/pictures/figures.h"
#include "windows/pictures/pixel_art.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace Pictures;

namespace {

void Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheet")) {
        std::fprintf(stderr, "usage: draw_pictures <directory> [--sheet <file.png>]\n");
        return 2;
    }
    // By the names the game loads them with.
    const std::map<std::string, QImage> pictures = {
        {"cab_background", CabBackground()},       {"portrait", Portrait()},
        {"back_standing", BackView(Pose::Standing)}, {"back_bracing", Bracing()},
        {"back_pressing", BackView(Pose::Pressing)}, {"icon", Icon()}};
    const QString directory = QString::fromLocal8Bit(argv[1]) + '/';
    for (const auto& [name, image] : pictures)
        Save(image, directory + QString::fromStdString(name) + ".png");
    const QImage& icon = pictures.at("icon");
    for (int size : {48, 64, 128, 256})
        Save(Scaled(icon, size, size), directory + QString("icon_%1.png").arg(size));

    if (argc == 4) {
        const QImage sheet = ContactSheet({pictures.at("cab_background"), pictures.at("portrait"),
                                           pictures.at("back_standing"), pictures.at("back_bracing"),
                                           pictures.at("back_pressing"), icon, Scaled(icon, 48, 48)},
                                          CabScenes(pictures));
        Save(sheet, QString::fromLocal8Bit(argv[3]));
    }
    return 0;
}
