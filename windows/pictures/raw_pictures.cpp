// Writes each PNG as the raw pixels that every build of the game carries, so
// that the game needs no image decoder: width and height as little-endian
// 32-bit numbers, then the rows from the top, each pixel premultiplied blue,
// green, red, alpha.
//
//   raw_pictures <output directory> <file.png>...   writes <name>.bgra each
//
// Run it again on the pictures the game loads whenever draw_pictures redraws
// them, and commit the results.

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

void PutLittle(QByteArray& bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xff));
}

bool Convert(const QString& png, const QString& directory)
{
    QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "raw_pictures: cannot read %s\n", qPrintable(png));
        return false;
    }
    QByteArray bytes;
    PutLittle(bytes, quint32(image.width()));
    PutLittle(bytes, quint32(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            PutLittle(bytes, row[x]);
    }
    QFile out(directory + '/' + QFileInfo(png).completeBaseName() + ".bgra");
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "raw_pictures: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: raw_pictures <output directory> <file.png>...\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i)
        if (!Convert(QString::fromLocal8Bit(argv[i]), directory))
            return 1;
    return 0;
}
