// The Qt backend's X11 requests through Qt's xcb connection: titles, frame
// extents, taskbar and tool-window hints, the display's check, where a
// window really stands, and the windows' pixels sent with a put-image.

#include "toolkit/qt/x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Xlib's header would bring its macros (None, Bool, RootWindow) into this
// file for the one call.
extern "C" int XFlush(Display* display);

namespace Toolkit::X11 {

namespace {

// The context stays 0 until the first send creates it. Both fields are reset together, because a
// context's number means something only on the connection that made it.
struct Link {
    xcb_connection_t* connection = nullptr;
    xcb_gcontext_t context = 0;  // for all the game's windows, which share the root and the depth
};

// Asked of Qt once for its application: the fall sends pixels on every
// floor, and the asking goes through a cast and a lookup by name.
Link& Linked()
{
    static Link link;
    static bool asked = false;
    // Without an application nothing is marked as asked, so an early call does not fix the link at
    // null.
    if (!asked && qApp) {
        asked = true;
        // Null on a platform other than X; that answer is kept as well, since asked is already
        // set.
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        link.connection = x11 ? x11->connection() : nullptr;
        // The connection ends with the application, so the link is cleared and a later application
        // is asked afresh.
        QObject::connect(qApp, &QObject::destroyed, [] {
            link = Link();
            asked = false;
        });
    }
    return link;
}

xcb_connection_t* Connection()
{
    return Linked().connection;
}

// The first use of a name waits for the server's reply; later ones come from the map. The 0 passed
// to the request lets the server create names it does not know yet.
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

// Returns nothing where the property is missing, has another type or format, or the window is
// gone, so callers need only look at the values. Reads at most 1024 of them.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type)
{
    auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32 && reply->type == type) {
        auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 16 bytes make 4 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The window manager's check window, or none where no manager runs.
xcb_window_t WindowManagerCheck(xcb_connection_t* connection)
{
    xcb_window_t root = RootWindow(connection);
    xcb_atom_t checkAtom = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    auto check = Property(connection, root, checkAtom, XCB_ATOM_WINDOW);
    if (check.size() != 1)
        return XCB_WINDOW_NONE;
    // A running manager names its check window on that window too. One that
    // was killed leaves the root's property behind, naming a window that is
    // gone, or whose number a later client's window has taken.
    if (Property(connection, check[0], checkAtom, XCB_ATOM_WINDOW) != check)
        return XCB_WINDOW_NONE;
    return check[0];
}

std::string WindowManagerName(xcb_connection_t* connection)
{
    xcb_window_t check = WindowManagerCheck(connection);
    if (check == XCB_WINDOW_NONE)
        return {};
    xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    auto cookie = xcb_get_property(connection, 0, check, Atom(connection, "_NET_WM_NAME"), utf8, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string name;
    if (reply && reply->format == 8 && reply->type == utf8)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return name;
}

bool WindowManagerOffersFrameExtents(xcb_connection_t* connection)
{
    if (WindowManagerCheck(connection) == XCB_WINDOW_NONE)
        return false;
    xcb_window_t root = RootWindow(connection);
    auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(connection, "_NET_REQUEST_FRAME_EXTENTS")) !=
           supported.end();
}

// _NET_FRAME_EXTENTS is left, right, top, bottom.
Margins FrameOf(const std::vector<std::uint32_t>& extents)
{
    return {int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
}

// Tells each watched window when the window manager sets its frame extents
// or its states, and the program when a button goes down in any of its
// windows, one that a modal box blocks too, which Qt tells nobody of.
struct Watcher final : QAbstractNativeEventFilter {
    bool installed = false;
    xcb_atom_t extentsAtom = XCB_ATOM_NONE, stateAtom = XCB_ATOM_NONE;
    std::map<xcb_window_t, std::function<void()>> watched;
    std::function<void()> pressed;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS && pressed) {
            // The call may set another.
            auto call = pressed;
            call();
        }
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->atom != extentsAtom && notify->atom != stateAtom)
            return false;
        auto found = watched.find(notify->window);
        if (found == watched.end())
            return false;
        // The call may stop the watching, and the entry with it.
        auto changed = found->second;
        changed();
        return false;
    }
};

Watcher& Watching()
{
    static Watcher watcher;
    xcb_connection_t* connection = Connection();
    if (!watcher.installed && connection) {
        watcher.installed = true;
        watcher.extentsAtom = Atom(connection, "_NET_FRAME_EXTENTS");
        watcher.stateAtom = Atom(connection, "_NET_WM_STATE");
        qApp->installNativeEventFilter(&watcher);
        QObject::connect(qApp, &QObject::destroyed, [] {
            watcher.installed = false;
            watcher.watched.clear();
            watcher.pressed = nullptr;
        });
    }
    return watcher;
}

void WriteTitle(QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window->handle())
        return;
    // Qt's own may still wait in Xlib's queue, which xcb's requests pass.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->display())
        XFlush(x11->display());
    QByteArray title = window->title().toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_NAME,
                        Atom(connection, "UTF8_STRING"), 8, std::uint32_t(title.size()), title.constData());
    xcb_flush(connection);
}

