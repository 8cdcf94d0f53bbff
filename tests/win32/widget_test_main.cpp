// Window tests under Wine: the program's window class and its awareness of
// the DPI, as the game's Run sets them up, on the display with-wine gives.
#include "tests/simulation/simulation.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_window.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Toolkit::Dpi::BecomeAware();
    Toolkit::Win32Window::RegisterWindowClass();
    int status;
    {
        Toolkit::Win32Backend backend;
        Toolkit::Simulation::UseBackend(backend);
        status = RUN_ALL_TESTS();
        Toolkit::Simulation::CloseAllWindows();
    }
    return status;
}
