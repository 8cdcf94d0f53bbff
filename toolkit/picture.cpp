/*
 * Hands out built-in pictures by name, loading each on first use and sharing its pixels
 * afterwards.
 */
#include "toolkit/backend.h"
#include "toolkit/picture.h"

#include <map>

namespace Toolkit {

Picture LoadResPicture(const std::string& name)
{
    static std::map<std::string, Picture> pictures;
    auto found = pictures.find(name);
    if (found != pictures.end())
        return found->second;
    std::shared_ptr<const PictureData> data = CurrentBackend().LoadPicture(name);
    Picture picture = data ? Picture(std::move(data)) : Picture();
    // An empty picture is kept too, so a name without one is not looked up again.
    pictures[name] = picture;
    return picture;
}

}  // namespace Toolkit
