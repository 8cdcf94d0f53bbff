// A game window as a Win32 window: its styles, its frame by the DPI, its
// back buffer copied onto its own DC, and its messages for the core.

#include "toolkit/win32/win32_window.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_conversions.h"

#include <vector>

namespace Toolkit {

namespace {

const wchar_t className[] = L"ZumoraWindow";

struct Styles {
    DWORD style, exStyle;
};

// The cab window: caption, system menu and minimise box; the balloon: a bare
// popup; the brake window: a tool window with its close box only. Tool
// windows stay out of the taskbar.
Styles StylesFor(BorderStyle border, bool inTaskbar)
{
    Styles styles{};
    switch (border) {
    case BorderStyle::None:
        styles = {WS_POPUP, 0};
        break;
    case BorderStyle::FixedSingle:
        styles = {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0};
        break;
    case BorderStyle::FixedToolWindow:
        styles = {WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
        break;
    }
    if (!inTaskbar)
        styles.exStyle |= WS_EX_TOOLWINDOW;
    return styles;
}

MouseButton ButtonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: return MouseButton::Left;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP: return MouseButton::Right;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

}  // namespace

void Win32Window::RegisterWindowClass()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    // The program file's icon, for windows that set none of their own.
    windowClass.hIcon = HICON(LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                         GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = HICON(LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                           GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.lpszClassName = className;
    // No CS_DBLCLKS: a quick second press in the brake window is a press
    // like any other. A context of its own per window: a repaint needs no
    // new one made and set up (under Wine that selects a font, see UseFont).
    windowClass.style = CS_OWNDC;
    RegisterClassExW(&windowClass);
}

Win32Window::Win32Window(const WindowSettings& settings, WindowEvents& windowEvents)
    : events(windowEvents),
      border(settings.border),
      clientWidth(settings.clientWidth),
      clientHeight(settings.clientHeight)
{
    Styles styles = StylesFor(settings.border, settings.inTaskbar);
    style = styles.style;
    exStyle = styles.exStyle;
    hwnd = CreateWindowExW(exStyle, className, Widen(settings.caption).c_str(), style, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    scale = Dpi::ScaleOf(Dpi::OfWindow(hwnd));
    FitFrame();
    SetIcon(settings.icon);
}

Win32Window::~Win32Window()
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DestroyWindow(hwnd);
    if (icon)
        DestroyIcon(icon);
}

// In the game's pixels; the frame's device pixels divided by the scale.
Margins Win32Window::Frame() const
{
    if (border == BorderStyle::None)
        return {};
    RECT outer = Dpi::WindowRectFor(0, 0, style, exStyle, Dpi::OfWindow(hwnd));
    auto logical = [this](LONG pixels) { return int((pixels + scale / 2) / scale); };
    return {logical(-outer.left), logical(-outer.top), logical(outer.right), logical(outer.bottom)};
}

void Win32Window::MoveFrame(int left, int top)
{
    placed = {left * scale, top * scale};
    SetWindowPos(hwnd, nullptr, placed.x, placed.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Win32Window::Show()
{
    ShowWindow(hwnd, SW_SHOW);
    shownAt = GetTickCount64();
    settlingMoves = 0;
}

void Win32Window::Hide()
{
    ShowWindow(hwnd, SW_HIDE);
}

bool Win32Window::IsVisible() const
{
    return IsWindowVisible(hwnd) != FALSE;
}

void Win32Window::SetCaption(const std::string& caption)
{
    SetWindowTextW(hwnd, Widen(caption).c_str());
}

void Win32Window::SetIcon(const PictureData* picture)
{
    HICON next = picture ? IconOf(*picture) : nullptr;
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, LPARAM(next));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, LPARAM(next));
    if (icon)
        DestroyIcon(icon);
    icon = next;
}

void Win32Window::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
    FitFrame();
    InvalidateRect(hwnd, nullptr, FALSE);
}

// A hidden window paints nothing: the system sends it a WM_PAINT for the
// whole of it when it is shown.
void Win32Window::Paint(const std::vector<Rect>& parts)
{
    if (parts.empty() || !IsWindowVisible(hwnd))
        return;
    // A new buffer is black: the whole of it is painted, whatever the core
    // asked, and the system has asked for all of it anyway.
    static std::vector<Rect> whole;
    const std::vector<Rect>* painting = &parts;
    int width = clientWidth * scale, height = clientHeight * scale;
    if (!buffer || buffer->Scale() != scale || buffer->Width() != width || buffer->Height() != height) {
        buffer = std::make_unique<Win32PixelBuffer>(clientWidth, clientHeight, scale);
        whole.assign(1, Rect{0, 0, clientWidth, clientHeight});
        painting = &whole;
    }
    Rect bounds = BoundsOf(*painting);
    buffer->Paint(*painting, [this, &bounds](Surface& surface) { events.Paint(surface, bounds); });
    HDC target = GetDC(hwnd);
    for (const Rect& part : *painting) {
        Rect device = part.Scaled(scale).Intersected({0, 0, width, height});
        if (!device.Empty())
            BitBlt(target, device.left, device.top, device.width, device.height, buffer->Dc(), device.left,
                   device.top, SRCCOPY);
    }
    ReleaseDC(hwnd, target);
}

// The outer size that gives the client area its size in device pixels.
SIZE Win32Window::OuterSize() const
{
    RECT outer = Dpi::WindowRectFor(clientWidth * scale, clientHeight * scale, style, exStyle, Dpi::OfWindow(hwnd));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Window::FitFrame()
{
    SIZE outer = OuterSize();
    SetWindowPos(hwnd, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The window went onto a monitor of another DPI: it keeps its size in the
// game's pixels at the new factor, where the system suggests.
void Win32Window::ChangeScale(const RECT& suggested)
{
    scale = Dpi::ScaleOf(Dpi::OfWindow(hwnd));
    SIZE outer = OuterSize();
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Uncovered, shown or set at another size or scale: the core paints the
// game's pixels that the device rectangle touches at its next paint.
void Win32Window::Expose()
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    const RECT& device = paint.rcPaint;
    Rect exposed{device.left / scale, device.top / scale, 0, 0};
    exposed.width = (int(device.right) + scale - 1) / scale - exposed.left;
    exposed.height = (int(device.bottom) + scale - 1) / scale - exposed.top;
    events.Exposed(exposed);
}

// The mouse stays with the window while a button is held, so that its
// release arrives wherever it happens. The handlers may unload the form, and
// this object with it: nothing of it is touched after them.
void Win32Window::PressButton(MouseButton button)
{
    if (buttonsHeld == 0)
        SetCapture(hwnd);
    buttonsHeld |= int(button);
    events.MouseDown(button);
}

void Win32Window::ReleaseButton(MouseButton button)
{
    buttonsHeld &= ~int(button);
    if (buttonsHeld == 0 && GetCapture() == hwnd)
        ReleaseCapture();
    events.MouseUp(button);
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window)
        return window->Handle(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Expose();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    // Double clicks come only to a class that asks for them; they are presses.
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        PressButton(ButtonOf(message));
        return 0;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
        ReleaseButton(ButtonOf(message));
        return 0;
    case WM_CAPTURECHANGED:
        if (HWND(lParam) != hwnd)
            buttonsHeld = 0;
        return 0;
    // The core decides whether the window goes; it never goes here.
    case WM_CLOSE:
        events.CloseRequested();
        return 0;
    // The session ends: the window is closed as the player would close it.
    case WM_ENDSESSION:
        if (wParam)
            events.CloseRequested();
        return 0;
    // Under Wine with a window manager that puts each window in a frame of
    // its own, a window just shown is now and then told that it stands where
    // the frame was first made (the origin) before the manager has moved the
    // frame where the game asked; Wine then takes every press by that wrong
    // place. A move in the first second after a show to anywhere but where
    // the game put the window is undone, a few times at most; later moves
    // are the player's.
    case WM_MOVE:
        if (IsWindowVisible(hwnd)) {
            RECT outer;
            GetWindowRect(hwnd, &outer);
            bool settling = GetTickCount64() - shownAt < 1000 && settlingMoves < 3;
            if (settling && (outer.left != placed.x || outer.top != placed.y)) {
                ++settlingMoves;
                SetWindowPos(hwnd, nullptr, placed.x, placed.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
                return 0;
            }
            events.Moved(int(outer.left) / scale, int(outer.top) / scale);
        }
        return 0;
    // The system keeps captioned windows at least as wide as their caption's
    // buttons; the game's windows are the size it gives them.
    case WM_GETMINMAXINFO: {
        SIZE outer = OuterSize();
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {outer.cx, outer.cy};
        limits->ptMaxTrackSize = limits->ptMinTrackSize;
        return 0;
    }
    case WM_DPICHANGED:
        ChangeScale(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace Toolkit
