#include "toolkit/qt/qt_window.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

using namespace Toolkit;

namespace {

// Black under a veil of white at half strength, wherever it is painted.
struct Veiled : WindowEvents {
    PictureData veil{40, 40, std::vector<std::uint32_t>(40 * 40, 0x80808080u)};
    void Paint(Surface& surface, const Rect& dirty) override
    {
        surface.FillRect(dirty, Rgb(0, 0, 0));
        surface.DrawPicture(veil, 0, 0, dirty);
    }
    void MouseDown(MouseButton) override {}
    void MouseUp(MouseButton) override {}
    void CloseRequested() override {}
    void Moved(int, int) override {}
};

// Two rectangles invalidated across each other are painted as the area
// they cover: a picture that lets the ground through is blended once on
// each pixel, in the overlap as elsewhere.
TEST(QtWindowTest, OverlappingInvalidationsBlendOnce)
{
    Veiled events;
    QtWindow window({BorderStyle::None, false, "veiled", nullptr, 40, 40}, events);
    window.Show();
    for (int pass = 0; pass < 100 && !window.isExposed(); ++pass)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.isExposed());
    window.Invalidate({0, 0, 20, 20});
    window.Invalidate({10, 10, 20, 20});
    window.Invalidate({12, 2, 4, 4});
    QtWindow::PaintInvalidated();
    QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_FALSE(shown.isNull());
    const QRgb once = shown.pixel(35, 35);
    EXPECT_EQ(qRed(once), 0x80);
    for (QPoint at : {QPoint(5, 5), QPoint(15, 15), QPoint(25, 25), QPoint(13, 3), QPoint(15, 5)})
        EXPECT_EQ(shown.pixel(at), once) << at.x() << "," << at.y();
    window.Hide();
}

}  // namespace
