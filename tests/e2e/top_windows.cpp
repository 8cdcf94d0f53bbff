// What Windows itself knows of the windows on the screen, for the tests that
// play the Windows program under Wine:
//   top_windows            prints every visible top-level window that has a
//                          title, one a line: its title, its window rectangle
//                          and its client rectangle on the screen, each as
//                          "left top width height"
//   top_windows close T    posts WM_CLOSE to the visible windows titled T;
//                          exits with 1 when there is none
// Under Wine an X window shows only one of the two rectangles: the client
// area of a window the window manager frames, the whole of one Wine frames.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring closing;
int closed = 0;

BOOL CALLBACK VisitWindow(HWND window, LPARAM)
{
    wchar_t title[256];
    int length = GetWindowTextW(window, title, 256);
    if (!IsWindowVisible(window) || length == 0)
        return TRUE;
    if (!closing.empty()) {
        if (closing == title && PostMessageW(window, WM_CLOSE, 0, 0))
            ++closed;
        return TRUE;
    }
    char text[1024];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, title, length, text, sizeof text - 1, nullptr, nullptr);
    text[bytes] = '\0';
    RECT frame, client;
    POINT origin = {0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::printf("%s\t%ld %ld %ld %ld\t%ld %ld %ld %ld\n", text, frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, origin.x, origin.y, client.right, client.bottom);
    return TRUE;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args && count == 3 && std::wstring(args[1]) == L"close")
        closing = args[2];
    EnumWindows(VisitWindow, 0);
    std::fflush(stdout);
    return closing.empty() || closed > 0 ? 0 : 1;
}
