#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <chrono>
#include <cmath>
#include <thread>

namespace Toolkit {

QtBackend::QtBackend()
{
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpMessageBoxes();
}

std::unique_ptr<NativeWindow> QtBackend::MakeWindow(const WindowSettings& settings, WindowEvents& events)
{
    return std::make_unique<QtWindow>(settings, events);
}

void QtBackend::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QtWindow::PaintInvalidated();
}

void QtBackend::Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t QtBackend::Now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint64_t QtBackend::ClockSeed()
{
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

int QtBackend::ScreenWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int QtBackend::ScreenHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

std::shared_ptr<const PictureData> QtBackend::LoadPicture(const std::string& name)
{
    QImage image = QImage(QStringLiteral(":/pictures/%1.png").arg(ToQString(name)))
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    auto picture = std::make_shared<PictureData>();
    picture->width = image.width();
    picture->height = image.height();
    picture->pixels.resize(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + image.width(), picture->pixels.begin() + std::ptrdiff_t(y) * image.width());
    }
    return picture;
}

int QtBackend::TextWidth(const Font& font, const std::string& text)
{
    return int(std::ceil(Prepare(font, text).width));
}

}  // namespace Toolkit
