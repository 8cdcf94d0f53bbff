// Window tests run on Qt's offscreen platform, with the screen of offscreen.json:
// the 1024x768 desk that Wine's null display gives the Windows build's tests.
#include "tests/simulation/simulation.h"
#include "toolkit/qt/qt_backend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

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
    // Without a login's runtime folder Qt would make /tmp/runtime-<user> as it
    // starts and leave it behind; each run of the tests lends it one of its own.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/widget-tests-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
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
