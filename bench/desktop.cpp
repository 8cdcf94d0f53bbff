// The watched desktop: its X connection, the windows' coming and going and
// their DAMAGE rectangles recorded as they arrive, and the waits on them.

#include "bench/desktop.h"

#include "bench/processes.h"

#include <xcb/damage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace Bench {

// The substructure selection on the root reports only what happens from here on: a window created
// before this point gets no record, and Find answers -1 for it ever after.
Desktop::Desktop()
{
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot open the X display");
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the X server has no DAMAGE extension");
    // The server assigns each extension its own event base, so the number that Handle compares
    // with is known only at run time.
    damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    netWmName = Atom("_NET_WM_NAME");
    utf8String = Atom("UTF8_STRING");
    std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// Queued events are all handled before `done` is asked, so `done` judges everything that has
// arrived. It is asked before the clock is checked, so a condition met on the last pass counts
// even when the deadline has just gone by.
bool Desktop::WaitUntil(double deadline, const std::function<bool()>& done)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            Handle(event);
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            Fail("lost the X display");
        if (done())
            return true;
        double left = deadline - Now();
        if (left <= 0)
            return false;
        // Events wake the wait at once; the cap lets `done` watch processes too.
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        // Rounding up keeps a short remainder from becoming a zero timeout that would spin: 0.0004
        // s left waits 1 ms, while 0.5 s left is capped at 10 ms.
        poll(&fd, 1, int(std::ceil(std::min(left, 0.01) * 1000)));
    }
}

// Moments lie in order of arrival, so among several matching windows the one that painted first
// wins, not the one created first. The title compared is the window's latest, even if the paint
// came before it was set.
int Desktop::Painted(const std::string& title, double since) const
{
    for (const Moment& m : moments) {
        const Window& w = windows[std::size_t(m.window)];
        if (m.kind == Kind::Paint && w.title == title && w.created >= since)
            return m.window;
    }
    return -1;
}

int Desktop::WaitPainted(const std::string& title, double since, double seconds, const char* what)
{
    int found = -1;
    WaitUntil(Now() + seconds, [&] { return (found = Painted(title, since)) >= 0; });
    if (found < 0)
        Fail(std::string("no ") + what + " on the screen");
    return found;
}

// The pointer leads into `moments`, which may move when Record appends. Read or copy it before the
// next WaitUntil.
const Moment* Desktop::First(Kind kind, int window, double since) const
{
    for (const Moment& m : moments) {
        if (m.kind == kind && m.window == window && m.at >= since)
            return &m;
    }
    return nullptr;
}

// A window may be unmapped and then destroyed, or only one of the two may have been recorded. The
// earlier moment counts, and a tie goes to the unmap.
const Moment* Desktop::Gone(int window, double since) const
{
    const Moment* unmap = First(Kind::Unmap, window, since);
    const Moment* destroy = First(Kind::Destroy, window, since);
    if (!unmap || !destroy)
        return unmap ? unmap : destroy;
    return unmap->at <= destroy->at ? unmap : destroy;
}

// Only the size is asked for: x and y stay 0, and a window that no longer answers gives an empty
// Rect.
Rect Desktop::Geometry(int window)
{
    Rect rect;
    auto* reply = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, windows[std::size_t(window)].id), nullptr);
    if (reply)
        rect = Rect{0, 0, reply->width, reply->height};
    std::free(reply);
    return rect;
}

xcb_atom_t Desktop::Atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Desktop::Title(xcb_window_t window)
{
    // The UTF-8 name comes first and the older WM_NAME serves when it is missing or empty. The
    // length 256 counts four-byte units, so up to 1024 bytes are read.
    for (auto [property, type] : {std::pair{netWmName, utf8String}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                             xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
        std::string title;
        // A missing property comes back with format 0, and only format 8 holds plain bytes.
        if (reply && reply->format == 8)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        if (!title.empty())
            return title;
    }
    return {};
}

// The /proc figures are read while the event is handled, so that two such moments can be
// subtracted, as PlayTwoRounds does for the CPU time of the fall. Other kinds carry -1 and empty
// times, which keeps the frequent paints cheap.
void Desktop::Record(Kind kind, int window, Rect area)
{
    bool gone = kind == Kind::Unmap || kind == Kind::Destroy;
    double cpu = gone && watched ? CpuSeconds(watched) : -1;
    moments.push_back(Moment{Now(), kind, window, area, cpu, gone ? MachineTimesNow() : MachineTimes()});
}

// `current` holds only living windows, so an id used again leads to its newest record; -1 means
// the id is not tracked.
int Desktop::Find(xcb_window_t id) const
{
    auto found = current.find(id);
    return found == current.end() ? -1 : found->second;
}

void Desktop::Handle(xcb_generic_event_t* event)
{
    // The top bit marks an event sent by another client; without it both sorts share one type
    // number.
    int type = event->response_type & 0x7f;
    if (type == damageEvent) {
        auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        int window = Find(damage->drawable);
        if (window >= 0)
            Record(Kind::Paint, window,
                   Rect{damage->area.x, damage->area.y, damage->area.width, damage->area.height});
        return;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY: {
        auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
        // Only children of the root are top-level windows; one created inside another gets no
        // record.
        if (create->parent != root)
            return;
        Window window;
        window.id = create->window;
        window.created = Now();
        windows.push_back(window);
        // An index stays right when `windows` grows and moves its elements; a pointer would not.
        current[create->window] = int(windows.size() - 1);
        std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, create->window, XCB_CW_EVENT_MASK, &mask);
        // Raw rectangles: every drawing is reported, repeats included.
        xcb_damage_create(connection, xcb_generate_id(connection), create->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // Read after the property selection, so a title set earlier is found here and a later one
        // arrives as a property event.
        windows.back().title = Title(create->window);
        // It may have been mapped before the selection took effect.
        auto* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, create->window), nullptr);
        // Setting the flag here makes a map event still in the queue pass without a second Map
        // moment.
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
            windows.back().mapped = true;
            Record(Kind::Map, int(windows.size() - 1));
        }
        std::free(attributes);
        return;
    }
    case XCB_MAP_NOTIFY: {
        int window = Find(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
        // The root's selection and the window's own each deliver this event, and the flag lets
        // only the first be recorded.
        if (window >= 0 && !windows[std::size_t(window)].mapped) {
            windows[std::size_t(window)].mapped = true;
            Record(Kind::Map, window);
        }
        return;
    }
    case XCB_UNMAP_NOTIFY: {
        // The client's own unmap and its notice to the root both come here.
        int window = Find(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        if (window >= 0 && windows[std::size_t(window)].mapped) {
            windows[std::size_t(window)].mapped = false;
            Record(Kind::Unmap, window);
        }
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        xcb_window_t id = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
        int window = Find(id);
        if (window >= 0) {
            windows[std::size_t(window)].mapped = false;
            windows[std::size_t(window)].destroyed = Now();
            // Once the id is erased, the second copy of the destroy event finds nothing. The
            // record itself stays in `windows`, so indexes held in moments remain good.
            current.erase(id);
            Record(Kind::Destroy, window);
        }
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
        int window = Find(property->window);
        // Other properties change too, and asking for the title costs a round trip to the server.
        if (window >= 0 && (property->atom == netWmName || property->atom == XCB_ATOM_WM_NAME))
            windows[std::size_t(window)].title = Title(property->window);
        return;
    }
    default:
        return;
    }
}

}  // namespace Bench