// Qt writes a window's titles as it makes the window and on every change of
// title, and a widget's window again in the same call: the UTF-8 one goes
// over its WM_NAME once the call is done.
struct TitleKeeper final : QObject {
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::PlatformSurface || !object->isWindowType() ||
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() !=
                QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        auto* window = static_cast<QWindow*>(object);
        WriteLater(window);
        connect(window, &QWindow::windowTitleChanged, this, &TitleKeeper::TitleChanged, Qt::UniqueConnection);
        return false;
    }

    void TitleChanged() { WriteLater(static_cast<QWindow*>(sender())); }

    static void WriteLater(QWindow* window)
    {
        QTimer::singleShot(0, window, [window] { WriteTitle(window); });
    }
};

void SetMotifHints(xcb_connection_t* connection, xcb_window_t window, std::uint32_t functions,
                   std::uint32_t decorations)
{
    // Flags, functions, decorations, input mode, status.
    const std::uint32_t functionsAndDecorations = 1 | 2;
    const std::uint32_t motif[] = {functionsAndDecorations, functions, decorations, 0, 0};
    xcb_atom_t motifAtom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifAtom, motifAtom, 32, 5, motif);
}

void SetTypes(xcb_connection_t* connection, xcb_window_t window, const std::vector<const char*>& names)
{
    std::vector<xcb_atom_t> types;
    for (const char* name : names)
        types.push_back(Atom(connection, name));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, std::uint32_t(types.size()), types.data());
}

// Motif's functions and decorations.
constexpr std::uint32_t functionMove = 4, functionMinimise = 8, functionClose = 32;
constexpr std::uint32_t decorationBorder = 2, decorationTitle = 8, decorationMenu = 16, decorationMinimise = 32;

}  // namespace

bool Active()
{
    return Connection() != nullptr;
}

