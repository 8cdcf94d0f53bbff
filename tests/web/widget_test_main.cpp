// Window tests in the browser, on the game's page in headless Chromium
// (test_program.cjs): the windows, canvases and text widths are the page's,
// and the waits of the platform give the browser its turn as the game's do.
#include "tests/simulation/simulation.h"
#include "toolkit/web/web_backend.h"

#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int status;
    {
        Toolkit::WebBackend backend;
        Toolkit::Simulation::UseBackend(backend);
        status = RUN_ALL_TESTS();
        Toolkit::Simulation::CloseAllWindows();
    }
    // The sleeps keep the runtime alive past main's return: the page hears
    // the status from here, before the exit's static destructors run.
    EM_ASM({ Module.testsEnded($0); }, status);
    emscripten_force_exit(status);
    return status;
}
