// What only the Win32 build has: its windows' styles, the message boxes'
// flags, the face a label's font becomes, the system timer's period for the
// run, the mouse capture while a button is held and when it is taken away,
// a double click made from the mouse, the close and end-session messages,
// and the scale by the DPI. On the real Win32 backend, under Wine's
// null display.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "windows/speech_balloon.h"
#include "toolkit/run.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Toolkit;

namespace {

// The system timer's period as Run sets it: the calls go here in place of
// winmm's, each period taken in as itself and given back as its negative.
std::vector<int> periodCalls;

extern "C" {
UINT WINAPI RecordBeginPeriod(UINT period)
{
    periodCalls.push_back(int(period));
    return 0;
}
UINT WINAPI RecordEndPeriod(UINT period)
{
    periodCalls.push_back(-int(period));
    return 0;
}
// What the backend's calls to timeBeginPeriod and timeEndPeriod go through.
decltype(&RecordBeginPeriod) __imp_timeBeginPeriod = RecordBeginPeriod;
decltype(&RecordEndPeriod) __imp_timeEndPeriod = RecordEndPeriod;
}

Win32Backend backend;

HWND HandleOf(const Form& form)
{
    auto* window = dynamic_cast<Win32Window*>(form.Window());
    return window ? window->Handle() : nullptr;
}

class ProbeForm : public Form {
public:
    explicit ProbeForm(BorderStyle border = BorderStyle::FixedSingle) : Form(border, true) {}

    std::vector<std::string> events;

protected:
    void Design() override
    {
        SetCaption("probe");
        SetClientSize(1200, 900);
    }
    void QueryUnload(int mode) override { events.push_back("QueryUnload " + std::to_string(mode)); }
    void MouseDown(int button) override { events.push_back("MouseDown " + std::to_string(button)); }
    void MouseUp(int button) override { events.push_back("MouseUp " + std::to_string(button)); }
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override { SetBackend(backend); }
    void TearDown() override { DestroyAllWindows(); }
};

TEST_F(Win32WindowTest, EachWindowHasItsFrameAndTaskbarPlace)
{
    struct Case {
        Form* form;
        const char* name;
        bool caption, systemMenu, minimise, toolWindow, popup;
    } cases[] = {
        {&Zumora::Form1, "cab", true, true, true, false, false},
        {&Zumora::Form2, "balloon", false, false, false, true, true},
        {&Zumora::Form3, "brake", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(*c.form);
        HWND hwnd = HandleOf(*c.form);
        ASSERT_NE(hwnd, nullptr);
        auto style = DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
        auto exStyle = DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.caption);
        EXPECT_EQ((style & WS_SYSMENU) != 0, c.systemMenu);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimise);
        EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u) << "no window of the game is maximised";
        EXPECT_EQ(style & WS_THICKFRAME, 0u) << "nor resized";
        EXPECT_EQ((style & WS_POPUP) != 0, c.popup);
        // Only the cab window stands in the taskbar: the others are tool
        // windows, and no window asks for the taskbar against that.
        EXPECT_EQ((exStyle & WS_EX_TOOLWINDOW) != 0, c.toolWindow);
        EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0u);
        EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
        EXPECT_EQ(exStyle & WS_EX_TOPMOST, 0u);
    }
}