void KeepTitlesInUtf8()
{
    if (!Active())
        return;
    auto* keeper = new TitleKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

DisplayAnswer AskDisplay(std::chrono::milliseconds patience)
{
    // libxcb waits for the server's first answer for ever; the asking goes on
    // a thread of its own, left to its wait where the server keeps silent.
    struct Asking {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<DisplayAnswer> answer;
    };
    auto asking = std::make_shared<Asking>();
    std::thread([asking] {
        int screen = 0;
        xcb_connection_t* probe = xcb_connect(nullptr, &screen);
        // libxcb connects whatever the screen number; Qt gives up on a screen
        // the server does not have.
        bool reachable = xcb_connection_has_error(probe) == 0 && screen >= 0 &&
                         screen < xcb_setup_roots_length(xcb_get_setup(probe));
        xcb_disconnect(probe);
        std::lock_guard<std::mutex> lock(asking->mutex);
        asking->answer = reachable ? DisplayAnswer::Answers : DisplayAnswer::Unreachable;
        asking->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(asking->mutex);
    if (!asking->done.wait_for(lock, patience, [&] { return asking->answer.has_value(); }))
        return DisplayAnswer::Silent;
    return *asking->answer;
}

bool ConnectionBroken()
{
    xcb_connection_t* connection = Connection();
    return connection && xcb_connection_has_error(connection) != 0;
}

// The window manager adds its frame only once the window maps, but the
// placement rules need the outer size before that. We ask the manager for the
// frame it will give this window and wait a bounded time for the answer.
std::optional<Margins> RequestFrameExtents(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    // A manager that left one request unanswered (fluxbox lists the request
    // and never answers) tells each frame only as it maps the window.
    static bool unanswered = false;
    if (!connection || unanswered || !WindowManagerOffersFrameExtents(connection))
        return std::nullopt;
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
            return FrameOf(extents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    unanswered = true;
    return std::nullopt;
}

// Qt selects property changes on its windows itself; the filter hears of
// them as Qt's event loop meets them.
void Watch(std::uintptr_t id, std::function<void()> changed)
{
    if (Connection())
        Watching().watched[xcb_window_t(id)] = std::move(changed);
}

void StopWatching(std::uintptr_t id)
{
    Watching().watched.erase(xcb_window_t(id));
}

void OnPress(std::function<void()> pressed)
{
    if (Connection())
        Watching().pressed = std::move(pressed);
}

std::optional<Margins> FrameExtents(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    auto extents = Property(connection, xcb_window_t(id), Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    return FrameOf(extents);
}

// The frame is the window's outermost ancestor below the root, border and
// all; a window not reparented has none.
std::optional<Margins> FrameFromParent(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    xcb_window_t root = RootWindow(connection);
    xcb_window_t outer = xcb_window_t(id);
    for (xcb_window_t window = outer;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return std::nullopt;
        xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        outer = window = parent;
    }
    std::optional<Rect> client = WhereOnScreen(id);
    if (!client)
        return std::nullopt;
    if (outer == xcb_window_t(id))
        return Margins{};
    xcb_get_geometry_reply_t* frame = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr);
    if (!frame)
        return std::nullopt;
    int border = frame->border_width;
    Margins margins{client->left - frame->x, client->top - frame->y,
                    frame->x + frame->width + 2 * border - client->Right(),
                    frame->y + frame->height + 2 * border - client->Bottom()};
    std::free(frame);
    if (margins.left < 0 || margins.top < 0 || margins.right < 0 || margins.bottom < 0)
        return std::nullopt;
    return margins;
}

WindowStates StatesOf(std::uintptr_t id)
{
    WindowStates states;
    xcb_connection_t* connection = Connection();
    if (!connection)
        return states;
    for (xcb_atom_t state :
         Property(connection, xcb_window_t(id), Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        if (state == Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ") ||
            state == Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"))
            states.maximised = true;
        else if (state == Atom(connection, "_NET_WM_STATE_FULLSCREEN"))
            states.fullScreen = true;
        else if (state == Atom(connection, "_NET_WM_STATE_HIDDEN"))
            states.hidden = true;
        else if (state == Atom(connection, "_NET_WM_STATE_SHADED"))
            states.shaded = true;
    }
    return states;
}

// As a pager would ask it, with two states a message.
void UndoResizingStates(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const std::uint32_t remove = 0, fromApplication = 1;
    const std::pair<const char*, const char*> pairs[] = {
        {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"}, {"_NET_WM_STATE_FULLSCREEN", nullptr}};
    for (auto [first, second] : pairs) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = xcb_window_t(id);
        request.type = Atom(connection, "_NET_WM_STATE");
        request.data.data32[0] = remove;
        request.data.data32[1] = Atom(connection, first);
        request.data.data32[2] = second ? Atom(connection, second) : 0;
        request.data.data32[3] = fromApplication;
        xcb_send_event(connection, 0, RootWindow(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
    }
    xcb_flush(connection);
}

void ForgetStates(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    xcb_delete_property(connection, xcb_window_t(id), Atom(connection, "_NET_WM_STATE"));
    xcb_flush(connection);
}

// The window's gravity is static: the place is the client area's own.
void PutClient(std::uintptr_t id, const Rect& device)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const std::uint32_t values[] = {std::uint32_t(device.left), std::uint32_t(device.top), std::uint32_t(device.width),
                                    std::uint32_t(device.height)};
    xcb_configure_window(connection, xcb_window_t(id),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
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
    // Replacing drops whatever states the property held, so this has to come before Qt merges in
    // its own.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), Atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}

void MakeToolWindow(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    auto window = xcb_window_t(id);
    SetMotifHints(connection, window, functionMove | functionClose, decorationBorder | decorationTitle);
    // Openbox takes a utility window's minimise from its type alone, Motif
    // hints or none; a toolbar torn off the main window, which is what the
    // window is to it, it gives none. Awesome gives a title bar only to
    // normal windows and dialogs. Every other manager reads the utility.
    std::string manager = WindowManagerName(connection);
    if (manager == "Openbox")
        SetTypes(connection, window, {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"});
    else if (manager == "awesome")
        SetTypes(connection, window, {"_NET_WM_WINDOW_TYPE_DIALOG"});
    else
        SetTypes(connection, window, {"_NET_WM_WINDOW_TYPE_UTILITY"});
    xcb_flush(connection);
}

void MakeFixed(std::uintptr_t id, bool minimise)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    SetMotifHints(connection, xcb_window_t(id), functionMove | functionClose | (minimise ? functionMinimise : 0),
                  decorationBorder | decorationTitle | decorationMenu | (minimise ? decorationMinimise : 0));
    xcb_flush(connection);
}

// Openbox gives a dialog a minimise whatever its hints say, and a toolbar none.
void MakeBox(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    MakeFixed(id, false);
    if (WindowManagerName(connection) == "Openbox")
        SetTypes(connection, xcb_window_t(id), {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"});
    xcb_flush(connection);
}

// Awesome puts a title bar on every normal window and dialog, and a border
// on every window it manages: it is left to stand where it is put.
void MakeBorderless(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection || WindowManagerName(connection) != "awesome")
        return;
    const std::uint32_t unmanaged = 1;
    xcb_change_window_attributes(connection, xcb_window_t(id), XCB_CW_OVERRIDE_REDIRECT, &unmanaged);
    xcb_flush(connection);
}

void KeepOver(std::uintptr_t id, std::uintptr_t owner)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    auto window = xcb_window_t(owner);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &window);
    std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, xcb_window_t(id), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(connection);
}

std::optional<Rect> WhereOnScreen(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    auto window = xcb_window_t(id);
    auto placeCookie = xcb_translate_coordinates(connection, window, RootWindow(connection), 0, 0);
    auto sizeCookie = xcb_get_geometry(connection, window);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(connection, placeCookie, nullptr);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, sizeCookie, nullptr);
    std::optional<Rect> where;
    if (place && size)
        where = Rect{place->dst_x, place->dst_y, size->width, size->height};
    std::free(place);
    std::free(size);
    return where;
}

bool TakesPixelsAsHeld(std::uintptr_t id)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint16_t order = 1;
    // The 16-bit 1 has its 1 in the first byte only on a little-endian machine.
    bool littleEndian = *reinterpret_cast<const std::uint8_t*>(&order) == 1;
    if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    auto cookie = xcb_get_window_attributes(connection, xcb_window_t(id));
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection, cookie, nullptr);
    if (!attributes)
        return false;
    xcb_visualid_t visual = attributes->visual;
    std::free(attributes);
    int depth = 0;
    // A visual does not carry its depth; that comes from the list it is found in. A depth still 0
    // afterwards means it was not found, and the check below refuses it.
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem && !depth; xcb_screen_next(&screen))
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem && !depth;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& type = *visuals.data;
                if (type.visual_id != visual)
                    continue;
                if (type._class == XCB_VISUAL_CLASS_TRUE_COLOR && type.red_mask == 0xff0000 &&
                    type.green_mask == 0xff00 && type.blue_mask == 0xff)
                    depth = depths.data->depth;
                else
                    return false;
                break;
            }
    // SendPixels names depth 24 in its requests, and the server rejects an image whose depth
    // differs from the window's.
    if (depth != 24)
        return false;
    // Depth 24 may also travel packed in 3 bytes a pixel; only 4 bytes a pixel matches the image
    // in memory.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    return false;
}

// In strips that each fit one request.
void SendPixels(std::uintptr_t id, const std::uint32_t* pixels, std::size_t stride, const std::vector<Rect>& rects)
{
    Link& link = Linked();
    xcb_connection_t* connection = link.connection;
    if (!connection)
        return;
    auto window = xcb_window_t(id);
    if (!link.context) {
        link.context = xcb_generate_id(connection);
        xcb_create_gc(connection, link.context, window, 0, nullptr);
    }
    xcb_gcontext_t context = link.context;
    // The request's header and fields take 24 bytes of it.
    std::size_t most = std::size_t(xcb_get_maximum_request_length(connection)) * 4 - 24;
    static std::vector<std::uint32_t> strip;
    for (const Rect& rect : rects) {
        if (rect.Empty())
            continue;
        std::size_t rowBytes = std::size_t(rect.width) * 4;
        // With those 262116 bytes, a rectangle 400 wide has rows of 1600 bytes and fits 163 to a
        // strip, so 400 rows go as 163, 163 and 74. At least 1 keeps the loop advancing.
        int rows = int(std::max<std::size_t>(1, std::min<std::size_t>(most / rowBytes, std::size_t(rect.height))));
        for (int top = rect.top; top < rect.Bottom(); top += rows) {
            int height = std::min(rows, rect.Bottom() - top);
            // Rows are packed without gaps, since the image's stride may exceed the rectangle's
            // width. With stride 800, left 5 and top 10, the row at index 2 starts at pixel 9605.
            strip.resize(std::size_t(rect.width) * std::size_t(height));
            for (int row = 0; row < height; ++row)
                std::memcpy(strip.data() + std::size_t(row) * std::size_t(rect.width),
                            pixels + std::size_t(top + row) * stride + std::size_t(rect.left), rowBytes);
            // The data is written or copied before the call returns, so the next strip may reuse
            // the storage.
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, context, std::uint16_t(rect.width),
                          std::uint16_t(height), std::int16_t(rect.left), std::int16_t(top), 0, 24,
                          std::uint32_t(strip.size() * 4), reinterpret_cast<const std::uint8_t*>(strip.data()));
        }
    }
    xcb_flush(connection);
}

}  // namespace Toolkit::X11
