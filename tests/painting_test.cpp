// What the core paints and repaints, on the fake platform: a label's text
// fitted to its box, what a change invalidates, the parts it paints and
// when, and where the window's own colour shows.

#include "tests/fake_platform.h"
#include "toolkit/backend.h"
#include "toolkit/fonts.h"
#include "toolkit/geometry.h"
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Toolkit {

void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height << "}";
}

}  // namespace Toolkit

namespace {

using namespace Toolkit;

struct DrawnString {
    int pixelSize, x, y;
};

struct RecordingSurface : Surface {
    void FillRect(const Rect& rect, Colour) override { fills.push_back(rect); }
    void DrawPicture(const PictureData&, int, int, const Rect&) override { ++pictures; }
    void DrawString(const Font& font, const std::string&, int x, int y, Colour) override
    {
        strings.push_back({font.pixelSize, x, y});
    }
    std::vector<DrawnString> strings;
    std::vector<Rect> fills;
    int pictures = 0;
};

// A window of the tests with a control of each kind.
class TestForm : public Form {
public:
    TestForm() : Form(BorderStyle::FixedSingle, true) {}

    Label Label1{*this};
    Shape Shape1{*this};
    PictureBox Image1{*this};
    Line Line1{*this};

    std::function<void()> onTimer;

    FakeWindow& Native() const { return FakeOf(*this); }

protected:
    void Design() override
    {
        SetClientSize(200 * twipsPerPixel, 100 * twipsPerPixel);
        Timer1.SetInterval(100);
        Timer1.SetEnabled(true);
        Label1.Move(0, 0, 200 * twipsPerPixel, 20 * twipsPerPixel);
        Shape1.Move(30 * twipsPerPixel, 40 * twipsPerPixel, 10 * twipsPerPixel, 10 * twipsPerPixel);
        Image1.Move(100 * twipsPerPixel, 50 * twipsPerPixel, 20 * twipsPerPixel, 20 * twipsPerPixel);
        Line1.SetEnds(150 * twipsPerPixel, 10 * twipsPerPixel, 150 * twipsPerPixel, 30 * twipsPerPixel);
        Line1.SetBorderWidth(3);
        SetDrawingOrder({&Label1, &Shape1, &Image1, &Line1});
    }
    void Timer() override
    {
        if (onTimer)
            onTimer();
    }
};

class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetBackend(platform);
        fakeHappened.clear();
    }
    void TearDown() override { DestroyAllWindows(); }

    FakeBackend platform;
    TestForm cab;
};

TEST_F(PaintingTest, LabelFitsItsTextToTheWidth)
{
    struct Case {
        const char* name;
        Alignment alignment;
        float left, width;  // pixels
        float points;
        std::string caption;
        int pixelSize, x;
    };
    // 12 points are 16 pixels: 8 pixels a character at full size.
    const Case cases[] = {
        {"fits, centred", Alignment::Center, 0, 200, 12, std::string(10, 'a'), 16, 60},
        {"the same at 9 points", Alignment::Center, 0, 200, 9, std::string(10, 'a'), 12, 70},
        {"too wide for the box", Alignment::Center, 0, 200, 12, std::string(40, 'a'), 10, 0},
        {"box past the window's right edge", Alignment::Center, 120, 100, 12, std::string(10, 'a'), 12, 140},
        {"left aligned, too wide", Alignment::Left, 10, 50, 12, std::string(20, 'a'), 16, 10},
        {"right aligned", Alignment::Right, 0, 100, 12, std::string(5, 'a'), 16, 60},
    };
    cab.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cab.Label1.Move(c.left * twipsPerPixel, 0, c.width * twipsPerPixel, 20 * twipsPerPixel);
        cab.Label1.SetFont("ＭＳ Ｐゴシック", c.points, 400, 128);
        cab.Label1.SetAlignment(c.alignment);
        cab.Label1.SetCaption(c.caption);
        RecordingSurface surface;
        cab.Native().events.Paint(surface, Rect{0, 0, 200, 100});
        ASSERT_EQ(surface.strings.size(), 1u);
        EXPECT_EQ(surface.strings[0].pixelSize, c.pixelSize);
        EXPECT_EQ(surface.strings[0].x, c.x);
    }
}

