// The pace a fall would keep if its waits did nothing but wait: the game's
// slices (events, 20 ms sleep, events) in a Qt program with no window.
// Prints the seconds that the given number of slices took.

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    int slices = argc > 1 ? std::atoi(argv[1]) : 0;
    QApplication application(argc, argv);
    auto start = std::chrono::steady_clock::now();
    for (int slice = 0; slice < slices; ++slice) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    return 0;
}
