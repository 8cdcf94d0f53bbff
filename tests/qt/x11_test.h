#pragma once

// What the X11 test programs share: Qt's own connection to the server, a
// round trip, whether a window is on the screen, and the game's event
// processing until something has come.

#include "toolkit/toolkit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace X11Test {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// A reply asked after the requests before it: the server has carried them out.
inline void RoundTrip()
{
    std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

inline bool Mapped(xcb_window_t id)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), id), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The game's event processing until done: what the server hands on comes
// in milliseconds, so 5 s is long even on a loaded machine, and a case that
// fails does not keep the run waiting. A window's first show may take longer.
inline bool Until(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QThread::msleep(5);
        Toolkit::DoEvents();
    }
    return true;
}

}  // namespace X11Test
