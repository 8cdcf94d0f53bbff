// The pace a fall would keep on Windows if its waits did nothing but wait:
// the game's slices (events, Sleep(20), events) with the system timer at
// 1 ms, as the game sets it. Prints the seconds the given number of slices
// took, and exits with 0.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

static void ProcessEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int main(int argc, char** argv)
{
    int slices = argc > 1 ? std::atoi(argv[1]) : 0;
    timeBeginPeriod(1);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int slice = 0; slice < slices; ++slice) {
        ProcessEvents();
        Sleep(20);
        ProcessEvents();
    }
    QueryPerformanceCounter(&end);
    timeEndPeriod(1);
    std::printf("%.6f\n", double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart));
    std::fflush(stdout);
    return 0;
}
