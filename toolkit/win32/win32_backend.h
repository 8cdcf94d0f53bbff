#pragma once

// The toolkit on Win32: a window of its own class for every form, GDI onto an
// off-screen bitmap to paint it, MessageBoxW for the boxes, pictures as raw
// pixels from the program's resources.

#include "backend.h"

#include <windows.h>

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

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void ReleaseBuffer();
    void PressButton(int button);
    void ReleaseButton(int button);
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
    HGDIOBJ bufferBefore = nullptr;
    int bufferWidth = 0, bufferHeight = 0;
    int buttonsHeld = 0;
    // Where the game last put the outer frame, in device pixels, and when
    // the window was last shown: see WM_MOVE.
    POINT placed{0, 0};
    ULONGLONG shownAt = 0;
    int settlingMoves = 0;
};

class Win32Backend : public Backend {
public:
    std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) override;
    int ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen) override;
    void DismissMessageBox() override;
    void ProcessEvents() override;
    void Sleep(int milliseconds) override;
    std::int64_t Now() override;
    std::uint64_t ClockSeed() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    std::shared_ptr<const PictureData> LoadPicture(const std::string& name) override;
    int TextWidth(const Font& font, const std::string& text) override;
};

}  // namespace Toolkit