TEST_F(Win32WindowTest, MessageBoxesAreTaskModalWithOkTheDefault)
{
    struct Case {
        bool information, withCancel;
        UINT type;
    } cases[] = {
        {true, false, MB_TASKMODAL | MB_DEFBUTTON1 | MB_OK | MB_ICONINFORMATION},
        {true, true, MB_TASKMODAL | MB_DEFBUTTON1 | MB_OKCANCEL | MB_ICONINFORMATION},
        {false, true, MB_TASKMODAL | MB_DEFBUTTON1 | MB_OKCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32Backend::MessageBoxType({"text", "title", c.information, c.withCancel}), c.type)
            << c.information << c.withCancel;
}

// The real box, answered the ways a player can answer it: Escape and the
// close box give IDCANCEL, which is Cancel only where there is a Cancel.
TEST_F(Win32WindowTest, RealBoxAnswers)
{
    struct Case {
        bool withCancel;
        UINT message;
        WPARAM wParam;
        int answer;
    } cases[] = {
        {false, WM_COMMAND, IDOK, Ok},     {false, WM_COMMAND, IDCANCEL, Ok}, {false, WM_CLOSE, 0, Ok},
        {true, WM_COMMAND, IDOK, Ok},      {true, WM_COMMAND, IDCANCEL, Cancel}, {true, WM_CLOSE, 0, Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cancel " << c.withCancel << " message " << c.message << " " << c.wParam);
        HWND box = nullptr;
        int calls = 0;
        int answer = backend.ShowMessageBox({"line one\r\nline two", "title", true, c.withCancel}, [&] {
            if (box)
                return;
            // Some 15 s, longer on a busy machine: then the box goes, and the
            // test fails rather than waiting for ever on a box it cannot see.
            if (++calls > 1500) {
                backend.DismissMessageBox();
                return;
            }
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM found) {
                    wchar_t name[16] = {};
                    GetClassNameW(window, name, 16);
                    if (std::wstring(name) == L"#32770" && IsWindowVisible(window))
                        *reinterpret_cast<HWND*>(found) = window;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (box)
                PostMessageW(box, c.message, c.wParam, 0);
        });
        ASSERT_NE(box, nullptr) << "the box came up";
        EXPECT_EQ(answer, c.answer);
    }
}

// The labels ask for a Japanese face, which Wine stands IPA P Gothic in for;
// a face the machine lacks gives way to the next one it has.
TEST_F(Win32WindowTest, FontsAreTheFacesAskedForAtTheirSize)
{
    struct Case {
        Font font;
        int scale;
        const wchar_t* face;  // as asked of the font mapper
    } cases[] = {
        {{{"ＭＳ Ｐゴシック", "MS PGothic"}, 16, 700, SHIFTJIS_CHARSET}, 1, L"ＭＳ Ｐゴシック"},
        {{{"No Such Face", "IPAPGothic"}, 85, 400, SHIFTJIS_CHARSET}, 2, L"IPAPGothic"},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    auto widthOf = [dc](HFONT font) {
        HGDIOBJ before = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, L"ミルネ 1000階", 9, &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, before);
        EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET) << "a face with the Japanese letters";
        return size.cx;
    };
    for (const Case& c : cases) {
        HFONT font = FontOf(c.font, c.scale);
        LOGFONTW made{};
        ASSERT_EQ(GetObjectW(font, sizeof(made), &made), int(sizeof(made)));
        EXPECT_EQ(std::wstring(made.lfFaceName), c.face);
        EXPECT_EQ(made.lfHeight, -c.font.pixelSize * c.scale) << "the character's height, not the cell's";
        EXPECT_EQ(made.lfWeight, c.font.weight);
        EXPECT_EQ(made.lfCharSet, BYTE(c.font.charset));
        HFONT ipa = FontOf({{"IPAPGothic"}, c.font.pixelSize, c.font.weight, c.font.charset}, c.scale);
        EXPECT_EQ(widthOf(font), widthOf(ipa)) << "drawn in IPA P Gothic";
    }
    DeleteDC(dc);

    Load(Zumora::Form1);
    EXPECT_EQ(Zumora::Form1.Label1.FontName(), "ＭＳ Ｐゴシック");
}

// The game waits in 20 ms slices: the system timer ticks every millisecond
// for as long as the game runs, and no longer.
TEST_F(Win32WindowTest, RunRaisesTheTimerResolutionForTheGame)
{
    static std::vector<int> seenInGame;
    periodCalls.clear();
    seenInGame.clear();
    int status = Toolkit::Run(nullptr, [] { seenInGame = periodCalls; });
    SetBackend(backend);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seenInGame, std::vector<int>{1});
    EXPECT_EQ(periodCalls, (std::vector<int>{1, -1}));
}

// The mouse stays with the window while any button is held, so the release
// comes back to it wherever it happens.
TEST_F(Win32WindowTest, MouseIsCapturedWhileAButtonIsHeld)
{
    ProbeForm probe;
    probe.Show();
    DoEvents();
    HWND hwnd = HandleOf(probe);
    ASSERT_EQ(GetCapture(), nullptr);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), hwnd) << "the right button is still held";
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
    SendMessageW(hwnd, WM_MBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"MouseDown 1", "MouseDown 2", "MouseUp 1", "MouseUp 2",
                                                      "MouseDown 4", "MouseUp 4"}));
    Unload(probe);
}

// Where the capture is taken from the window while a button is held (a
// box, a menu, another program), no button counts as held any more: the
// next press captures the mouse again.
TEST_F(Win32WindowTest, CaptureTakenAwayEndsTheHold)
{
    ProbeForm probe;
    probe.Show();
    DoEvents();
    HWND hwnd = HandleOf(probe);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ASSERT_EQ(GetCapture(), hwnd);
    ReleaseCapture();
    ASSERT_EQ(GetCapture(), nullptr);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    Unload(probe);
}

