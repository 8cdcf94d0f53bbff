#include "core.h"
#include "toolkit.h"

namespace Toolkit {

int MsgBox(const std::string& text, int style, const std::string& title)
{
    ThrowIfEnding();
    Backend& backend = CurrentBackend();
    // The low four bits choose the buttons.
    constexpr int buttonsMask = 0xf;
    MessageBoxSpec spec{text, title, (style & Information) != 0, (style & buttonsMask) == OkCancel};
    int answer = backend.ShowMessageBox(spec, [&backend] {
        Timers::BeginPass();
        RunTimersDueBy(backend.Now());
    });
    Windows::DestroyClosed();
    ThrowIfEnding();
    return answer;
}

}  // namespace Toolkit
