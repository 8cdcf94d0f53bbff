#pragma once

#include "toolkit/types.h"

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

// One of the pictures built into the program, by its file name without ".png";
// an empty picture when there is none by that name.
Picture LoadResPicture(const std::string& name);

}  // namespace Toolkit
