/*
 * Shows the cab window, then pumps its events about every 20 milliseconds.
 */
#include "cab_window.h"

static void ShowCabWindow()
{
    Zumora::Form1.Show();
    for (;;) {
        Toolkit::DoEvents();
        Toolkit::Sleep(20);
    }
}

int main(int argc, char** argv)
{
    return Toolkit::Run(argc, argv, ShowCabWindow);
}
