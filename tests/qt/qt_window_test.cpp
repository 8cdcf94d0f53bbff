// What a Qt window shows of the parts the core paints, read from the
// screen of Qt's offscreen platform.

#include "toolkit/dirty_region.h"
#include "toolkit/qt/qt_window.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

using namespace Toolkit;

namespace {

// A ground under a veil of white at half strength, wherever it is painted.
struct Veiled : WindowEvents {
    PictureData veil{40, 40, std::vector<std::uint32_t>(40 * 40, 0x80808080u)};
    Colour ground = Rgb(0, 0, 0);
    std::vector<Rect> exposed;
    void Paint(Surface& surface, const Rect& dirty) override
    {
        surface.FillRect(dirty, ground);
        surface.DrawPicture(veil, 0, 0, dirty);
    }
    void Exposed(const Rect& rect) override { exposed.push_back(rect); }
    void MouseDown(MouseButton) override {}
    void MouseUp(MouseButton) override {}
    void CloseRequested() override {}
    void Moved(int, int) override {}
    void FrameChanged() override {}
};

// Shown, the window asks for all of it. Two rectangles invalidated across
// each other are painted as the parts the core cuts them into: a picture
// that lets the ground through is blended once on each pixel, in the
// overlap as elsewhere, and what lies outside them keeps its pixels.
TEST(QtWindowTest, OverlappingInvalidationsBlendOnce)
{
    Veiled events;
    QtWindow window({BorderStyle::None, false, "veiled", nullptr, 40, 40}, events);
    window.Show();
    for (int pass = 0; pass < 100 && !window.isExposed(); ++pass)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.isExposed());
    ASSERT_EQ(events.exposed, (std::vector<Rect>{{0, 0, 40, 40}}));
    window.Paint(events.exposed);
    events.ground = Rgb(0, 0, 255);
    DirtyRegion dirty;
    for (const Rect& rect : {Rect{0, 0, 20, 20}, Rect{10, 10, 20, 20}, Rect{12, 2, 4, 4}})
        dirty.Add(rect);
    window.Paint(dirty.Parts());
    QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(35, 35), qRgb(0x80, 0x80, 0x80)) << "outside";
    for (QPoint at : {QPoint(5, 5), QPoint(15, 15), QPoint(25, 25), QPoint(13, 3), QPoint(15, 5)})
        EXPECT_EQ(shown.pixel(at), qRgb(0x80, 0x80, 0xff)) << at.x() << "," << at.y();
    window.Hide();
}

}  // namespace
