#pragma once

// The pictures the program carries, as the raw pixels of windows/pictures:
// width and height as little-endian 32-bit numbers, then the premultiplied
// BGRA rows from the top. The program defines the table (windows_pictures).

#include <cstddef>

namespace Toolkit {

struct BuiltInPicture {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

extern const BuiltInPicture builtInPictures[];
extern const int builtInPictureCount;

}  // namespace Toolkit
