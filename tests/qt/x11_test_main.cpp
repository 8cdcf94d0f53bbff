// Runs an X11 test program on Qt's xcb platform, on the display
// scripts/with-desktop starts for it, over the real Qt backend.

#include "toolkit/qt/qt_backend.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: no DISPLAY (run it through scripts/with-desktop)\n", argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus: Qt would reach the player's, or start one through the
    // X server, for its accessibility bridge, which draws nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // A runtime folder of its own, gone with the run.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/x11-test-XXXXXX"));
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    int status;
    {
        Toolkit::QtBackend backend;
        Toolkit::SetBackend(backend);
        status = RUN_ALL_TESTS();
        Toolkit::DestroyAllWindows();
    }
    return status;
}
