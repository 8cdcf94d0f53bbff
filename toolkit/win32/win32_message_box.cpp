// The Win32 backend's message boxes: MessageBoxW, with a timer that keeps
// the game's timers and paints going while it is open.

#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_conversions.h"

namespace Toolkit {

namespace {

bool boxOpen = false;
const std::function<void()>* whileBoxOpen = nullptr;

void CALLBACK WhileOpen(HWND, UINT, UINT_PTR, DWORD)
{
    if (whileBoxOpen)
        (*whileBoxOpen)();
}

// Message boxes are the only dialogs of the program's thread.
BOOL CALLBACK EndBox(HWND window, LPARAM)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770")
        EndDialog(window, IDCANCEL);
    return TRUE;
}

}  // namespace

// Task-modal with no owner: every window of the game is disabled while the
// box is open.
UINT Win32Backend::MessageBoxType(const MessageBoxSettings& settings)
{
    UINT type = MB_TASKMODAL | MB_DEFBUTTON1 | (settings.withCancel ? MB_OKCANCEL : MB_OK);
    if (settings.information)
        type |= MB_ICONINFORMATION;
    return type;
}

// A timer without a window keeps firing inside the box's loop.
int Win32Backend::ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen)
{
    UINT type = MessageBoxType(settings);
    whileBoxOpen = &whileOpen;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, WhileOpen);
    boxOpen = true;
    int answer = MessageBoxW(nullptr, Widen(settings.text).c_str(), Widen(settings.title).c_str(), type);
    boxOpen = false;
    KillTimer(nullptr, timer);
    whileBoxOpen = nullptr;
    return answer == IDCANCEL && settings.withCancel ? Cancel : Ok;
}

void Win32Backend::DismissMessageBox()
{
    if (boxOpen)
        EnumThreadWindows(GetCurrentThreadId(), EndBox, 0);
}

}  // namespace Toolkit