// Presses as the system makes them from the mouse: the quick second press
// of a double click reaches the form as a press, and each release follows.
TEST_F(Win32WindowTest, DoubleClickIsTwoPresses)
{
    ProbeForm probe;
    probe.Show();
    DoEvents();
    HWND hwnd = HandleOf(probe);
    POINT inside{10, 10};
    ClientToScreen(hwnd, &inside);
    SetCursorPos(inside.x, inside.y);
    INPUT clicks[4] = {};
    const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = flags[i];
    }
    ASSERT_EQ(SendInput(4, clicks, sizeof(INPUT)), 4u);
    for (int pass = 0; pass < 1000 && probe.events.size() < 4; ++pass) {
        ::Sleep(5);
        DoEvents();
    }
    EXPECT_EQ(probe.events, (std::vector<std::string>{"MouseDown 1", "MouseUp 1", "MouseDown 1", "MouseUp 1"}));
    Unload(probe);
}

// A close from the system menu, the close box or the session's end goes to
// the form; a window with no border has no close and stays.
TEST_F(Win32WindowTest, CloseAndSessionEndGoToTheForm)
{
    struct Case {
        BorderStyle border;
        UINT message;
        WPARAM wParam;
        std::vector<std::string> events;
        bool stays;
    } cases[] = {
        {BorderStyle::FixedSingle, WM_CLOSE, 0, {"QueryUnload 0"}, false},
        {BorderStyle::FixedToolWindow, WM_CLOSE, 0, {"QueryUnload 0"}, false},
        {BorderStyle::None, WM_CLOSE, 0, {}, true},
        {BorderStyle::FixedSingle, WM_ENDSESSION, TRUE, {"QueryUnload 0"}, false},
        {BorderStyle::FixedSingle, WM_ENDSESSION, FALSE, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " border " << int(c.border));
        ProbeForm probe(c.border);
        probe.Show();
        DoEvents();
        HWND hwnd = HandleOf(probe);
        EXPECT_EQ(SendMessageW(hwnd, c.message, c.wParam, 0), 0);
        DoEvents();
        EXPECT_EQ(probe.events, c.events);
        EXPECT_EQ(probe.Loaded(), c.stays);
        EXPECT_EQ(IsWindow(hwnd) != FALSE, c.stays);
        if (c.stays) {
            EXPECT_TRUE(IsWindowVisible(hwnd));
        }
        Unload(probe);
    }

    Zumora::Form2.Show();
    DoEvents();
    HWND balloon = HandleOf(Zumora::Form2);
    SendMessageW(balloon, WM_CLOSE, 0, 0);
    DoEvents();
    EXPECT_TRUE(Zumora::Form2.Loaded()) << "the balloon refuses a close";
    EXPECT_TRUE(IsWindowVisible(balloon));
}

// Whole factors only, so that the pictures stay pixel for pixel.
TEST_F(Win32WindowTest, ScaleIsTheWholeFactorOfTheDpi)
{
    struct Case {
        UINT dpi;
        int scale;
    } cases[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Dpi::ScaleOf(c.dpi), c.scale) << c.dpi << " DPI";

    // The window's client area is the game's pixels times the system's scale,
    // and its frame is the frame at the system's DPI: that of the screen
    // with-wine made.
    if (const char* screenDpi = std::getenv("WINE_DPI")) {
        ASSERT_EQ(Dpi::OfSystem(), UINT(std::atoi(screenDpi)));
    }
    ProbeForm probe;
    probe.Show();
    DoEvents();
    HWND hwnd = HandleOf(probe);
    int scale = Dpi::ScaleOf(Dpi::OfSystem());
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 80 * scale);
    EXPECT_EQ(client.bottom, 60 * scale);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT expected = Dpi::WindowRectFor(80 * scale, 60 * scale, DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                                       DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), Dpi::OfSystem());
    EXPECT_EQ(outer.right - outer.left, expected.right - expected.left);
    EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top);
    // Each side of the frame to the nearest pixel of the game.
    auto logical = [scale](LONG pixels) { return int((pixels + scale / 2) / scale); };
    EXPECT_EQ(probe.Width(), float((80 + logical(-expected.left) + logical(expected.right - 80 * scale)) * 15));
    EXPECT_EQ(probe.Height(), float((60 + logical(-expected.top) + logical(expected.bottom - 60 * scale)) * 15));
    Unload(probe);

    // At twice the DPI the frame grows with it.
    RECT at96 = Dpi::WindowRectFor(250, 180, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 96);
    RECT at192 = Dpi::WindowRectFor(500, 360, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 192);
    EXPECT_GT(at192.bottom - at192.top - 360, at96.bottom - at96.top - 180) << "the caption is taller";
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Dpi::BecomeAware();
    Win32Window::RegisterWindowClass();
    return RUN_ALL_TESTS();
}
