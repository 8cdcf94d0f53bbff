// Window tests run on Qt's offscreen platform, with the screen of offscreen.json.
#include "simulation.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_CONFIG);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int status = RUN_ALL_TESTS();
    Toolkit::Simulation::CloseAllWindows();
    return status;
}
