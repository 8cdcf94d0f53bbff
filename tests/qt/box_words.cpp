// Shows the game's OK/Cancel box under this process's locale and prints the
// words on its buttons, one a line, for the test of the boxes' language.
#include "tests/qt/offscreen.h"
#include "toolkit/qt/qt_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv)
{
    auto runtime = UseOffscreenPlatform(QStringLiteral("box-words"));
    QApplication application(argc, argv);
    Toolkit::QtBackend backend;
    bool shown = false;
    backend.ShowMessageBox({"END", "ズモラ!", true, true}, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || shown)
            return;
        shown = true;
        for (QAbstractButton* button : box->buttons())
            std::printf("%s\n", button->text().toUtf8().constData());
        backend.DismissMessageBox();
    });
    return shown ? 0 : 1;
}
