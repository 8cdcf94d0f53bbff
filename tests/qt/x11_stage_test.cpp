// The stage, as the X server has it: the game's windows moved into frames
// the game draws on one window of its own, standing where the game places
// them; their captions, close and minimise boxes answering presses put in
// through XTEST as on a desktop; never out of reach. On Qt's xcb platform,
// with no window manager: the stage is opened as a desktop that places
// windows itself would have it opened.

#include "toolkit/qt/qt_stage.h"
#include "toolkit/qt/qt_window.h"
#include "tests/qt/x11_test.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Toolkit;
using namespace X11Test;

namespace {

// The screen's pixels to the game's: 2 where Qt draws at twice the size.
int Scale()
{
    return qMax(1, qRound(QGuiApplication::primaryScreen()->devicePixelRatio()));
}

class ProbeForm : public Form {
public:
    ProbeForm(BorderStyle border, int pixelLeft, int pixelTop)
        : Form(border, border == BorderStyle::FixedSingle), left(pixelLeft), top(pixelTop)
    {
    }
    ~ProbeForm() override
    {
        if (Loaded())
            Unload(*this);
    }

    std::vector<std::string> events;
    QtWindow* Native() const { return dynamic_cast<QtWindow*>(Window()); }
    xcb_window_t Id() const { return Native() ? xcb_window_t(Native()->winId()) : 0; }
    xcb_window_t FrameId() const
    {
        return Native() && Native()->parent() ? xcb_window_t(Native()->parent()->winId()) : 0;
    }
    int PixelLeft() const { return int(Left()) / twipsPerPixel; }
    int PixelTop() const { return int(Top()) / twipsPerPixel; }

protected:
    void Design() override
    {
        SetCaption("probe");
        SetClientSize(float(80 * twipsPerPixel), float(60 * twipsPerPixel));
        Move(float(left * twipsPerPixel), float(top * twipsPerPixel));
    }
    void QueryUnload(int mode) override { events.push_back("QueryUnload " + std::to_string(mode)); }
    void MouseDown(int button) override { events.push_back("MouseDown " + std::to_string(button)); }
    void MouseUp(int button) override { events.push_back("MouseUp " + std::to_string(button)); }

private:
    int left, top;
};

// A window's place in its parent and its size, as the server has them, in
// the game's pixels.
struct Geometry {
    int left, top, width, height;
};

Geometry GeometryOf(xcb_window_t id)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), id),
                                                                    nullptr),
                                             &std::free);
    if (!geometry)
        return {-1, -1, -1, -1};
    int scale = Scale();
    return {geometry->x / scale, geometry->y / scale, geometry->width / scale, geometry->height / scale};
}

xcb_window_t ParentOf(xcb_window_t id)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), id), nullptr),
                                       &std::free);
    return tree ? tree->parent : 0;
}

// What the server shows at a pixel of the game's in a window: the top left
// of its device pixels.
std::uint32_t PixelAt(xcb_window_t id, int x, int y)
{
    x *= Scale();
    y *= Scale();
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(Connection(),
                            xcb_get_image(Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, id, std::int16_t(x), std::int16_t(y),
                                          1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0xdeadbeef;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    return std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16;
}

// A pixel of the game's in a window, on the screen in device pixels.
Geometry OnScreen(xcb_window_t id, int x, int y)
{
    x *= Scale();
    y *= Scale();
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(Connection(),
                                        xcb_translate_coordinates(Connection(), id, Root(), std::int16_t(x),
                                                                  std::int16_t(y)),
                                        nullptr),
        &std::free);
    return at ? Geometry{at->dst_x, at->dst_y, 0, 0} : Geometry{0, 0, 0, 0};
}

void PointAtScreen(int x, int y)
{
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), std::int16_t(x), std::int16_t(y),
                        0);
    RoundTrip();
}

// The pointer onto a point of a window, as a player's mouse would go.
void PointAt(xcb_window_t id, int x, int y)
{
    Geometry at = OnScreen(id, x, y);
    PointAtScreen(at.left, at.top);
}

