// The speech balloon: where it stands from the cab window at its creation,
// what it shows then, which label lies over which, and that the longest lines
// of the game can be read whole.
#include "windows/cab_window.h"
#include "tests/simulation/simulation.h"
#include "tests/stroke_rows.h"
#include "windows/speech_balloon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Toolkit;
using Toolkit::Simulation::Snapshot;
using Zumora::Form1;
using Zumora::Form2;
using Zumora::HalfDifference;

namespace {

constexpr Colour white = Rgb(255, 255, 255);
constexpr Colour red = Rgb(255, 0, 0);
constexpr Colour blue = Rgb(0, 0, 255);

struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    int pixels = 0;
    int Height() const { return bottom - top + 1; }
};

Ink InkOf(const Snapshot& shot)
{
    Ink ink;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) != white) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class SpeechBalloonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Simulation::Start();
        Load(Form1);
        CreateBalloonAnew();
    }
    void TearDown() override
    {
        Form2.Hide();
        Simulation::Stop();
    }

    // The game creates it once; a test gets a fresh one for each cab position.
    static void CreateBalloonAnew()
    {
        Unload(Form2);
        Load(Form2);
    }
};

TEST_F(SpeechBalloonTest, CentredOnTheScreenAndHundredTwipsAboveTheCab)
{
    ASSERT_EQ(ScreenWidth(), 15360) << "the tests' desk is 1024 pixels wide";
    EXPECT_EQ(Form2.Width(), 8910) << "no frame: the outer size is the client size";
    EXPECT_EQ(Form2.Height(), 1515);

    struct Case {
        float cabLeft, cabTop;
        float top;
    } cases[] = {
        {5985, 6000, 4385},
        {300, 6000, 4385},        // the Left does not follow the cab
        {5985, 4500.5f, 2885.5f}, // a fraction of a twip is kept
        {5985, 1615, 0},
        {5985, 1000, -615},       // above the screen, and left there
    };
    for (const Case& c : cases) {
        Form1.Move(c.cabLeft, c.cabTop);
        CreateBalloonAnew();
        Form2.Show();
        DoEvents();
        SCOPED_TRACE(testing::Message() << "cab at " << c.cabLeft << "," << c.cabTop);
        EXPECT_EQ(Form2.Left(), 3225) << "(15360 - 8910) / 2";
        EXPECT_EQ(Form2.Top(), c.top);
        EXPECT_EQ(Form1.Top() - (Form2.Top() + Form2.Height()), 100);
    }
    EXPECT_EQ(HalfDifference(8910 + 451, 8910), 225) << "an odd difference is halved toward zero";
}

TEST_F(SpeechBalloonTest, PlacedOnlyWhenCreated)
{
    Form1.Move(5985, 6000);
    CreateBalloonAnew();
    Form2.Show();
    DoEvents();
    Form1.Move(1200, 9000);  // the player drags the cab away
    Form2.Hide();
    DoEvents();
    Form2.Show();
    DoEvents();
    EXPECT_EQ(Form2.Left(), 3225);
    EXPECT_EQ(Form2.Top(), 4385);
}

TEST_F(SpeechBalloonTest, APlainWhiteStripWhenCreated)
{
    Form2.Label1.SetCaption("あ");
    Form2.Label2.SetCaption("いらっしゃいませ！");
    CreateBalloonAnew();
    Form2.Show();
    EXPECT_EQ(Form2.Label1.Caption(), "");
    EXPECT_EQ(Form2.Label2.Caption(), "");
    DoEvents();
    Snapshot shot = Simulation::Render(Form2);
    ASSERT_EQ(shot.width, 594);
    ASSERT_EQ(shot.height, 101);
    EXPECT_EQ(InkOf(shot).pixels, 0);
}

TEST_F(SpeechBalloonTest, DialogueLineLiesOverTheExclamation)
{
    Form2.Show();
    const std::string blocks = "■■■■■■■■■■";
    Form2.Label2.SetForeColor(blue);

    Form2.Label1.SetCaption(blocks);
    DoEvents();
    Snapshot exclamation = Simulation::Render(Form2);
    Form2.Label1.SetCaption("");
    Form2.Label2.SetCaption(blocks);
    DoEvents();
    Snapshot line = Simulation::Render(Form2);
    Form2.Label1.SetCaption(blocks);
    DoEvents();
    Snapshot both = Simulation::Render(Form2);

    int overlap = 0;
    for (int y = 0; y < both.height; ++y)
        for (int x = 0; x < both.width; ++x)
            if (exclamation.At(x, y) == red && line.At(x, y) == blue) {
                ++overlap;
                ASSERT_EQ(both.At(x, y), blue) << x << "," << y;
            }
    EXPECT_GT(overlap, 300);
}

