#pragma once

// The little the game asks of X11 beyond what Qt does: titles in UTF-8
// whatever the locale, the window manager's
// frame before a window maps and as it maps, staying out of the taskbar, a
// tool window's hints, whether there is a display at all, a shown window
// kept over another, where a window really stands, and a window's pixels
// sent as the buffer holds them.

#include "toolkit/types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Toolkit::X11 {

// Whether Qt runs on X here (xcb); everything else in this file then does nothing.
bool Active();

// Every window's WM_NAME in UTF-8, as its _NET_WM_NAME: Qt writes it in the
// locale's encoding, which without a UTF-8 locale mangles the Japanese
// titles for every client that reads WM_NAME. Once, after the QApplication.
void KeepTitlesInUtf8();

// Whether the display that DISPLAY names answers, with the screen it names;
// Silent where it has not answered within patience (a server stopped, or a
// socket that takes the connection and never replies).
enum class DisplayAnswer { Answers, Unreachable, Silent };
DisplayAnswer AskDisplay(std::chrono::milliseconds patience);

// Whether Qt's connection to the display has broken: the server went away.
bool ConnectionBroken();

// The frame the window manager will give this window, in device pixels;
// nothing where it offers no frame extents or has not answered in 500 ms.
std::optional<Margins> RequestFrameExtents(std::uintptr_t window);

// Calls changed whenever the window manager sets the window's frame
// extents or its states, until the window is no longer watched.
void Watch(std::uintptr_t window, std::function<void()> changed);
void StopWatching(std::uintptr_t window);

// Calls pressed at every press of a mouse button in any of the program's
// windows, one that a modal box blocks as well.
void OnPress(std::function<void()> pressed);

// The frame as the window manager tells it, in device pixels, or nothing
// where it tells none.
std::optional<Margins> FrameExtents(std::uintptr_t window);
// The frame as the window manager drew it: the window's place in the
// window it was put in.
std::optional<Margins> FrameFromParent(std::uintptr_t window);

struct WindowStates {
    bool maximised = false, fullScreen = false, hidden = false, shaded = false;
};
WindowStates StatesOf(std::uintptr_t window);
// Asks the window manager to take the window out of every maximised and
// full-screen state.
void UndoResizingStates(std::uintptr_t window);
// Drops the window's states, as a window manager should as it withdraws it.
void ForgetStates(std::uintptr_t window);
// Asks for the client area at that place and size, in device pixels.
void PutClient(std::uintptr_t window, const Rect& device);

// Goes on before every show: the window manager drops the state when a
// window is withdrawn.
void KeepOutOfTaskbar(std::uintptr_t window);

// A tool window: a utility window that may be moved and closed, and neither
// minimised, maximised nor resized. Goes on after Qt has set the window's
// flags, which write the same properties; so do the three below.
void MakeToolWindow(std::uintptr_t window);
// A window that may be moved and closed, and minimised where asked, but
// neither maximised nor resized.
void MakeFixed(std::uintptr_t window, bool minimise);
// A message box: a fixed window with no minimise either.
void MakeBox(std::uintptr_t window);
// A window with no frame where the manager would frame it all the same.
void MakeBorderless(std::uintptr_t window);

// A window already shown made a transient of owner's and raised over it,
// which Qt does only as it shows a window.
void KeepOver(std::uintptr_t window, std::uintptr_t owner);

// Where the window's client area really stands on the screen, in device
// pixels, as the server has it: Qt takes a move it asked for as made, and a
// desktop that places windows itself may never say otherwise.
std::optional<Rect> WhereOnScreen(std::uintptr_t window);

// Whether the window takes its pixels as 32 bits each in this machine's
// order, 0x00RRGGBB: then an image of the program's own goes to it as it is.
bool TakesPixelsAsHeld(std::uintptr_t window);

// Sends the rectangles of the pixels (rows of stride pixels, the window's
// top left first) to the same places in the window, and flushes.
void SendPixels(std::uintptr_t window, const std::uint32_t* pixels, std::size_t stride,
                const std::vector<Rect>& rects);

}  // namespace Toolkit::X11
