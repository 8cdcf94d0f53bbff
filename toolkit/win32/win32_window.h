#pragma once

// A window of the game as a window of the program's own class: the core
// paints it into a back buffer of its own (a Win32PixelBuffer), copied onto
// the window's own DC, and hears of its input, exposures, closes and moves.

#include "toolkit/backend.h"
#include "toolkit/win32/win32_pixel_buffer.h"

#include <windows.h>

#include <memory>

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
    void Paint(const std::vector<Rect>& parts) override;

    static void RegisterWindowClass();
    HWND Handle() const { return hwnd; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Expose();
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
    // Made at the client's size and scale when it is first painted. The core
    // paints it straight, never through InvalidateRect and a WM_PAINT, which
    // would cost several trips to the window server a repaint (under Wine,
    // each a request to the wineserver): invalidating, fetching the message,
    // BeginPaint and EndPaint.
    std::unique_ptr<Win32PixelBuffer> buffer;
    int buttonsHeld = 0;
    // Where the game last put the outer frame, in device pixels, and when
    // the window was last shown: see WM_MOVE.
    POINT placed{0, 0};
    ULONGLONG shownAt = 0;
    int settlingMoves = 0;
};

}  // namespace Toolkit
