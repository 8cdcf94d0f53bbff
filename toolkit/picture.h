#pragma once

// Pictures as the game holds them, and the ones the program carries.

#include "toolkit/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Toolkit {

// A picture is shared by reference: assigning it to another picture box
// shows the very same picture there.
class Picture {
public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const PictureData> pixels) : data(std::move(pixels)) {}
    explicit operator bool() const { return data != nullptr; }
    bool operator==(const Picture& other) const { return data == other.data; }
    bool operator!=(const Picture& other) const { return data != other.data; }
    const PictureData* Data() const { return data.get(); }

private:
    std::shared_ptr<const PictureData> data;
};

// A picture the program carries, in the same form in every build: words
// holds count numbers, its width, its height, then its pixels as
// PictureData keeps them. They must last as long as the program.
struct ResPicture {
    const char* name;
    const std::uint32_t* words;
    std::size_t count;
};

// Makes pictures known to LoadResPicture. The program's own table of
// pictures hands itself over as the program starts; a picture handed over
// later by the same name takes its place, if none of that name was loaded yet.
void AddResPictures(const ResPicture* pictures, std::size_t count);

// One of the pictures built into the program, by its file name without ".png";
// an empty picture when there is none by that name, or it is not whole.
Picture LoadResPicture(const std::string& name);

}  // namespace Toolkit