// A change repaints where the control was and where it is now, no more; the
// window's own colour and picture repaint all of it. A change that repaints
// too little leaves old pixels on the screen. What a change repaints is
// painted at the next event processing, the parts of the client area that
// it covers, each once.
TEST_F(PaintingTest, AChangeRepaintsTheOldAndTheNewPlace)
{
    cab.Show();
    std::vector<Rect>& painted = cab.Native().painted;
    auto repaints = [&](const std::function<void()>& change) {
        DoEvents();
        painted.clear();
        change();
        DoEvents();
        return painted;
    };
    using Rects = std::vector<Rect>;
    constexpr int px = twipsPerPixel;
    Shape& shape = cab.Shape1;

    EXPECT_EQ(repaints([&] { shape.Move(60 * px, 40 * px, 10 * px, 10 * px); }),
              (Rects{{30, 40, 10, 10}, {60, 40, 10, 10}}))
        << "moved";
    EXPECT_EQ(repaints([&] { shape.SetWidth(4 * px); }), (Rects{{60, 40, 10, 10}})) << "narrowed";
    EXPECT_EQ(repaints([&] { shape.SetWidth(10 * px); }), (Rects{{60, 40, 10, 10}})) << "widened";
    EXPECT_EQ(repaints([&] { shape.SetFillColor(Rgb(255, 0, 0)); }), (Rects{{60, 40, 10, 10}})) << "filled anew";
    EXPECT_EQ(repaints([&] { shape.SetVisible(false); }), (Rects{{60, 40, 10, 10}})) << "hidden";
    EXPECT_EQ(repaints([&] { shape.SetVisible(true); }), (Rects{{60, 40, 10, 10}})) << "shown";

    auto picture = std::make_shared<PictureData>(PictureData{20, 20, std::vector<std::uint32_t>(400, 0xff000000)});
    EXPECT_EQ(repaints([&] { cab.Image1.SetPicture(Picture(picture)); }), (Rects{{100, 50, 20, 20}}))
        << "a picture box given a picture";
    EXPECT_EQ(repaints([&] { cab.Image1.ClearPicture(); }), (Rects{{100, 50, 20, 20}})) << "and cleared";

    // A picture clear but for its lower middle: only that part repaints, and
    // a repaint of the clear part leaves the picture out.
    auto inkBelow = std::make_shared<PictureData>(PictureData{20, 20, std::vector<std::uint32_t>(400, 0)});
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 15; ++x)
            inkBelow->storage[std::size_t(y * 20 + x)] = 0x80402010;
    EXPECT_EQ(repaints([&] { cab.Image1.SetPicture(Picture(inkBelow)); }), (Rects{{105, 60, 10, 10}}))
        << "a picture with ink below";
    EXPECT_EQ(repaints([&] { cab.Image1.SetPicture(Picture(picture)); }), (Rects{{100, 50, 20, 20}}))
        << "and another picture";
    cab.Image1.SetPicture(Picture(inkBelow));
    for (const Rect& dirty : {Rect{100, 50, 20, 10}, Rect{100, 55, 20, 10}}) {
        RecordingSurface surface;
        cab.Native().events.Paint(surface, dirty);
        EXPECT_EQ(surface.pictures, dirty.top == 50 ? 0 : 1) << "painting " << dirty.top << " down";
    }
    cab.Image1.ClearPicture();

    // A line repaints at least the pixels of its width on either side.
    Rects hidden = repaints([&] { cab.Line1.SetVisible(false); });
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].United({149, 10, 3, 21}), hidden[0]) << "a line 3 pixels wide, hidden";

    // A left-aligned label: its box, or the text where it runs past the box,
    // and a pixel around for the letters' overhang, within the client area.
    cab.Label1.Move(10 * px, 0, 20 * px, 20 * px);
    cab.Label1.SetFont("ＭＳ Ｐゴシック", 12, 400, 128);
    cab.Label1.SetCaption("ab");
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("a"); }), (Rects{{9, 0, 22, 21}})) << "a shorter text";
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("abcde"); }), (Rects{{9, 0, 42, 21}})) << "a longer text";
    EXPECT_EQ(repaints([&] { cab.Label1.SetForeColor(Rgb(255, 0, 0)); }), (Rects{{9, 0, 42, 21}})) << "recoloured";

    // A transparent one paints its text alone: a new caption repaints the
    // old text and the new, and going transparent the box it filled.
    EXPECT_EQ(repaints([&] {
        cab.Label1.SetCaption("ab");
        cab.Label1.SetTransparent(true);
    }),
              (Rects{{9, 0, 42, 21}}))
        << "a shorter text, then transparent";
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("a"); }), (Rects{{9, 0, 18, 21}})) << "a shorter text, transparent";
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("abcde"); }), (Rects{{9, 0, 42, 21}}))
        << "a longer text, transparent";

    Rects whole{{0, 0, 200, 100}};
    EXPECT_EQ(repaints([&] { cab.SetBackColor(Rgb(0, 0, 0)); }), whole) << "the window's colour";
    EXPECT_EQ(repaints([&] { cab.SetPicture(Picture(picture)); }), whole) << "the window's picture";
    EXPECT_EQ(repaints([&] { cab.ClearPicture(); }), whole) << "and no picture";
}

