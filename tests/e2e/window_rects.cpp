// Prints every visible top-level window that has a title, one a line: its
// title, its window rectangle and its client rectangle on the screen, each as
// "left top width height". Under Wine an X window shows only one of the two:
// the client area of a window the window manager frames, the whole window of
// one Wine frames itself.

#include <windows.h>

#include <cstdio>

static BOOL CALLBACK PrintWindowRects(HWND window, LPARAM)
{
    wchar_t title[256];
    int length = GetWindowTextW(window, title, 256);
    if (!IsWindowVisible(window) || length == 0)
        return TRUE;
    char text[1024];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, title, length, text, sizeof text - 1, nullptr, nullptr);
    text[bytes] = '\0';
    RECT frame, client;
    POINT origin = {0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::printf("%s\t%ld %ld %ld %ld\t%ld %ld %ld %ld\n", text,
                frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                origin.x, origin.y, client.right, client.bottom);
    return TRUE;
}

int main()
{
    EnumWindows(PrintWindowRects, 0);
    std::fflush(stdout);
    return 0;
}
