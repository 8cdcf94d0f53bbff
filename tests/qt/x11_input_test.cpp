// What the X server hands the game's windows: the player's presses and
// releases, put in through XTEST as a real mouse would, and the window
// manager's close (WM_DELETE_WINDOW), each reaching the form it is meant for
// and nothing else; on Qt's xcb platform.

#include "toolkit/qt/qt_window.h"
#include "tests/qt/x11_test.h"
#include "toolkit/toolkit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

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

class ProbeForm : public Form {
public:
    ProbeForm(BorderStyle border, int pixelLeft) : Form(border, true), at(pixelLeft) {}
    // Off the window list before it goes, however its case ended.
    ~ProbeForm() override
    {
        if (Loaded())
            Unload(*this);
    }

    std::vector<std::string> events;

    xcb_window_t Id() const
    {
        auto* window = dynamic_cast<QtWindow*>(Window());
        return window ? xcb_window_t(window->winId()) : 0;
    }

protected:
    void Design() override
    {
        SetCaption("probe");
        SetClientSize(float(80 * twipsPerPixel), float(60 * twipsPerPixel));
        Move(float(at * twipsPerPixel), float(200 * twipsPerPixel));
    }
    void QueryUnload(int mode) override { events.push_back("QueryUnload " + std::to_string(mode)); }
    void MouseDown(int button) override { events.push_back("MouseDown " + std::to_string(button)); }
    void MouseUp(int button) override { events.push_back("MouseUp " + std::to_string(button)); }

private:
    int at;
};

void ShowAndWait(ProbeForm& probe)
{
    probe.Show();
    ASSERT_TRUE(Until([&] {
        auto* window = dynamic_cast<QtWindow*>(probe.Window());
        return window && window->isExposed() && Mapped(probe.Id());
    }, 20000)) << "the probe never showed";
}

// The pointer onto the middle of the window, where a player's mouse would be.
void PointAt(xcb_window_t id)
{
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(Connection(), xcb_translate_coordinates(Connection(), id, Root(), 40, 30),
                                        nullptr),
        &std::free);
    ASSERT_TRUE(at);
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), at->dst_x, at->dst_y, 0);
    RoundTrip();
}

// What the mouse does, in X's buttons (1 left, 2 middle, 3 right): a
// positive number presses, a negative one releases, 0 moves the pointer off
// every window.
void Mouse(const std::vector<int>& steps)
{
    for (int step : steps) {
        if (step == 0)
            xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), 2, 2, 0);
        else
            xcb_test_fake_input(Connection(), step > 0 ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                std::uint8_t(std::abs(step)), XCB_CURRENT_TIME, Root(), 0, 0, 0);
    }
    RoundTrip();
}

void AskToClose(xcb_window_t id)
{
    auto atom = [](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, std::uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    RoundTrip();
}

// Each button's press and release reach the form as that button's, in the
// order the player made them: a double click is two presses, and a release
// off the window still comes back to it.
TEST(X11InputTest, PressesAndReleasesReachTheForm)
{
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::vector<std::string> events;
    } cases[] = {
        {"left", {1, -1}, {"MouseDown 1", "MouseUp 1"}},
        {"right", {3, -3}, {"MouseDown 2", "MouseUp 2"}},
        {"middle", {2, -2}, {"MouseDown 4", "MouseUp 4"}},
        {"two held", {1, 3, -1, -3}, {"MouseDown 1", "MouseDown 2", "MouseUp 1", "MouseUp 2"}},
        {"double click", {1, -1, 1, -1}, {"MouseDown 1", "MouseUp 1", "MouseDown 1", "MouseUp 1"}},
        {"released off the window", {1, 0, -1}, {"MouseDown 1", "MouseUp 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm probe(BorderStyle::FixedSingle, 300);
        ShowAndWait(probe);
        PointAt(probe.Id());
        Mouse(c.steps);
        EXPECT_TRUE(Until([&] { return probe.events.size() >= c.events.size(); }));
        // Anything more would have come with the last of them.
        DoEvents();
        EXPECT_EQ(probe.events, c.events);
    }
}

// A press where a hidden window stood reaches no form, and one on the window
// beside it reaches only that one.
TEST(X11InputTest, HiddenWindowHearsNoPress)
{
    ProbeForm hidden(BorderStyle::FixedSingle, 100), beside(BorderStyle::FixedSingle, 400);
    ShowAndWait(hidden);
    ShowAndWait(beside);
    xcb_window_t where = hidden.Id();
    hidden.Hide();
    ASSERT_TRUE(Until([&] { return !Mapped(where); }));
    // Its place on the root window, where the pointer goes.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), where), nullptr), &std::free);
    ASSERT_TRUE(geometry);
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), std::int16_t(geometry->x + 40),
                        std::int16_t(geometry->y + 30), 0);
    Mouse({1, -1});
    PointAt(beside.Id());
    Mouse({3, -3});
    EXPECT_TRUE(Until([&] { return beside.events.size() >= 2; }));
    DoEvents();
    EXPECT_EQ(hidden.events, std::vector<std::string>{});
    EXPECT_EQ(beside.events, (std::vector<std::string>{"MouseDown 2", "MouseUp 2"}));
}

// The window manager's close goes to the form, which unloads and leaves the
// screen; a window with no border has no close and stays, and still hears
// the press that comes after.
TEST(X11InputTest, WindowManagersCloseGoesToTheForm)
{
    for (BorderStyle border : {BorderStyle::FixedSingle, BorderStyle::FixedToolWindow, BorderStyle::None}) {
        SCOPED_TRACE(int(border));
        const bool stays = border == BorderStyle::None;
        const std::vector<std::string> events =
            stays ? std::vector<std::string>{"MouseDown 1", "MouseUp 1"} : std::vector<std::string>{"QueryUnload 0"};
        ProbeForm probe(border, 300);
        ShowAndWait(probe);
        xcb_window_t id = probe.Id();
        AskToClose(id);
        if (stays) {
            PointAt(id);
            Mouse({1, -1});
        }
        EXPECT_TRUE(Until([&] { return probe.events.size() >= events.size() && Mapped(id) == stays; }));
        DoEvents();
        EXPECT_EQ(probe.events, events);
        EXPECT_EQ(probe.Loaded(), stays);
        EXPECT_EQ(Mapped(id), stays) << "on the screen";
    }
}

}  // namespace