// No pixel may be in two of the parts painted, or a picture over it would
// be blended twice; together they are what was asked for, within the
// client area.
TEST_F(PaintingTest, DirtyPartsCoverWhatWasAskedEachPixelOnce)
{
    struct Case {
        const char* what;
        std::vector<Rect> asked;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 20, 5, 5}}},
        {"one inside another", {{10, 10, 50, 30}, {20, 20, 5, 5}}},
        {"one around another", {{20, 20, 5, 5}, {10, 10, 50, 30}}},
        {"across each other", {{0, 0, 20, 20}, {10, 10, 20, 20}, {12, 2, 4, 4}}},
        {"a cross", {{40, 0, 10, 100}, {0, 40, 200, 10}}},
        {"the same twice", {{5, 5, 5, 5}, {5, 5, 5, 5}}},
        {"a row, each over the last", {{0, 0, 30, 10}, {20, 5, 30, 10}, {40, 0, 30, 10}, {60, 5, 30, 10}}},
        {"around two that are apart", {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 5, 30, 30}}},
        {"past the client area's edges", {{-5, -5, 20, 20}, {190, 90, 30, 30}, {300, 0, 10, 10}}},
        {"an empty one", {{30, 30, 0, 10}}},
    };
    constexpr int width = 200, height = 100;
    cab.Show();
    DoEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cab.Native().painted.clear();
        for (const Rect& rect : c.asked)
            cab.Native().events.Exposed(rect);
        DoEvents();
        std::vector<int> wanted(width * height, 0), times(width * height, 0);
        for (const Rect& rect : c.asked) {
            Rect inside = rect.Intersected({0, 0, width, height});
            for (int y = inside.top; y < inside.Bottom(); ++y)
                for (int x = inside.left; x < inside.Right(); ++x)
                    wanted[std::size_t(y * width + x)] = 1;
        }
        for (const Rect& part : cab.Native().painted) {
            ASSERT_FALSE(part.Empty());
            ASSERT_TRUE(Rect({0, 0, width, height}).Contains(part));
            for (int y = part.top; y < part.Bottom(); ++y)
                for (int x = part.left; x < part.Right(); ++x)
                    ++times[std::size_t(y * width + x)];
        }
        auto differs = std::mismatch(wanted.begin(), wanted.end(), times.begin());
        if (differs.first != wanted.end()) {
            auto at = differs.first - wanted.begin();
            ADD_FAILURE() << "pixel " << at % width << "," << at / width << " painted " << *differs.second
                          << " times";
        }
    }
}

