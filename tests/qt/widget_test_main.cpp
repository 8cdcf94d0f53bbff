// Window tests run on Qt's offscreen platform (offscreen.h).
#include "tests/qt/offscreen.h"
#include "tests/simulation/simulation.h"
#include "toolkit/qt/qt_backend.h"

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
    auto runtime = UseOffscreenPlatform(QStringLiteral("widget-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    standardHandler = qInstallMessageHandler(QuietHandler);
    QApplication application(argc, argv);
    int status;
    {
        Toolkit::QtBackend backend;
        Toolkit::Simulation::UseBackend(backend);
        status = RUN_ALL_TESTS();
        Toolkit::Simulation::CloseAllWindows();
    }
    return status;
}
