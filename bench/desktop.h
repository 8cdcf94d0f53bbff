#pragma once

// The X desktop as the benchmark watches it: every top-level window from its
// creation to its destruction, and every rectangle painted in one, stamped
// with the moment its event reaches this program.

#include "bench/processes.h"

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Bench {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One X window from its creation to its destruction; an id that X hands out
// again later starts a new record.
struct Window {
    xcb_window_t id = 0;
    std::string title;
    double created = 0;
    double destroyed = -1;
    bool mapped = false;
};

enum class Kind { Map, Unmap, Destroy, Paint };

struct Moment {
    double at;
    Kind kind;
    int window;
    Rect area;    // painted, for Paint
    double cpu;   // the watched program's CPU seconds, for Unmap and Destroy
    MachineTimes machine;  // for Unmap and Destroy
};

class Desktop {
public:
    Desktop();

    // Takes in every X event until `done` holds or the deadline passes.
    bool WaitUntil(double deadline, const std::function<bool()>& done = [] { return false; });

    // The first window titled `title` created at or after `since` that has
    // painted; its index, or -1.
    int Painted(const std::string& title, double since) const;

    // As Painted, waiting up to `seconds` for it; fails without it.
    int WaitPainted(const std::string& title, double since, double seconds, const char* what);

    // The first moment of that kind for that window at or after `since`.
    const Moment* First(Kind kind, int window, double since) const;

    // The window's first unmap or destruction at or after `since`.
    const Moment* Gone(int window, double since) const;

    Rect Geometry(int window);

    std::vector<Window> windows;
    std::vector<Moment> moments;
    pid_t watched = 0;

private:
    xcb_atom_t Atom(const char* name);
    std::string Title(xcb_window_t window);
    void Record(Kind kind, int window, Rect area = {});
    int Find(xcb_window_t id) const;
    void Handle(xcb_generic_event_t* event);

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int damageEvent = -1;
    xcb_atom_t netWmName = 0, utf8String = 0;
    std::map<xcb_window_t, int> current;
};

}  // namespace Bench
