// The Win32 backend's windows, message loop, clock, sleep, screen and
// text widths.

#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_conversions.h"
#include "toolkit/win32/win32_glyph_masks.h"
#include "toolkit/win32/win32_window.h"

namespace Toolkit {

std::unique_ptr<NativeWindow> Win32Backend::MakeWindow(const WindowSettings& settings, WindowEvents& events)
{
    return std::make_unique<Win32Window>(settings, events);
}

// The core paints what changed before it asks for the events: under Wine an
// empty queue is what sends the painted pixels to the screen, and each ask
// is a request to the wineserver, so a repaint costs no ask of its own.
void Win32Backend::ProcessEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Sleep(int milliseconds)
{
    ::Sleep(DWORD(milliseconds > 0 ? milliseconds : 0));
}

std::int64_t Win32Backend::Now()
{
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return std::int64_t(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::int64_t ticks = counter.QuadPart;
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

std::uint64_t Win32Backend::ClockSeed()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

int Win32Backend::ScreenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN) / Dpi::ScaleOf(Dpi::OfSystem());
}

int Win32Backend::ScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN) / Dpi::ScaleOf(Dpi::OfSystem());
}

// A text of plain characters is as wide as their advances, which the masks
// learnt from GDI: a new caption, as each floor brings, asks GDI nothing.
int Win32Backend::TextWidth(const Font& font, const std::string& text)
{
    static HDC measuring = CreateCompatibleDC(nullptr);
    std::wstring wide = Widen(text);
    HFONT handle = FontOf(font, 1);
    GlyphMasks& masks = GlyphMasks::Of(handle);
    int width = 0;
    for (wchar_t letter : wide) {
        const GlyphMask& mask = masks.Mask(letter);
        if (!mask.plain) {
            width = -1;
            break;
        }
        width += mask.advance;
    }
    if (width >= 0)
        return width;
    UseFont(measuring, handle);
    SIZE size{};
    GetTextExtentPoint32W(measuring, wide.data(), int(wide.size()), &size);
    return int(size.cx);
}

}  // namespace Toolkit
