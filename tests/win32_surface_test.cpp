// What only the Win32 backend has beside its surface (whose pixels
// surface_test checks as on every platform): the pictures it draws come
// whole from the program's resources.

#include "toolkit/win32/win32_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using namespace Toolkit;

// The raw pixels built into the program, by the names the game loads; the
// first pixel and the middle one tell a picture loaded whole from one cut
// short or shifted.
TEST(Win32Backend, PicturesComeWholeFromTheResources)
{
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t first, middle;
    };
    const Case cases[] = {
        {"cab_background", 250, 180, 0xffffea99, 0xff3fffdf},
        {"portrait", 200, 177, 0, 0xffffe6d2},
        {"back_standing", 70, 140, 0, 0xffff00aa},
        {"icon", 32, 32, 0, 0xff000000},
    };
    Win32Backend backend;
    for (const Case& c : cases) {
        std::shared_ptr<const PictureData> picture = backend.LoadPicture(c.name);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        ASSERT_EQ(picture->pixels.size(), std::size_t(c.width) * std::size_t(c.height)) << c.name;
        EXPECT_EQ(picture->pixels.front(), c.first) << c.name;
        EXPECT_EQ(picture->pixels[std::size_t(c.width) * std::size_t(c.height / 2) + std::size_t(c.width / 2)], c.middle)
            << c.name;
    }
    EXPECT_FALSE(backend.LoadPicture("no_such_picture"));
}

}  // namespace