// What the game changed is painted before the platform's turn (under Wine an
// empty queue sends the pixels to the screen, a browser renders in its
// turn) and before every sleep; what the handlers changed, once they have
// run; what changes while a box waits, in its wait. The platform's own
// event processing paints nothing.
TEST_F(PaintingTest, WindowsArePaintedBeforeThePlatformsTurnAndAfterTheHandlers)
{
    TestForm balloon;
    cab.SetCaption("cab");
    balloon.SetCaption("balloon");
    cab.Show();
    balloon.Show();
    DoEvents();
    auto change = [](TestForm& form) {
        return [&form] { form.Shape1.SetFillColor(form.Shape1.FillColor() ^ 0xff); };
    };
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> steps;
        Steps happened;
    };
    const Case cases[] = {
        {"nothing changed", [] { DoEvents(); }, {"events"}},
        {"a change, then events", [&] { change(cab)(); DoEvents(); }, {"paint cab", "events"}},
        {"two windows, in the order they changed",
         [&] {
             change(balloon)();
             change(cab)();
             change(balloon)();
             DoEvents();
         },
         {"paint balloon", "paint cab", "events"}},
        {"a handler's change", [&] { platform.pending.push_back(change(balloon)); DoEvents(); },
         {"events", "paint balloon"}},
        {"a timer's change",
         [&] {
             cab.onTimer = change(cab);
             platform.clock += 100;
             DoEvents();
             cab.onTimer = nullptr;
         },
         {"events", "paint cab"}},
        {"an exposure the platform reports",
         [&] {
             platform.pending.push_back([&] { balloon.Native().events.Exposed({0, 0, 10, 10}); });
             DoEvents();
         },
         {"events", "paint balloon"}},
        {"a change, then a sleep", [&] { change(cab)(); Toolkit::Sleep(20); }, {"paint cab", "sleep"}},
        {"a change before a box, and one while it waits",
         [&] {
             change(cab)();
             platform.inBox = change(balloon);
             MsgBox("", OkOnly, "");
             platform.inBox = nullptr;
         },
         {"paint cab", "box", "paint balloon"}},
        {"a window closed with a change", [&] {
             platform.pending.push_back(change(cab));
             platform.pending.push_back([&] { cab.Native().events.CloseRequested(); });
             DoEvents();
         },
         {"events"}},
        {"a window unloaded with a change", [&] {
             change(balloon)();
             Unload(balloon);
             DoEvents();
         },
         {"events"}},
    };
    for (const Case& c : cases) {
        fakeHappened.clear();
        c.steps();
        EXPECT_EQ(fakeHappened, c.happened) << c.what;
    }
}

// The window's colour is filled in wherever its picture may let it show:
// past the picture's edge, or under a pixel that is not fully opaque.
TEST_F(PaintingTest, TheWindowsColourShowsWhereItsPictureDoesNotCover)
{
    cab.Show();
    struct Case {
        const char* what;
        int pictureWidth, pictureHeight;
        std::uint32_t corner;  // the picture's top left pixel; the rest is opaque
        Rect dirty;
        bool filled;
    };
    const Case cases[] = {
        {"an opaque picture over the whole window", 200, 100, 0xff102030, {10, 10, 50, 20}, false},
        {"the dirty part inside a smaller opaque picture", 80, 60, 0xff102030, {10, 10, 50, 20}, false},
        {"the dirty part running past its edge", 80, 60, 0xff102030, {70, 10, 20, 20}, true},
        {"one pixel of it translucent", 200, 100, 0x80081018, {10, 10, 50, 20}, true},
        {"one pixel of it transparent", 200, 100, 0, {10, 10, 50, 20}, true},
    };
    for (const Case& c : cases) {
        auto data = std::make_shared<PictureData>(PictureData{
            c.pictureWidth, c.pictureHeight,
            std::vector<std::uint32_t>(std::size_t(c.pictureWidth) * std::size_t(c.pictureHeight), 0xff102030)});
        data->storage[0] = c.corner;
        cab.SetPicture(Picture(data));
        RecordingSurface surface;
        cab.Native().events.Paint(surface, c.dirty);
        bool filled = std::find(surface.fills.begin(), surface.fills.end(), c.dirty) != surface.fills.end();
        EXPECT_EQ(filled, c.filled) << c.what;
    }
    cab.ClearPicture();
    RecordingSurface surface;
    cab.Native().events.Paint(surface, Rect{10, 10, 50, 20});
    EXPECT_NE(std::find(surface.fills.begin(), surface.fills.end(), Rect{10, 10, 50, 20}), surface.fills.end())
        << "no picture";
}

}  // namespace
