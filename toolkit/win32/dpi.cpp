// The DPI calls of user32, found where the system has them, and the
// windows' scale and outer size by the DPI.

#include "toolkit/win32/dpi.h"

namespace Toolkit::Dpi {

namespace {

template <class F>
F FromUser32(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using SetAwarenessContext = BOOL(WINAPI*)(HANDLE);
using GetForWindow = UINT(WINAPI*)(HWND);
using GetForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

const GetForWindow getForWindow = FromUser32<GetForWindow>("GetDpiForWindow");
const GetForSystem getForSystem = FromUser32<GetForSystem>("GetDpiForSystem");
const AdjustForDpi adjustForDpi = FromUser32<AdjustForDpi>("AdjustWindowRectExForDpi");

}  // namespace

void BecomeAware()
{
    // The manifest asks for the same; a system that does not read it from
    // there is told here.
    if (auto set = FromUser32<SetAwarenessContext>("SetProcessDpiAwarenessContext")) {
        if (!set(HANDLE(-4)))  // per monitor, version 2
            set(HANDLE(-3));  // per monitor
    }
}

int ScaleOf(UINT dpi)
{
    // Adding 48 rounds to the nearest whole factor: 143 gives 191 / 96 = 1, 144 gives 192 / 96 =
    // 2.
    int factor = (int(dpi) + 48) / 96;
    // Below 48 the quotient is 0, which must not reach callers that divide by the factor.
    return factor < 1 ? 1 : factor;
}

UINT OfWindow(HWND hwnd)
{
    return getForWindow ? getForWindow(hwnd) : OfSystem();
}

UINT OfSystem()
{
    if (getForSystem)
        return getForSystem();
    HDC screen = GetDC(nullptr);
    UINT dpi = UINT(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    return dpi;
}

RECT WindowRectFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi)
{
    RECT rect{0, 0, clientWidth, clientHeight};
    if (adjustForDpi)
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

}  // namespace Toolkit::Dpi
