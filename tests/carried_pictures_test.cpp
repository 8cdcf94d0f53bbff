// The pictures the program carries: the game's own come whole by their names
// in every build, and a table that is not whole gives no picture.
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Toolkit;

// The first pixel and the middle one tell a picture read whole from one cut
// short or shifted.
TEST(CarriedPictures, TheGamesOwnComeWhole)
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
        {"back_bracing", 70, 140, 0, 0xff283084},
        {"back_pressing", 70, 140, 0, 0xffff00aa},
        {"icon", 32, 32, 0, 0xff000000},
    };
    for (const Case& c : cases) {
        const Picture picture = LoadResPicture(c.name);
        ASSERT_TRUE(picture) << c.name;
        const PictureData& data = *picture.Data();
        EXPECT_EQ(data.width, c.width) << c.name;
        EXPECT_EQ(data.height, c.height) << c.name;
        EXPECT_EQ(data.Pixels()[0], c.first) << c.name;
        EXPECT_EQ(data.Pixels()[std::size_t(c.width) * std::size_t(c.height / 2) + std::size_t(c.width / 2)], c.middle)
            << c.name;
        EXPECT_EQ(LoadResPicture(c.name), picture) << c.name << " is loaded once and shared";
    }
    EXPECT_FALSE(LoadResPicture("no_such_picture"));
    EXPECT_FALSE(LoadResPicture("cab_background.png"));
}

const std::uint32_t twoByOne[] = {2, 1, 0xff102030, 0x80000000};
const std::uint32_t oneByOne[] = {1, 1, 0xffffffff};
const std::uint32_t cutShort[] = {2, 2, 1, 2, 3};
const std::uint32_t overlong[] = {1, 1, 1, 2};
const std::uint32_t sizeOnly[] = {3};
const std::uint32_t beyondAnyScreen[] = {0x10000, 0};
const ResPicture fixtures[] = {
    {"fixture_two_by_one", oneByOne, 3},
    {"fixture_two_by_one", twoByOne, 4},
    {"fixture_cut_short", cutShort, 5},
    {"fixture_overlong", overlong, 4},
    {"fixture_size_only", sizeOnly, 1},
    {"fixture_beyond_any_screen", beyondAnyScreen, 2},
    {"fixture_no_words", nullptr, 0},
};

// Read where the table keeps it, never copied; the last of a name stays.
TEST(CarriedPictures, ReadWhereTheProgramKeepsThem)
{
    AddResPictures(fixtures, sizeof fixtures / sizeof fixtures[0]);
    const Picture picture = LoadResPicture("fixture_two_by_one");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.Data()->width, 2);
    EXPECT_EQ(picture.Data()->height, 1);
    EXPECT_EQ(picture.Data()->Pixels(), twoByOne + 2);
    EXPECT_FALSE(picture.Data()->Opaque());
}

TEST(CarriedPictures, OneNotWholeGivesNone)
{
    AddResPictures(fixtures, sizeof fixtures / sizeof fixtures[0]);
    for (const char* name : {"fixture_cut_short", "fixture_overlong", "fixture_size_only",
                             "fixture_beyond_any_screen", "fixture_no_words"})
        EXPECT_FALSE(LoadResPicture(name)) << name;
}

}  // namespace
