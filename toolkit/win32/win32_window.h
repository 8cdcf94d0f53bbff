#pragma once

// A window of the game as a window of the program's own class; WM_PAINT
// draws it through a Win32PixelSurface onto a back buffer.

#include "toolkit/backend.h"

#include <windows.h>

#include <cstdint>

namespace Toolkit {

class Win32Window final : public NativeWindow {
public:
    Win32Window(const WindowSettings& settings, WindowEvents& events);
    ~Win32Window() override;

    Margins Frame() const override;
    void MoveFrame(int left, int top) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    void SetCaption(const std::string& caption) override;
    void SetIcon(const PictureData* icon) override;
    void SetClientSize(int width, int height) override;
    void Invalidate(const Rect& rect) override;

    static void RegisterWindowClass();
    HWND Handle() const { return hwnd; }
    // Paints what was invalidated since the last time from the back buffer
    // onto the windows; false when there was nothing to paint.
    static bool PaintInvalidated();
    static bool AnyInvalidated();

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void Draw(HDC target, const RECT& device);
    void ReleaseBuffer();
    void PressButton(MouseButton button);
    void ReleaseButton(MouseButton button);
    SIZE OuterSize() const;
    void FitFrame();
    void ChangeScale(const RECT& suggested);

    WindowEvents& events;
    const BorderStyle border;
    DWORD style = 0, exStyle = 0;
    HWND hwnd = nullptr;
    // Device pixels to a pixel of the game: the whole factor of the DPI.
    int scale = 1;
    int clientWidth = 0, clientHeight = 0;
    HICON icon = nullptr;
    // What a WM_PAINT draws on before it goes to the screen in one piece.
    HDC bufferDc = nullptr;
    HBITMAP buffer = nullptr;
    std::uint32_t* bufferPixels = nullptr;
    HGDIOBJ bufferBefore = nullptr;
    int bufferWidth = 0, bufferHeight = 0;
    // What the core invalidated, in device pixels, painted when events have
    // been processed. InvalidateRect and a WM_PAINT for it would cost
    // several trips to the window server a repaint (under Wine, each a
    // request to the wineserver): invalidating, fetching the message,
    // BeginPaint and EndPaint.
    RECT invalidated{0, 0, 0, 0};
    int buttonsHeld = 0;
    // Where the game last put the outer frame, in device pixels, and when
    // the window was last shown: see WM_MOVE.
    POINT placed{0, 0};
    ULONGLONG shownAt = 0;
    int settlingMoves = 0;
};

}  // namespace Toolkit
