// MsgBox: the backend's box, with the windows painted and the timers run
// while it waits.

#include "toolkit/core.h"
#include "toolkit/toolkit.h"

namespace Toolkit {

int MsgBox(const std::string& text, int style, const std::string& title)
{
    ThrowIfEnding();
    Backend& backend = CurrentBackend();
    // The low four bits choose the buttons.
    constexpr int buttonsMask = 0xf;
    MessageBoxSettings settings{text, title, (style & Information) != 0, (style & buttonsMask) == OkCancel};
    Windows::PaintDirty();
    int answer = backend.ShowMessageBox(settings, [&backend] {
        Timers::BeginPass();
        Timers::RunDueBy(backend.Now());
        Windows::PaintDirty();
    });
    Windows::DestroyClosed();
    ThrowIfEnding();
    return answer;
}

}  // namespace Toolkit
