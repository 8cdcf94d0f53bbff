#pragma once

// The tests' Qt runs on the offscreen platform, with the screen of
// offscreen.json: the 1024x768 desk that Wine's null display gives the
// Windows build's tests. Call before the application starts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Without a login's runtime folder Qt would make /tmp/runtime-<user> as it
// starts and leave it behind; each run of the tests lends it one of its own,
// which goes when the returned folder does.
inline std::unique_ptr<QTemporaryDir> UseOffscreenPlatform(const QString& program)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_CONFIG);
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + program +
                                                  QStringLiteral("-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    return runtime;
}
