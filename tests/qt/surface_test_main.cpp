// The surface's tests need fonts, and so a QGuiApplication: on the offscreen
// platform (offscreen.h).
#include "tests/qt/offscreen.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    auto runtime = UseOffscreenPlatform(QStringLiteral("surface-test"));
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
