#pragma once

// What a platform gives the toolkit's core, and what the core gives back.
//
// A backend makes native windows and paints them through a Surface; the core
// keeps every window's state, decides what to paint and when, runs the
// timers by the backend's clock, and turns a native close into the form's
// QueryUnload. (No member is named after a Win32 macro: CreateWindow,
// MessageBox and DrawText would be renamed under windows.h.) Everything
// happens on one thread: a backend calls WindowEvents' input and exposure
// only from ProcessEvents or while a message box it shows is open, and
// Paint only from NativeWindow::Paint.

#include "toolkit/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Toolkit {

// A window's client area being painted, in the game's pixels. What each call
// covers is fixed to the pixel, the same on every platform:
// - Pixel (x, y) is the square right of and below the point (x, y); nothing
//   lands outside the part of the area being painted (the clip), and what is
//   not painted keeps its pixels.
// - At scale 2 each pixel of the game is a 2 by 2 block of the screen's, for
//   fills, ellipses, lines and pictures alike: doubled, never smoothed. Text
//   is laid out at the screen's resolution, at twice its pixel size.
// Ellipses and lines are laid in pixels here, once, and drawn by FillRect.
class Surface {
public:
    virtual ~Surface() = default;
    // Exactly rect's pixels.
    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // Its curve runs through the centres of rect's outermost pixels: where it
    // is flatter than 45 degrees it covers the pixel nearest to it in each
    // column, elsewhere the nearest in each row (a tie goes outwards); where
    // the two parts would leave a gap at 45 degrees, the pixel between them
    // closes it, and a part that crosses no column's (or row's) middle leaves
    // the curve to the other. The filled ellipse is those pixels and all
    // inside them; one 2 pixels or fewer across or high fills rect. The
    // outline covers the filled ellipse's pixels within outlineWidth steps
    // (left, right, up or down) of a pixel outside it; the fill, the rest.
    void Ellipse(const Rect& rect, bool filled, Colour fill, int outlineWidth, Colour outline);
    // The straight line from the centre of pixel (x1, y1) to the centre of
    // pixel (x2, y2). At 45 degrees or steeper it covers each row from the
    // first end's to the second's, both included, with the width pixels
    // nearest to where it crosses the row's middle; a tie goes left. Flatter,
    // the same by columns, a tie going up. Its ends are thus cut square along
    // the end pixels' rows (or columns), and a line of no length is a dash.
    void DrawLine(int x1, int y1, int x2, int y2, int width, Colour colour);
    // Pixel (i, j) of the picture onto (x + i, y + j), only inside clip. Its
    // pixels are premultiplied: each channel becomes the picture's plus what
    // lies beneath times (255 - alpha) / 255, rounded to the nearest; so a
    // transparent pixel leaves what lies beneath, an opaque one replaces it.
    virtual void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) = 0;
    // One line of text, the top left of its line box (not its baseline) at
    // (x, y): moving (x, y) moves every pixel of it as far.
    virtual void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) = 0;
};

// The core's side of a native window: the backend calls these.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Paints the window's look inside dirty; the surface keeps it to the
    // parts being painted.
    virtual void Paint(Surface& surface, const Rect& dirty) = 0;
    // The system lost what the window showed there (it was shown, uncovered
    // or set at another scale): the core paints it again at its next paint.
    virtual void Exposed(const Rect& rect) = 0;
    virtual void MouseDown(MouseButton button) = 0;
    virtual void MouseUp(MouseButton button) = 0;
    // The user or the system asks the window to close; the backend closes
    // nothing itself.
    virtual void CloseRequested() = 0;
    // The player moved the window: its outer frame's top left, in pixels.
    virtual void Moved(int frameLeft, int frameTop) = 0;
    // The frame turned out other than Frame() said as the window was placed,
    // as a window manager tells it only once the window maps.
    virtual void FrameChanged() = 0;
};

struct WindowSettings {
    BorderStyle border;
    bool inTaskbar;
    std::string caption;
    const PictureData* icon;  // may be null
    int clientWidth, clientHeight;  // pixels
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // The frame the platform puts around the client area: before the window
    // is first shown as well as the platform can tell (WindowEvents hears
    // when that was wrong).
    virtual Margins Frame() const = 0;
    // Places the outer frame's top left, in pixels.
    virtual void MoveFrame(int left, int top) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetIcon(const PictureData* icon) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Paints the parts, which lie in the client area and do not overlap,
    // through WindowEvents::Paint into the window's pixels and sends them to
    // the screen. A window that is not on the screen paints nothing: its
    // system asks for the whole of it (Exposed) when it shows it.
    virtual void Paint(const std::vector<Rect>& parts) = 0;
};

struct MessageBoxSettings {
    std::string text;  // UTF-8; CR LF is a line break
    std::string title;
    bool information;
    bool withCancel;  // OK is the default button either way
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<NativeWindow> MakeWindow(const WindowSettings& settings, WindowEvents& events) = 0;

    // Modal to the whole program; returns Ok or Cancel (Escape or the close
    // box count as Cancel where there is one, else as Ok). whileOpen is called
    // about every 10 ms while the box waits, so that timers keep running and
    // the windows are painted.
    virtual int ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen) = 0;
    // Closes the box that ShowMessageBox shows, if any: the program is ending.
    virtual void DismissMessageBox() = 0;

    // Delivers every pending press, release, close, move and exposure, then
    // returns; it paints nothing, the core does once it has run the timers.
    virtual void ProcessEvents() = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Milliseconds on a clock that never goes back.
    virtual std::int64_t Now() = 0;
    // A reading of the wall clock for seeding the random numbers.
    virtual std::uint64_t ClockSeed() = 0;
    // In pixels.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // The width in pixels that DrawString gives the text.
    virtual int TextWidth(const Font& font, const std::string& text) = 0;
};

// The backend every toolkit call goes to; set before the first window.
void SetBackend(Backend& backend);
Backend& CurrentBackend();

// Runs game code until it returns or ends the program; true when it ended
// the program, and every window is gone then.
bool RunUntilEnd(const std::function<void()>& game);

// What every backend's Run ends with: the game on the backend, until it
// ends; returns the program's exit status.
int Play(Backend& backend, void (*startup)());

// Destroys every window without running its handlers.
void DestroyAllWindows();

// The smallest rectangle that holds every part.
Rect BoundsOf(const std::vector<Rect>& parts);

}  // namespace Toolkit
