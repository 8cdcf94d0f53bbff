#include "toolkit/qt/x11.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Toolkit::X11 {

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    static std::map<std::string, xcb_atom_t> atoms;
    auto found = atoms.find(name);
    if (found != atoms.end())
        return found->second;
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    atoms[name] = atom;
    return atom;
}

std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type)
{
    auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32 && reply->type == type) {
        auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool WindowManagerOffersFrameExtents(xcb_connection_t* connection)
{
    xcb_window_t root = RootWindow(connection);
    xcb_atom_t checkAtom = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    auto check = Property(connection, root, checkAtom, XCB_ATOM_WINDOW);
    if (check.size() != 1)
        return false;
    // A running manager names its check window on that window too. One that
    // was killed leaves the root's property behind, naming a window that is
    // gone, or whose number a later client's window has taken.
    if (Property(connection, check[0], checkAtom, XCB_ATOM_WINDOW) != check)
        return false;
    auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(connection, "_NET_REQUEST_FRAME_EXTENTS")) !=
           supported.end();
}

}  // namespace

bool Active()
{
    return Connection() != nullptr;
}

bool DisplayReachable()
{
    int screen = 0;
    xcb_connection_t* probe = xcb_connect(nullptr, &screen);
    // libxcb connects whatever the screen number; Qt gives up on a screen
    // the server does not have.
    bool reachable = xcb_connection_has_error(probe) == 0 && screen >= 0 &&
                     screen < xcb_setup_roots_length(xcb_get_setup(probe));
    xcb_disconnect(probe);
    return reachable;
}

// The window manager adds its frame only once the window maps, but the
// placement rules need the outer size before that. We ask the manager for the
// frame it will give this window and wait a bounded time for the answer.
Margins RequestFrameExtents(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !WindowManagerOffersFrameExtents(connection))
        return {};
    auto window = xcb_window_t(id);
    xcb_atom_t extentsAtom = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    do {
        auto extents = Property(connection, window, extentsAtom, XCB_ATOM_CARDINAL);
        if (extents.size() == 4)
            return {int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

// Qt 6.4 never sets these itself; Qt merges its own states into what it
// finds there.
void KeepOutOfTaskbar(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    xcb_atom_t states[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                           Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), Atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}

}  // namespace Toolkit::X11
