// The toolkit's core on a fake platform of this file's own, with no window
// system: what the core alone decides, so that the same cases hold on Linux
// and on Windows. The platform's clock moves only when the game sleeps, and
// its windows note what they are asked to do.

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
#include <vector>

namespace Toolkit {

void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height << "}";
}

}  // namespace Toolkit

namespace {

using namespace Toolkit;

// Fifteen twips to a pixel, to the nearest pixel and half a pixel to the
// even one: the ties, and the edges of the game's own controls where they
// fall between two pixels.
TEST(PixelsTest, TwipsRoundToTheNearestPixelAndHalvesToEven)
{
    struct Case {
        float twips;
        int pixels;
    } cases[] = {
        {0, 0},      {7, 0},      {8, 1},       {15, 1},       {7.5f, 0},     {22.5f, 2},
        {37.5f, 2},  {52.5f, 4},  {-7.5f, 0},   {-22.5f, -2},  {-37.5f, -2},  {-120, -8},
        {130, 9},    {385, 26},   {1150, 77},   {1230, 82},    {3080, 205},   {3160, 211},
        {2240, 149}, {245, 16},   {2685, 179},  {3750, 250},   {2700, 180},   {8910, 594},
        {1515, 101}, {1215, 81},  {1200, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToPixels(c.twips), c.pixels) << c.twips << " twips";
}

// Each edge is rounded on its own, so a control is as wide as its rounded
// right edge less its rounded left edge.
TEST(PixelsTest, ControlsOfTheGameLandOnTheirPixels)
{
    struct Case {
        const char* control;
        float left, top, width, height;
        Rect pixels;
    } cases[] = {
        {"cab indicator", 600, 130, 1575, 255, {40, 9, 105, 17}},
        {"portrait", 240, 120, 3000, 2655, {16, 8, 200, 177}},
        {"attendant's slot", 2640, 600, 1050, 2100, {176, 40, 70, 140}},
        {"open door", 195, 555, 50, 2175, {13, 37, 3, 145}},
        {"door one step on", 195, 555, 100, 2175, {13, 37, 7, 145}},
        {"shut door", 195, 555, 2490, 2175, {13, 37, 166, 145}},
        {"call button", 3450, 1150, 80, 80, {230, 77, 5, 5}},
        {"blue dot", 3080, 2160, 80, 80, {205, 144, 6, 5}},
        {"dialogue line", 120, 600, 8775, 495, {8, 40, 585, 33}},
        {"exclamation", -120, 0, 9015, 1455, {-8, 0, 601, 97}},
        {"crank knob, up", 540, 120, 135, 135, {36, 8, 9, 9}},
        {"crank knob, right", 960, 540, 135, 135, {64, 36, 9, 9}},
        {"half-pixel edges", 7.5f, 22.5f, 15, 15, {0, 2, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelRect(c.left, c.top, c.width, c.height), c.pixels) << c.control;
}

// Four pixels to three points, to the nearest pixel and half a pixel to the
// even one, and never less than one.
TEST(PixelsTest, PointSizesRoundToTheNearestPixelAndHalvesToEven)
{
    struct Case {
        float points;
        int pixels;
    } cases[] = {
        {12, 16},     {21.75f, 29}, {63.75f, 85}, {9, 12},     {11.25f, 15}, {10.5f, 14},
        {0.375f, 1},  {1.125f, 2},  {1.875f, 2},  {2.625f, 4}, {3.375f, 4},  {11.625f, 16},
        {0.1f, 1},    {0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelSizeOfPoints(c.points), c.pixels) << c.points << " points";
}

struct FakeWindow;
std::vector<FakeWindow*> windows;
int windowsDestroyed = 0;

struct FakeWindow : NativeWindow {
    FakeWindow(const WindowSettings& made, WindowEvents& handlers) : settings(made), events(handlers)
    {
        windows.push_back(this);
    }
    ~FakeWindow() override
    {
        windows.erase(std::find(windows.begin(), windows.end(), this));
        ++windowsDestroyed;
    }
    // Uneven on every side, so that each side counts once.
    Margins Frame() const override { return settings.border == BorderStyle::None ? Margins{} : Margins{2, 22, 4, 3}; }
    void MoveFrame(int left, int top) override
    {
        frameLeft = left;
        frameTop = top;
    }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void SetCaption(const std::string&) override {}
    void SetIcon(const PictureData*) override {}
    void SetClientSize(int, int) override {}
    void Invalidate(const Rect& rect) override { invalidated.push_back(rect); }

    WindowSettings settings;
    WindowEvents& events;
    bool visible = false;
    int frameLeft = 0, frameTop = 0;
    std::vector<Rect> invalidated;
};

// Every character (byte) of a text is half the font's pixel size wide.
int FakeTextWidth(const Font& font, const std::string& text)
{
    return int(text.size()) * font.pixelSize / 2;
}

struct FakeBackend : Backend {
    std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) override
    {
        return std::make_unique<FakeWindow>(settings, events);
    }
    int ShowMessageBox(const MessageBoxSettings&, const std::function<void()>&) override { return Ok; }
    void DismissMessageBox() override {}
    void ProcessEvents() override
    {
        std::vector<std::function<void()>> now;
        now.swap(pending);
        for (auto& event : now)
            event();
    }
    void Sleep(int milliseconds) override { clock += milliseconds; }
    std::int64_t Now() override { return clock; }
    std::uint64_t ClockSeed() override { return 1; }
    int ScreenWidth() override { return 1280; }
    int ScreenHeight() override { return 1024; }
    std::shared_ptr<const PictureData> LoadPicture(const std::string&) override { return nullptr; }
    int TextWidth(const Font& font, const std::string& text) override { return FakeTextWidth(font, text); }

    std::int64_t clock = 0;
    // What the platform delivers at the next event processing.
    std::vector<std::function<void()>> pending;
};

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

// A window of the test: counts its handlers, and runs `onQueryUnload` in
// QueryUnload.
class TestForm : public Form {
public:
    explicit TestForm(BorderStyle border) : Form(border, border == BorderStyle::FixedSingle) {}

    Label Label1{*this};
    Shape Shape1{*this};
    PictureBox Image1{*this};
    Line Line1{*this};
    std::vector<int> unloadModes;
    int ticks = 0;
    int presses = 0;
    std::function<void()> onQueryUnload;

    FakeWindow& Native() const { return *static_cast<FakeWindow*>(Window()); }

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
    void QueryUnload(int mode) override
    {
        unloadModes.push_back(mode);
        if (onQueryUnload)
            onQueryUnload();
    }
    void MouseDown(int) override { ++presses; }
    void Timer() override { ++ticks; }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetBackend(platform);
        windowsDestroyed = 0;
    }
    void TearDown() override { DestroyAllWindows(); }

    // The platform reports a close asked of the window at the next event
    // processing.
    void CloseFromOutside(TestForm& form)
    {
        platform.pending.push_back([&form] { form.Native().events.CloseRequested(); });
    }
    void WaitSlices(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            Toolkit::Sleep(20);
            DoEvents();
        }
    }

    FakeBackend platform;
    TestForm cab{BorderStyle::FixedSingle};
    TestForm balloon{BorderStyle::None};
};

TEST_F(CoreTest, BorderlessWindowRefusesAClose)
{
    balloon.Show();
    CloseFromOutside(balloon);
    DoEvents();
    EXPECT_TRUE(balloon.Loaded() && balloon.Visible());
    EXPECT_TRUE(balloon.unloadModes.empty());
}

// Asked with the user's mode; hidden at once, destroyed only when the event
// processing that closed it is over, so handlers after it still find it.
TEST_F(CoreTest, CloseAsksTheFormAndTheWindowGoesAfterTheEvents)
{
    cab.Show();
    bool loadedAfterClose = false, visibleAfterClose = true;
    CloseFromOutside(cab);
    platform.pending.push_back([&] {
        loadedAfterClose = cab.Loaded();
        visibleAfterClose = cab.Visible();
    });
    DoEvents();
    EXPECT_EQ(cab.unloadModes, std::vector<int>{FormControlMenu});
    EXPECT_TRUE(loadedAfterClose);
    EXPECT_FALSE(visibleAfterClose);
    EXPECT_FALSE(cab.Loaded());
    EXPECT_EQ(windowsDestroyed, 1);
}

TEST_F(CoreTest, UnloadFromCodeAsksWithTheCodeMode)
{
    cab.Show();
    Unload(cab);
    EXPECT_EQ(cab.unloadModes, std::vector<int>{FormCode});
    EXPECT_FALSE(cab.Loaded());
}

// End in a handler unwinds out of the wait that ran it: no game code after
// the wait runs, no later event of the same processing either, and every
// window is gone.
TEST_F(CoreTest, EndInsideAHandlerUnwindsOutOfTheWait)
{
    bool resumed = false;
    bool ended = RunUntilEnd([&] {
        cab.Show();
        balloon.Show();
        cab.onQueryUnload = [] { End(); };
        CloseFromOutside(cab);
        platform.pending.push_back([&] { balloon.Native().events.MouseDown(MouseButton::Left); });
        DoEvents();
        resumed = true;
    });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(balloon.presses, 0);
    EXPECT_FALSE(cab.Loaded());
    EXPECT_FALSE(balloon.Loaded());
    EXPECT_TRUE(windows.empty());
}

TEST_F(CoreTest, TimerTicksOncePerHundredMillisecondsOfWaiting)
{
    cab.Show();
    WaitSlices(1000);
    EXPECT_EQ(cab.ticks, 10);
    // Sleeping alone processes no events.
    Toolkit::Sleep(1000);
    EXPECT_EQ(cab.ticks, 10);
}

// Like a real timer, an overdue one fires once, then keeps its interval from
// that moment.
TEST_F(CoreTest, OverdueTimerFiresOnce)
{
    cab.Show();
    Toolkit::Sleep(350);
    DoEvents();
    EXPECT_EQ(cab.ticks, 1);
    Toolkit::Sleep(50);
    DoEvents();
    EXPECT_EQ(cab.ticks, 1);
    Toolkit::Sleep(50);
    DoEvents();
    EXPECT_EQ(cab.ticks, 2);
}

// The outer frame is the client area with each side of the frame once; a
// window without a border is its client area.
TEST_F(CoreTest, OuterSizeIsTheClientAreaAndItsFrame)
{
    cab.Show();
    balloon.Show();
    EXPECT_EQ(cab.Width(), float((200 + 2 + 4) * twipsPerPixel));
    EXPECT_EQ(cab.Height(), float((100 + 22 + 3) * twipsPerPixel));
    EXPECT_EQ(balloon.Width(), float(200 * twipsPerPixel));
    EXPECT_EQ(balloon.Height(), float(100 * twipsPerPixel));
}

// A platform may move a window while it is hidden (as it learns about the
// frame): the window goes back to the form's place when it shows, and the
// form keeps its place. A move the platform reports of a shown window is
// the player's, and gives the form its new place.
TEST_F(CoreTest, OnlyThePlayersMovesOfAShownWindowChangeItsPlace)
{
    Load(cab);
    cab.Move(1507.5f, 3000);
    cab.Native().frameLeft = 0;
    cab.Native().frameTop = 0;
    cab.Native().events.Moved(0, 0);
    EXPECT_EQ(cab.Left(), 1507.5f);
    EXPECT_EQ(cab.Top(), 3000);

    cab.Show();
    EXPECT_EQ(cab.Native().frameLeft, 100) << "100.5 pixels, to the even one";
    EXPECT_EQ(cab.Native().frameTop, 200);
    cab.Native().events.Moved(100, 200);
    EXPECT_EQ(cab.Left(), 1507.5f) << "the place it was given, to the fraction";

    cab.Native().events.Moved(40, 60);
    EXPECT_EQ(cab.Left(), 600);
    EXPECT_EQ(cab.Top(), 900);
}

// Centred text that would not fit around its centre is set smaller until it
// does; left and right aligned text keeps its size.
TEST_F(CoreTest, LabelFitsItsTextToTheWidth)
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
// too little leaves old pixels on the screen.
TEST_F(CoreTest, AChangeRepaintsTheOldAndTheNewPlace)
{
    cab.Show();
    std::vector<Rect>& invalidated = cab.Native().invalidated;
    auto repaints = [&](const std::function<void()>& change) {
        invalidated.clear();
        change();
        return invalidated;
    };
    using Rects = std::vector<Rect>;
    constexpr int px = twipsPerPixel;
    Shape& shape = cab.Shape1;

    EXPECT_EQ(repaints([&] { shape.Move(60 * px, 40 * px, 10 * px, 10 * px); }),
              (Rects{{30, 40, 10, 10}, {60, 40, 10, 10}}))
        << "moved";
    EXPECT_EQ(repaints([&] { shape.SetWidth(4 * px); }), (Rects{{60, 40, 10, 10}, {60, 40, 4, 10}})) << "narrowed";
    EXPECT_EQ(repaints([&] { shape.SetWidth(10 * px); }), (Rects{{60, 40, 4, 10}, {60, 40, 10, 10}})) << "widened";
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
            inkBelow->pixels[std::size_t(y * 20 + x)] = 0x80402010;
    EXPECT_EQ(repaints([&] { cab.Image1.SetPicture(Picture(inkBelow)); }), (Rects{{105, 60, 10, 10}}))
        << "a picture with ink below";
    EXPECT_EQ(repaints([&] { cab.Image1.SetPicture(Picture(picture)); }), (Rects{{105, 60, 10, 10}, {100, 50, 20, 20}}))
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
    // and a pixel around for the letters' overhang.
    cab.Label1.Move(10 * px, 0, 20 * px, 20 * px);
    cab.Label1.SetFont("ＭＳ Ｐゴシック", 12, 400, 128);
    cab.Label1.SetCaption("ab");
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("abcde"); }), (Rects{{9, -1, 22, 22}, {9, -1, 42, 22}}))
        << "a longer text";
    EXPECT_EQ(repaints([&] { cab.Label1.SetForeColor(Rgb(255, 0, 0)); }), (Rects{{9, -1, 42, 22}})) << "recoloured";

    // A transparent one paints its text alone: a new caption repaints the
    // old text and the new, and going transparent the box it filled.
    EXPECT_EQ(repaints([&] {
        cab.Label1.SetCaption("ab");
        cab.Label1.SetTransparent(true);
    }),
              (Rects{{9, -1, 42, 22}, {9, -1, 22, 22}, {9, -1, 22, 22}, {9, -1, 18, 22}}))
        << "a shorter text, then transparent";
    EXPECT_EQ(repaints([&] { cab.Label1.SetCaption("abcde"); }), (Rects{{9, -1, 18, 22}, {9, -1, 42, 22}}))
        << "a longer text, transparent";

    Rects whole{{0, 0, 200, 100}};
    EXPECT_EQ(repaints([&] { cab.SetBackColor(Rgb(0, 0, 0)); }), whole) << "the window's colour";
    EXPECT_EQ(repaints([&] { cab.SetPicture(Picture(picture)); }), whole) << "the window's picture";
    EXPECT_EQ(repaints([&] { cab.ClearPicture(); }), whole) << "and no picture";
}

// The window's colour is filled in wherever its picture may let it show:
// past the picture's edge, or under a pixel that is not fully opaque.
TEST_F(CoreTest, TheWindowsColourShowsWhereItsPictureDoesNotCover)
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
        data->pixels[0] = c.corner;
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
