// The pictures the program carries: their table, read once per picture.
#include "toolkit/picture.h"

#include <map>

namespace Toolkit {

namespace {

// Made on first use: a table hands itself over before main.
std::map<std::string, ResPicture>& Carried()
{
    static std::map<std::string, ResPicture> carried;
    return carried;
}

// The pixels stay where the program keeps them. A width and height beyond
// any screen, or a count that does not match them, is a picture cut short.
std::shared_ptr<const PictureData> Read(const ResPicture& picture)
{
    if (!picture.words || picture.count < 2)
        return nullptr;
    std::uint32_t width = picture.words[0], height = picture.words[1];
    if (width > 0x8000 || height > 0x8000 || picture.count - 2 != std::size_t(width) * height)
        return nullptr;
    auto data = std::make_shared<PictureData>();
    data->width = int(width);
    data->height = int(height);
    data->carried = picture.words + 2;
    return data;
}

}  // namespace

void AddResPictures(const ResPicture* pictures, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Carried().insert_or_assign(pictures[i].name, pictures[i]);
}

Picture LoadResPicture(const std::string& name)
{
    static std::map<std::string, Picture> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    auto carried = Carried().find(name);
    std::shared_ptr<const PictureData> data = carried != Carried().end() ? Read(carried->second) : nullptr;
    Picture picture = data ? Picture(std::move(data)) : Picture();
    loaded[name] = picture;
    return picture;
}

}  // namespace Toolkit
