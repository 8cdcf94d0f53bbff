// The surface's table on the page's canvases, in headless Chromium
// (test_program.cjs): the pixel buffers are canvases of the page, drawn by
// its drawing library and read back as they hold.
#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    // The page hears the status from here, before the exit's static
    // destructors run.
    EM_ASM({ Module.testsEnded($0); }, status);
    emscripten_force_exit(status);
    return status;
}
