// The page's text widths, which lay the labels out: a text wholly in the
// page's own face is measured from its characters, and must come out as wide
// as the browser measures it whole; any other is measured whole.
#include "tests/simulation/simulation.h"
#include "toolkit/fonts.h"
#include "toolkit/web/web_canvas_surface.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Toolkit;

namespace {

// The browser's own width of the whole text, rounded up as the page rounds.
int WholeWidth(const Font& font, const std::string& text)
{
    return EM_ASM_INT({
        var css = UTF8ToString($0);
        if (!Module.wholeWidths)
            Module.wholeWidths = {context: document.createElement('canvas').getContext('2d')};
        var whole = Module.wholeWidths;
        if (whole.font !== css) {
            whole.context.font = css;
            whole.font = css;
        }
        return Math.ceil(whole.context.measureText(UTF8ToString($1)).width);
    }, CssFont(font).c_str(), text.c_str());
}

// The characters of the page's face, each as UTF-8.
std::vector<std::string> FaceCharacters()
{
    int count = EM_ASM_INT({
        Module.faceCharacters = typeof pageFace !== 'undefined' ? Array.from(pageFace.characters) : [];
        return Module.faceCharacters.length;
    });
    std::vector<std::string> characters;
    for (int i = 0; i < count; ++i) {
        auto code = unsigned(EM_ASM_INT({ return Module.faceCharacters[$0].codePointAt(0); }, i));
        std::string utf8;
        if (code < 0x80) {
            utf8 += char(code);
        } else if (code < 0x800) {
            utf8 += char(0xc0 | code >> 6);
            utf8 += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            utf8 += char(0xe0 | code >> 12);
            utf8 += char(0x80 | (code >> 6 & 0x3f));
            utf8 += char(0x80 | (code & 0x3f));
        } else {
            utf8 += char(0xf0 | code >> 18);
            utf8 += char(0x80 | (code >> 12 & 0x3f));
            utf8 += char(0x80 | (code >> 6 & 0x3f));
            utf8 += char(0x80 | (code & 0x3f));
        }
        characters.push_back(utf8);
    }
    return characters;
}

// The cab's floor indicator and the balloon's lines, as the game sets them.
Font FloorFont()
{
    return {FacesFor("ＭＳ Ｐゴシック"), PixelSizeOfPoints(12), 700, 128};
}

Font LineFont()
{
    return {FacesFor("ＭＳ Ｐゴシック"), PixelSizeOfPoints(63.75f), 400, 128};
}

TEST(TextWidth, EveryFloorAsWideAsMeasuredWhole)
{
    Font floorFont = FloorFont();
    ASSERT_EQ(CssFont(floorFont).find("700 16px \"Zumora Gothic\""), 0u) << CssFont(floorFont);
    for (int floor = -1000; floor <= 1000; ++floor) {
        std::string caption = std::to_string(floor) + "階";
        ASSERT_EQ(CurrentBackend().TextWidth(floorFont, caption), WholeWidth(floorFont, caption)) << caption;
    }
    ASSERT_EQ(CurrentBackend().TextWidth(floorFont, "地下1階"), WholeWidth(floorFont, "地下1階"));
}

// No two characters of the face, nor one alone, kern or join.
TEST(TextWidth, EveryPairOfTheFaceAsWideAsMeasuredWhole)
{
    std::vector<std::string> characters = FaceCharacters();
    ASSERT_GT(characters.size(), 200u) << "the page names no characters of its face";
    for (const Font& font : {FloorFont(), LineFont()}) {
        for (const std::string& first : characters) {
            ASSERT_EQ(CurrentBackend().TextWidth(font, first), WholeWidth(font, first)) << first;
            for (const std::string& second : characters) {
                std::string text = first + second;
                ASSERT_EQ(CurrentBackend().TextWidth(font, text), WholeWidth(font, text)) << text;
            }
        }
    }
}

// A character the face lacks comes from another face, which may kern; so
// may a font the page's face does not lead.
TEST(TextWidth, OtherTextsMeasuredWhole)
{
    const Font lineFont = LineFont(), other{{"DejaVu Sans"}, 40, 400, 0};
    struct Case {
        const Font& font;
        const char* text;
    } cases[] = {
        {lineFont, "AVA ☃ AVA"},
        {lineFont, "ÀÝÀ"},
        {lineFont, "Tō"},
        {other, "AVAVA"},
        {other, "To"},
        {lineFont, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentBackend().TextWidth(c.font, c.text), WholeWidth(c.font, c.text)) << c.text;
}

}  // namespace