void Button(bool down)
{
    xcb_test_fake_input(Connection(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, Root(), 0, 0,
                        0);
    RoundTrip();
}

// Waits for the server to show what the program asked; the program's own
// requests may still be on their way.
void Settle()
{
    for (int n = 0; n < 10; ++n) {
        QThread::msleep(10);
        DoEvents();
    }
    RoundTrip();
}

// The open box as the server has it: whose transient, and whether it
// stands over the stage.
struct BoxLook {
    xcb_window_t transientFor = 0;
    bool over = false;
};

bool LookAtBox(BoxLook& look)
{
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->windowHandle() || !Mapped(xcb_window_t(box->windowHandle()->winId())))
        return false;
    RoundTrip();
    auto boxId = xcb_window_t(box->windowHandle()->winId());
    auto stageId = xcb_window_t(QtStage::Current()->winId());
    Reply<xcb_get_property_reply_t> transient(
        xcb_get_property_reply(
            Connection(), xcb_get_property(Connection(), 0, boxId, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    if (transient && xcb_get_property_value_length(transient.get()) == 4)
        look.transientFor = *static_cast<xcb_window_t*>(xcb_get_property_value(transient.get()));
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), Root()), nullptr),
                                       &std::free);
    int boxAt = -1, stageAt = -1;
    for (int n = 0; tree && n < xcb_query_tree_children_length(tree.get()); ++n) {
        xcb_window_t child = xcb_query_tree_children(tree.get())[n];
        if (child == boxId)
            boxAt = n;
        if (child == stageId)
            stageAt = n;
    }
    look.over = boxAt > stageAt && stageAt >= 0;
    return true;
}

QtStage& OpenStage()
{
    QtStage::Open();
    EXPECT_TRUE(Until([] { return QtStage::Current()->Ready(); }, 20000)) << "the stage never showed";
    return *QtStage::Current();
}

void ShowOnStage(ProbeForm& probe)
{
    probe.Show();
    ASSERT_TRUE(Until([&] { return probe.FrameId() && Mapped(probe.Id()) && Mapped(probe.FrameId()); }, 20000))
        << "the probe never showed on the stage";
    Settle();
}

