// Window tests run on Qt's offscreen platform, with the screen of offscreen.json.
#include "simulation.h"

#include <QApplication>
#include <gtest/gtest.h>

static QtMessageHandler standardHandler;

// The offscreen platform cannot raise windows, and says so at every show.
static void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("does not support raise")))
        standardHandler(type, context, message);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_CONFIG);
    ::testing::InitGoogleTest(&argc, argv);
    standardHandler = qInstallMessageHandler(QuietHandler);
    QApplication application(argc, argv);
    Toolkit::Simulation::UseQt();
    int status = RUN_ALL_TESTS();
    Toolkit::Simulation::CloseAllWindows();
    return status;
}