// The game's three labels as their windows create them, in twips and
// points: a pixel off in place or size, or a font a step smaller, is too
// small a change for the pictures to tell from the font's own shapes.
TEST_F(SpeechBalloonTest, LabelsStandWhereTheirWindowsPutThem)
{
    struct Case {
        const char* name;
        const Label* label;
        float left, top, width, height;
        float points;
        int weight;
    } cases[] = {
        {"floor indicator", &Form1.Label1, 600, 130, 1575, 255, 12, 700},
        {"exclamation", &Form2.Label1, -120, 0, 9015, 1455, 63.75f, 400},
        {"dialogue line", &Form2.Label2, 120, 600, 8775, 495, 21.75f, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Label& label = *c.label;
        EXPECT_EQ(label.Left(), c.left);
        EXPECT_EQ(label.Top(), c.top);
        EXPECT_EQ(label.Width(), c.width);
        EXPECT_EQ(label.Height(), c.height);
        EXPECT_EQ(label.FontName(), "ＭＳ Ｐゴシック");
        EXPECT_EQ(label.FontSize(), c.points);
        EXPECT_EQ(label.FontWeight(), c.weight);
        EXPECT_EQ(label.FontCharset(), 128) << "Shift-JIS";
        EXPECT_EQ(label.TextAlignment(), Alignment::Center);
        EXPECT_TRUE(label.Transparent());
    }
}

// Centred labels keep their text on one line, within the label's height and
// at the size set, its strokes on their rows, and set it smaller only when
// it would not fit around their centre, so no letter is lost past the
// window's edges.
TEST_F(SpeechBalloonTest, LongestLinesAreReadableWhole)
{
    struct Case {
        Label* label;
        const char* text;
        const char* face;  // none: as the balloon sets it
        int fontPixels;    // as set, before any shrinking
        bool shrinks;
        int firstRow, lastRow;  // of the label, in the balloon
        int strokeTop, strokeBottom;  // the text's at the size set
    } cases[] = {
        {&Form2.Label1, "な～んちゃって。", nullptr, 85, false, 0, 97, 7, 80},
        {&Form2.Label2, "う～ん、ここでもまぁいいかな。", nullptr, 29, false, 40, 73, 43, 67},
        // A face of full-width letters makes the exclamation wider than the window.
        {&Form2.Label1, "な～んちゃって。", "IPAGothic", 85, true, 0, 97, 0, 0},
    };
    Font fullWidth{{"IPAGothic"}, 85, 400, 0};
    ASSERT_GT(CurrentBackend().TextWidth(fullWidth, "な～んちゃって。"), 594);

    Form2.Show();
    Form2.Label2.SetForeColor(blue);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << (c.face ? c.face : c.label->FontName()));
        Form2.Label1.SetCaption("");
        Form2.Label2.SetCaption("");
        if (c.face)
            c.label->SetFont(c.face, c.label->FontSize(), c.label->FontWeight(), c.label->FontCharset());
        c.label->SetCaption(c.text);
        DoEvents();
        Snapshot shot = Simulation::Render(Form2);
        Ink ink = InkOf(shot);
        ASSERT_GT(ink.pixels, 500);
        for (int y = 0; y < shot.height; ++y) {
            ASSERT_EQ(shot.At(0, y), white) << "cut at the left edge, row " << y;
            ASSERT_EQ(shot.At(shot.width - 1, y), white) << "cut at the right edge, row " << y;
        }
        for (int x = 0; x < shot.width; ++x) {
            ASSERT_EQ(shot.At(x, 0), white) << "cut at the top, column " << x;
            ASSERT_EQ(shot.At(x, shot.height - 1), white) << "cut at the bottom, column " << x;
        }
        EXPECT_LE(ink.Height(), c.fontPixels) << "one line";
        EXPECT_GE(ink.top, c.firstRow);
        EXPECT_LE(ink.bottom, c.lastRow);
        int centre2 = int(std::lround((c.label->Left() * 2 + c.label->Width()) / 15));
        EXPECT_LT(ink.left * 2, centre2) << "the text spreads to both sides of the label's centre";
        EXPECT_GT(ink.right * 2, centre2);
        if (!c.shrinks) {
            StrokeRows rows = StrokeRowsIn(
                shot, {0, 0, shot.width, shot.height}, [](int, int) { return white; }, c.label->ForeColor());
            EXPECT_EQ(rows.top, c.strokeTop) << "the strokes' first row";
            EXPECT_EQ(rows.bottom, c.strokeBottom) << "the strokes' last row";
            EXPECT_GE(ink.Height() * 5, c.fontPixels * 4) << "at the size set";
            EXPECT_NEAR(ink.left + ink.right, centre2, 20) << "centred on the label";
        }
    }
}

}  // namespace