// Windows shown on the desktop before the stage opens move onto it, each in
// a frame that stands where the game placed it, the window over the frame's
// client area; the stage's size is then the game's screen. The frame is the
// one the game draws: a caption bar with its icon and boxes, a face round it.
// A box that was open stays over the stage.
TEST(X11StageTest, WindowsMoveOntoTheStageInFramesOfTheirOwn)
{
    ProbeForm cab(BorderStyle::FixedSingle, 120, 150), tool(BorderStyle::FixedToolWindow, 300, 160),
        bare(BorderStyle::None, 450, 170);
    for (ProbeForm* probe : {&cab, &tool, &bare}) {
        probe->Show();
        ASSERT_TRUE(Until([&] { return Mapped(probe->Id()); }, 20000));
    }
    // A box open as the stage opens comes over it, its transient.
    BoxLook box;
    CurrentBackend().ShowMessageBox({"probe", "probe", true, false}, [&] {
        QtStage::Open();
        if (QtStage::Current()->Ready() && cab.FrameId() && LookAtBox(box))
            CurrentBackend().DismissMessageBox();
    });
    ASSERT_NE(QtStage::Current(), nullptr);
    QtStage& stage = *QtStage::Current();
    EXPECT_EQ(box.transientFor, xcb_window_t(stage.winId()));
    EXPECT_TRUE(box.over) << "the box stands under the stage";
    struct Case {
        ProbeForm& probe;
        int left, top, frameLeft, frameTop;
    } cases[] = {{cab, 120, 150, 3, 23}, {tool, 300, 160, 3, 19}, {bare, 450, 170, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(Until([&] { return c.probe.FrameId() && Mapped(c.probe.Id()); }));
        Settle();
        EXPECT_EQ(ParentOf(c.probe.FrameId()), xcb_window_t(stage.winId()));
        Geometry frame = GeometryOf(c.probe.FrameId()), client = GeometryOf(c.probe.Id());
        EXPECT_EQ(frame.left, c.left);
        EXPECT_EQ(frame.top, c.top);
        EXPECT_EQ(client.left, c.frameLeft);
        EXPECT_EQ(client.top, c.frameTop);
        EXPECT_EQ(frame.width, 80 + 2 * c.frameLeft);
        EXPECT_EQ(frame.height, 60 + c.frameTop + c.frameLeft);
    }
    EXPECT_EQ(int(ScreenWidth()), stage.width() * twipsPerPixel);
    EXPECT_EQ(int(ScreenHeight()), stage.height() * twipsPerPixel);

    xcb_window_t frame = cab.FrameId();
    EXPECT_EQ(PixelAt(frame, 1, 40), 0xd4d0c8u) << "the face round the window";
    EXPECT_EQ(PixelAt(frame, 40, 1), 0xd4d0c8u);
    std::uint32_t captionLeft = PixelAt(frame, 4, 22), captionRight = PixelAt(frame, 60, 22);
    EXPECT_LT(captionLeft & 0xff, captionRight & 0xff) << "the caption bar shades from dark to light blue";
    EXPECT_EQ(PixelAt(frame, 69, 6), 0xffffffu) << "the close box's lit edge";
    EXPECT_EQ(PixelAt(frame, 50, 6), 0xffffffu) << "the minimise box's lit edge";
    EXPECT_NE(PixelAt(tool.FrameId(), 50, 6), 0xffffffu) << "a tool window has no minimise box";
}

// A press on a window reaches its form and brings its frame to the front.
TEST(X11StageTest, PressesReachTheFormAndRaiseItsFrame)
{
    OpenStage();
    ProbeForm under(BorderStyle::FixedSingle, 200, 200), over(BorderStyle::FixedSingle, 230, 210);
    ShowOnStage(under);
    ShowOnStage(over);
    PointAt(under.Id(), 5, 5);
    Button(true);
    Button(false);
    ASSERT_TRUE(Until([&] { return under.events.size() >= 2; }));
    Settle();
    EXPECT_EQ(under.events, (std::vector<std::string>{"MouseDown 1", "MouseUp 1"}));
    EXPECT_EQ(over.events, std::vector<std::string>{});
    // Where the two overlap, the pressed one is now on top.
    PointAt(over.Id(), 10, 10);
    Button(true);
    Button(false);
    ASSERT_TRUE(Until([&] { return under.events.size() >= 4; }));
    Settle();
    EXPECT_EQ(over.events, std::vector<std::string>{});
}

// A drag by the caption moves the frame by as much as the pointer, and the
// form hears where it now stands; dragged off the stage, it stops where its
// caption bar's height and left 40 px stay on it.
TEST(X11StageTest, CaptionDragsTheWindowWithinReach)
{
    QtStage& stage = OpenStage();
    struct Case {
        const char* name;
        int dx, dy, left, top;
    } cases[] = {
        {"a little", -60, 40, 340, 240},
        {"off the top left", -2000, -2000, -3, 0},
        {"off the bottom right", 4000, 4000, stage.width() - 3 - 40, stage.height() - 3 - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm probe(BorderStyle::FixedSingle, 400, 200);
        ShowOnStage(probe);
        Geometry start = OnScreen(probe.FrameId(), 30, 12);
        PointAtScreen(start.left, start.top);
        Button(true);
        PointAtScreen(start.left + c.dx * Scale() / 2, start.top + c.dy * Scale() / 2);
        Settle();
        PointAtScreen(start.left + c.dx * Scale(), start.top + c.dy * Scale());
        Settle();
        Button(false);
        EXPECT_TRUE(Until([&] { return probe.PixelLeft() == c.left && probe.PixelTop() == c.top; }))
            << "the form has it at " << probe.PixelLeft() << "," << probe.PixelTop();
        Settle();
        Geometry frame = GeometryOf(probe.FrameId());
        EXPECT_EQ(frame.left, c.left);
        EXPECT_EQ(frame.top, c.top);
        EXPECT_EQ(probe.events, std::vector<std::string>{}) << "a drag presses nothing in the window";
    }
}

// The game placing a window out of reach has it come within reach, and the
// form hears where it stands; one placed within reach stands where placed.
TEST(X11StageTest, GamePlacesWindowsWithinReach)
{
    QtStage& stage = OpenStage();
    ProbeForm probe(BorderStyle::FixedToolWindow, 100, 100);
    ShowOnStage(probe);
    probe.Move(float(-500 * twipsPerPixel), float(5000 * twipsPerPixel));
    EXPECT_TRUE(Until([&] { return probe.PixelLeft() == -3; }));
    EXPECT_EQ(probe.PixelTop(), stage.height() - 3 - 16);
    probe.Move(float(50 * twipsPerPixel), float(60 * twipsPerPixel));
    Settle();
    EXPECT_EQ(probe.PixelLeft(), 50);
    EXPECT_EQ(GeometryOf(probe.FrameId()).left, 50);
    EXPECT_EQ(GeometryOf(probe.FrameId()).top, 60);
}

// Placed in the middle of the screen, as the cab window is.
class CentredProbe final : public ProbeForm {
public:
    CentredProbe() : ProbeForm(BorderStyle::FixedSingle, 0, 0) {}

protected:
    void Load() override { Move((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2); }
};

// A desktop that gives the stage its size only after the stage took the
// windows, as a busy machine's does: a window the game placed is placed again
// by the size the stage ends up with, one the player moved stays.
TEST(X11StageTest, WindowsFollowTheStagesLateSize)
{
    QtStage& stage = OpenStage();
    QSize first = stage.size();
    CentredProbe centred;
    ProbeForm dragged(BorderStyle::FixedSingle, 100, 100);
    ShowOnStage(centred);
    ShowOnStage(dragged);
    Geometry start = OnScreen(dragged.FrameId(), 30, 12);
    PointAtScreen(start.left, start.top);
    Button(true);
    PointAtScreen(start.left + 20 * Scale(), start.top + 10 * Scale());
    Settle();
    Button(false);
    ASSERT_TRUE(Until([&] { return dragged.PixelLeft() == 120; })) << "the drag did not move the probe";

    stage.resize(first - QSize(12, 38));
    ASSERT_TRUE(Until([&] { return stage.size() == first - QSize(12, 38); })) << "the stage kept its size";
    auto middle = [](int screen, float size) { return (screen * twipsPerPixel - int(size)) / 2 / twipsPerPixel; };
    EXPECT_TRUE(Until([&] {
        return centred.PixelLeft() == middle(stage.width(), centred.Width()) &&
               centred.PixelTop() == middle(stage.height(), centred.Height());
    })) << "the form has it at " << centred.PixelLeft() << "," << centred.PixelTop() << " on a stage "
        << stage.width() << "x" << stage.height();
    Settle();
    EXPECT_EQ(GeometryOf(centred.FrameId()).left, centred.PixelLeft());
    EXPECT_EQ(GeometryOf(centred.FrameId()).top, centred.PixelTop());
    EXPECT_EQ(dragged.PixelLeft(), 120);
    EXPECT_EQ(dragged.PixelTop(), 110);
    stage.resize(first);
    EXPECT_TRUE(Until([&] { return stage.size() == first; }));
}

// The close box asks the form, on its release over the box; a press that
// leaves the box before its release asks nothing.
TEST(X11StageTest, CloseBoxAsksTheFormOnItsRelease)
{
    OpenStage();
    for (BorderStyle border : {BorderStyle::FixedSingle, BorderStyle::FixedToolWindow}) {
        SCOPED_TRACE(int(border));
        ProbeForm probe(border, 300, 300);
        ShowOnStage(probe);
        int closeX = border == BorderStyle::FixedSingle ? 75 : 78;
        PointAt(probe.FrameId(), closeX, 9);
        Button(true);
        PointAt(probe.FrameId(), 20, 40);
        Button(false);
        Settle();
        EXPECT_EQ(probe.events, std::vector<std::string>{});
        PointAt(probe.FrameId(), closeX, 9);
        Button(true);
        Button(false);
        EXPECT_TRUE(Until([&] { return !probe.events.empty(); }));
        EXPECT_EQ(probe.events, std::vector<std::string>{"QueryUnload 0"});
        EXPECT_FALSE(probe.Loaded());
    }
}

// The minimise box hides the window to a bar at the foot of the stage, one
// bar for each window, side by side; a click on a bar brings its window
// back where it stood, and only that one.
TEST(X11StageTest, MinimisedWindowComesBackFromItsBar)
{
    QtStage& stage = OpenStage();
    ProbeForm first(BorderStyle::FixedSingle, 250, 120), second(BorderStyle::FixedSingle, 400, 140);
    ShowOnStage(first);
    ShowOnStage(second);
    xcb_window_t firstFrame = first.FrameId(), secondFrame = second.FrameId();
    for (xcb_window_t frame : {firstFrame, secondFrame}) {
        PointAt(frame, 58, 9);
        Button(true);
        Button(false);
        ASSERT_TRUE(Until([&] { return !Mapped(frame); }));
    }
    EXPECT_TRUE(first.Visible() && second.Visible()) << "minimised, not hidden";
    // The bars: the other windows on the stage, the first minimised rightmost.
    Settle();
    std::vector<xcb_window_t> bars;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), xcb_window_t(stage.winId())), nullptr),
        &std::free);
    ASSERT_TRUE(tree);
    xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int n = 0; n < xcb_query_tree_children_length(tree.get()); ++n)
        if (Mapped(children[n]))
            bars.push_back(children[n]);
    ASSERT_EQ(bars.size(), 2u) << "a bar for each minimised window";
    std::sort(bars.begin(), bars.end(),
              [](xcb_window_t a, xcb_window_t b) { return GeometryOf(a).left < GeometryOf(b).left; });
    for (xcb_window_t bar : bars)
        EXPECT_GT(GeometryOf(bar).top, stage.height() / 2) << "the bars stand at the foot";
    EXPECT_GE(GeometryOf(bars[0]).left + GeometryOf(bars[0]).width, 0);
    EXPECT_LE(GeometryOf(bars[0]).left + GeometryOf(bars[0]).width, GeometryOf(bars[1]).left)
        << "the bars side by side";
    PointAt(bars[0], 10, 10);
    Button(true);
    Button(false);
    EXPECT_TRUE(Until([&] { return Mapped(secondFrame) && Mapped(second.Id()) && !Mapped(bars[0]); }));
    Settle();
    EXPECT_FALSE(Mapped(firstFrame)) << "the other stays minimised";
    EXPECT_TRUE(Mapped(bars[1]));
    EXPECT_EQ(GeometryOf(secondFrame).left, 400);
    PointAt(bars[1], 10, 10);
    Button(true);
    Button(false);
    EXPECT_TRUE(Until([&] { return Mapped(firstFrame) && Mapped(first.Id()) && !Mapped(bars[1]); }));
    EXPECT_EQ(GeometryOf(firstFrame).left, 250);
    EXPECT_EQ(first.events, std::vector<std::string>{});
    EXPECT_EQ(second.events, std::vector<std::string>{});
}

