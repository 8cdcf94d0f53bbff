// The yardstick for the game's start-up and memory: the smallest Qt program
// that puts a window on the screen, as large as the cab window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty window"));
    window.setFixedSize(250, 180);
    window.show();
    return application.exec();
}
