// What reaches the X server: a window's pixels read back from the server
// itself after each partial repaint, at the scale the run is given
// (QT_SCALE_FACTOR), and the message boxes with their icon. It runs on the
// display scripts/with-desktop starts for it, on Qt's xcb platform.

#include "tests/screen_board.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Toolkit;

namespace {

xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// What the X server holds of a window, asked on the connection the program
// draws through, so that the server has carried out every request the
// program made before.
Screen ScreenOf(WId window)
{
    Screen shown;
    xcb_connection_t* connection = Connection();
    auto id = xcb_window_t(window);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return shown;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width,
                                          geometry->height, ~0u),
                            nullptr),
        &std::free);
    if (!image || image->depth != 24 ||
        xcb_get_image_data_length(image.get()) != int(geometry->width) * int(geometry->height) * 4)
        return shown;
    shown.width = geometry->width;
    shown.height = geometry->height;
    shown.pixels.resize(std::size_t(shown.width) * std::size_t(shown.height));
    const std::uint8_t* data = xcb_get_image_data(image.get());
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        shown.pixels[i] = std::uint32_t(data[4 * i]) | std::uint32_t(data[4 * i + 1]) << 8 |
                          std::uint32_t(data[4 * i + 2]) << 16;
    return shown;
}

WId BoardId()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == QStringLiteral("board"))
            return window->winId();
    return 0;
}

void Pause(int milliseconds)
{
    QThread::msleep(std::uint64_t(milliseconds));
    DoEvents();
}

class X11ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board.Move(1500, 1500);
        board.Show();
        QElapsedTimer waited;
        waited.start();
        // The first picture comes when the server has mapped the window.
        while ((!BoardId() || !board.Difference(ScreenOf(BoardId())).empty()) && waited.elapsed() < 20000)
            Pause(10);
        ASSERT_NE(BoardId(), 0u);
        ASSERT_EQ(board.Difference(ScreenOf(BoardId())), "") << "the board as first painted";
    }
    void TearDown() override { Unload(board); }

    Board board;
};

// Each change repaints a part of the window, and the server holds it whole
// after the event processing that paints it.
TEST_F(X11ScreenTest, PartialRepaintsReachTheServerWhole)
{
    EXPECT_EQ(board.RepaintFaults([] { return ScreenOf(BoardId()); }), std::vector<std::string>{});
}

// The blend of an icon's premultiplied pixel over the box's ground.
std::uint32_t Over(QRgb pixel, QRgb ground)
{
    auto channel = [&](int shift) {
        int a = qAlpha(pixel), c = int((pixel >> shift) & 0xff), g = int((ground >> shift) & 0xff);
        return std::uint32_t(c + g * (255 - a) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 3)
            return false;
    return true;
}

// Whether the style's information icon stands somewhere in the box's
// pixels, over the box's ground.
bool ShowsIcon(const Screen& shown, const QImage& icon, QRgb ground)
{
    for (int top = 0; top + icon.height() <= shown.height; ++top)
        for (int left = 0; left + icon.width() <= shown.width; ++left) {
            bool all = true;
            for (int y = 0; y < icon.height() && all; ++y)
                for (int x = 0; x < icon.width() && all; ++x) {
                    QRgb pixel = icon.pixel(x, y);
                    if (qAlpha(pixel) == 255)
                        all = Near(shown.At(left + x, top + y), Over(pixel, ground));
                }
            if (all)
                return true;
        }
    return false;
}

// The story box and the end box carry the information icon, which the
// server shows in them; the box goes with Escape, which answers OK.
TEST_F(X11ScreenTest, BoxesShowTheirIcon)
{
    for (int style : {OkOnly | Information, OkCancel | Information}) {
        SCOPED_TRACE(style);
        bool found = false, read = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
            QPixmap pixmap = box->style()
                                 ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, box)
                                 .pixmap(QSize(size, size), box->devicePixelRatio());
            // Where the icon has no picture of the screen's scale, Qt draws
            // the one it has, smoothly enlarged.
            const int scale = qRound(box->devicePixelRatio() / pixmap.devicePixelRatio());
            QImage icon = pixmap.toImage()
                              .scaled(pixmap.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            Screen shown = ScreenOf(box->winId());
            if (shown.width == 0)
                return;
            // Painted once its ground is: the top left corner in the box's colour.
            QRgb ground = box->palette().color(QPalette::Window).rgb() & 0xffffff;
            if (shown.At(1, 1) != ground)
                return;
            read = true;
            found = ShowsIcon(shown, icon, ground);
            look.stop();
            QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        look.start();
        int answer = MsgBox("これは、世界初の「自然落下式エレベーター」", style, "ズモラ!");
        look.stop();
        EXPECT_TRUE(read) << "the box was never on the screen";
        EXPECT_TRUE(found) << "no information icon in the box";
        EXPECT_EQ(answer, (style & OkCancel) == OkCancel ? Cancel : Ok);
    }
}

}  // namespace