// A box shown once the stage is open stands over it, its transient.
TEST(X11StageTest, BoxesStandOverTheStage)
{
    QtStage& stage = OpenStage();
    BoxLook box;
    CurrentBackend().ShowMessageBox({"probe", "probe", true, true}, [&] {
        if (LookAtBox(box))
            CurrentBackend().DismissMessageBox();
    });
    EXPECT_EQ(box.transientFor, xcb_window_t(stage.winId()));
    EXPECT_TRUE(box.over) << "the box stands under the stage";
}

// The desktop's close of the stage is its close of the game: the window in
// the taskbar hears it, as from its own close box, and the others nothing.
TEST(X11StageTest, DesktopsCloseOfTheStageGoesToTheTaskbarsWindow)
{
    QtStage& stage = OpenStage();
    ProbeForm cab(BorderStyle::FixedSingle, 100, 100), tool(BorderStyle::FixedToolWindow, 300, 100);
    ShowOnStage(cab);
    ShowOnStage(tool);
    auto atom = [](const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(Connection(),
                                  xcb_intern_atom(Connection(), 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(stage.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    RoundTrip();
    EXPECT_TRUE(Until([&] { return !cab.events.empty(); }));
    Settle();
    EXPECT_EQ(cab.events, std::vector<std::string>{"QueryUnload 0"});
    EXPECT_EQ(tool.events, std::vector<std::string>{});
    EXPECT_TRUE(Mapped(xcb_window_t(stage.winId()))) << "the stage stays while the game has windows";
}

}  // namespace
