// What reaches a Win32 window: its client area's pixels read back through
// the window's own device context after each partial repaint, at the scale
// of the run's DPI, not the back buffer the window paints from.

#include "tests/screen_board.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Toolkit;

namespace {

HWND BoardWindow()
{
    HWND window = FindWindowW(nullptr, L"board");
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The client area as the window's device context holds it.
Screen ScreenOf(HWND window)
{
    Screen shown;
    RECT client;
    if (!window || !GetClientRect(window, &client))
        return shown;
    shown.width = client.right;
    shown.height = client.bottom;
    shown.pixels.assign(std::size_t(shown.width) * std::size_t(shown.height), 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shown.width;
    info.bmiHeader.biHeight = -shown.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    HDC copy = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, shown.width, shown.height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        shown.pixels[i] = pixels[i] & 0xffffff;
    SelectObject(copy, before);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, dc);
    return shown;
}

class Win32ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board.Move(1500, 1500);
        board.Show();
        // The window's first paint, which the system asks for as it shows.
        ULONGLONG deadline = GetTickCount64() + 20000;
        while ((!BoardWindow() || !board.Difference(ScreenOf(BoardWindow())).empty()) && GetTickCount64() < deadline) {
            ::Sleep(10);
            DoEvents();
        }
        ASSERT_NE(BoardWindow(), nullptr);
        ASSERT_EQ(board.Difference(ScreenOf(BoardWindow())), "") << "the board as first painted";
    }
    void TearDown() override { Unload(board); }

    Board board;
};

// Each change repaints a part of the window, and the window holds it whole
// after the event processing that paints it.
TEST_F(Win32ScreenTest, PartialRepaintsReachTheWindowWhole)
{
    EXPECT_EQ(board.RepaintFaults([] { return ScreenOf(BoardWindow()); }), std::vector<std::string>{});
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Dpi::BecomeAware();
    Win32Window::RegisterWindowClass();
    int status;
    {
        Win32Backend backend;
        SetBackend(backend);
        status = RUN_ALL_TESTS();
        DestroyAllWindows();
    }
    return status;
}
