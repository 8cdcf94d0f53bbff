// Measures the real game beside three tiny Qt programs, in one run:
//   bench_driver GAME BARE_LOOP STORY_BOX EMPTY_WINDOW
// on a desktop of its own (scripts/with-desktop); or the Windows build under
// Wine beside two tiny Win32 programs, in a Wine prefix of its own
// (scripts/with-wine):
//   bench_driver --wine ZUMORA_EXE BARE_LOOP_EXE SAME_BOX_EXE
// The game is the shipped
// binary, watched only from outside: X events say when its windows come and
// go, DAMAGE reports every rectangle it paints, /proc gives its CPU time and
// peak memory, and xdotool plays the player's keys and mouse. Moments are the
// X events as they reach this program, which waits on the X connection and
// so adds no polling delay to them.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::string storyTitle = "ズモラ! ～トルバ ミルネ物語";
const std::string gameTitle = "ズモラ!";  // the cab window, the epilogue and END boxes
const std::string brakeTitle = "ブレーキ";
const std::string balloonTitle = "Form2";
const std::string emptyTitle = "empty window";

constexpr int fallSlices = 1165;
constexpr int crashSlices = 300;
constexpr int floorsFallen = 1000;
constexpr int startupRuns = 7;

using Clock = std::chrono::steady_clock;
const Clock::time_point epoch = Clock::now();

double Now()
{
    return std::chrono::duration<double>(Clock::now() - epoch).count();
}

std::vector<pid_t> children;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    for (pid_t child : children)
        kill(child, SIGKILL);
    std::exit(1);
}

pid_t Spawn(const std::vector<std::string>& args, int output = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Qt's start-up chatter would only clutter the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        Fail("cannot start " + args[0] + ": " + std::strerror(error));
    children.push_back(pid);
    return pid;
}

void Reap(pid_t pid)
{
    waitpid(pid, nullptr, 0);
    children.erase(std::remove(children.begin(), children.end(), pid), children.end());
}

// A program of the benchmark: a Linux one, or a Windows one that wine starts.
struct Program {
    std::string path;
    bool wine = false;
};

pid_t Start(const Program& program, std::vector<std::string> args = {}, int output = -1)
{
    args.insert(args.begin(), program.path);
    if (program.wine)
        args.insert(args.begin(), "wine");
    return Spawn(args, output);
}

pid_t ParentOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process that runs the program. wine runs a Windows program in the
// process started or in one below it: the one whose command line names the
// .exe.
pid_t Running(const Program& program, pid_t started)
{
    if (!program.wine)
        return started;
    std::string name = BaseName(program.path);
    for (double deadline = Now() + 20; Now() < deadline; usleep(10000)) {
        DIR* proc = opendir("/proc");
        while (dirent* entry = proc ? readdir(proc) : nullptr) {
            pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid <= 0)
                continue;
            std::ifstream file(std::string("/proc/") + entry->d_name + "/cmdline");
            std::string first;
            std::getline(file, first, '\0');
            pid_t above = pid;
            for (int level = 0; level < 4 && above > 1 && above != started; ++level)
                above = ParentOf(above);
            if (above == started && BaseName(first) == name) {
                closedir(proc);
                return pid;
            }
        }
        if (proc)
            closedir(proc);
    }
    Fail("no process runs " + name + " under wine");
}

// CPU time of all the process's threads, in seconds: the kernel scales the
// sampled user and system times to the exact run time, in clock ticks.
double CpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15)
            stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Peak resident size so far, in KiB.
long PeakKib(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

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
};

class Desktop {
public:
    Desktop()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            Fail("cannot open the X display");
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            Fail("the X server has no DAMAGE extension");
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

    // Takes in every X event until `done` holds or the deadline passes.
    bool WaitUntil(double deadline, const std::function<bool()>& done = [] { return false; })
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
            poll(&fd, 1, int(std::ceil(std::min(left, 0.01) * 1000)));
        }
    }

    // The first window titled `title` created at or after `since` that has
    // painted; its index, or -1.
    int Painted(const std::string& title, double since) const
    {
        for (const Moment& m : moments) {
            const Window& w = windows[std::size_t(m.window)];
            if (m.kind == Kind::Paint && w.title == title && w.created >= since)
                return m.window;
        }
        return -1;
    }

    int WaitPainted(const std::string& title, double since, double seconds, const char* what)
    {
        int found = -1;
        WaitUntil(Now() + seconds, [&] { return (found = Painted(title, since)) >= 0; });
        if (found < 0)
            Fail(std::string("no ") + what + " on the screen");
        return found;
    }

    // The first moment of that kind for that window at or after `since`.
    const Moment* First(Kind kind, int window, double since) const
    {
        for (const Moment& m : moments) {
            if (m.kind == kind && m.window == window && m.at >= since)
                return &m;
        }
        return nullptr;
    }

    const Moment* Gone(int window, double since) const
    {
        const Moment* unmap = First(Kind::Unmap, window, since);
        const Moment* destroy = First(Kind::Destroy, window, since);
        if (!unmap || !destroy)
            return unmap ? unmap : destroy;
        return unmap->at <= destroy->at ? unmap : destroy;
    }

    Rect Geometry(int window)
    {
        Rect rect;
        auto* reply = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, windows[std::size_t(window)].id), nullptr);
        if (reply)
            rect = Rect{0, 0, reply->width, reply->height};
        std::free(reply);
        return rect;
    }

    std::vector<Window> windows;
    std::vector<Moment> moments;
    pid_t watched = 0;

private:
    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::string Title(xcb_window_t window)
    {
        for (auto [property, type] : {std::pair{netWmName, utf8String}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                                 xcb_atom_t(XCB_ATOM_STRING)}}) {
            auto* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
            std::string title;
            if (reply && reply->format == 8)
                title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             std::size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
            if (!title.empty())
                return title;
        }
        return {};
    }

    void Record(Kind kind, int window, Rect area = {})
    {
        double cpu = (kind == Kind::Unmap || kind == Kind::Destroy) && watched ? CpuSeconds(watched) : -1;
        moments.push_back(Moment{Now(), kind, window, area, cpu});
    }

    int Find(xcb_window_t id) const
    {
        auto found = current.find(id);
        return found == current.end() ? -1 : found->second;
    }

    void Handle(xcb_generic_event_t* event)
    {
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
            if (create->parent != root)
                return;
            Window window;
            window.id = create->window;
            window.created = Now();
            windows.push_back(window);
            current[create->window] = int(windows.size() - 1);
            std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, create->window, XCB_CW_EVENT_MASK, &mask);
            // Raw rectangles: every drawing is reported, repeats included.
            xcb_damage_create(connection, xcb_generate_id(connection), create->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            windows.back().title = Title(create->window);
            // It may have been mapped before the selection took effect.
            auto* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, create->window), nullptr);
            if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
                windows.back().mapped = true;
                Record(Kind::Map, int(windows.size() - 1));
            }
            std::free(attributes);
            return;
        }
        case XCB_MAP_NOTIFY: {
            int window = Find(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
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
                current.erase(id);
                Record(Kind::Destroy, window);
            }
            return;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            int window = Find(property->window);
            if (window >= 0 && (property->atom == netWmName || property->atom == XCB_ATOM_WM_NAME))
                windows[std::size_t(window)].title = Title(property->window);
            return;
        }
        default:
            return;
        }
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int damageEvent = -1;
    xcb_atom_t netWmName = 0, utf8String = 0;
    std::map<xcb_window_t, int> current;
};

// X events go on being taken in while xdotool runs, so none is stamped late.
void Xdotool(Desktop& desktop, std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    pid_t pid = Spawn(args);
    if (!desktop.WaitUntil(Now() + 10, [&] { return waitpid(pid, nullptr, WNOHANG) == pid; }))
        Fail("xdotool hangs");
    children.erase(std::remove(children.begin(), children.end(), pid), children.end());
}

// A box can be on the screen a moment before it takes keys, and a key sent
// then is lost; so the key goes again until the box is gone, but never so
// soon that it could answer the next box. The key goes through XTEST to the
// focused window: xdotool's --window would send the release elsewhere once
// the box has gone, and the held key would repeat into the next box.
// Returns the moment the box went.
double Answer(Desktop& desktop, int box, const char* key)
{
    double since = Now();
    std::string id = std::to_string(desktop.windows[std::size_t(box)].id);
    for (int tries = 0; tries < 5; ++tries) {
        Xdotool(desktop, {"windowactivate", id});
        desktop.WaitUntil(Now() + 0.1);
        Xdotool(desktop, {"key", key});
        if (desktop.WaitUntil(Now() + 1.5, [&] { return !desktop.windows[std::size_t(box)].mapped; }))
            return desktop.Gone(box, since)->at;
    }
    Fail("a message box takes no key");
}

struct Burst {
    double at;
    long area;
};

// Paints that follow each other within `gap` seconds are one repaint.
std::vector<Burst> Bursts(const Desktop& desktop, int window, double from, double to, double gap)
{
    std::vector<Burst> bursts;
    double last = -1;
    for (const Moment& m : desktop.moments) {
        if (m.kind != Kind::Paint || m.window != window || m.at < from || m.at > to)
            continue;
        if (bursts.empty() || m.at - last > gap)
            bursts.push_back(Burst{m.at, 0});
        bursts.back().area += long(m.area.w) * m.area.h;
        last = m.at;
    }
    return bursts;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Launch {
    double seconds;
    long peakKib;
};

// From the launch to the first paint of the window titled `title`; the peak
// memory is read once the program has stood still for a moment.
Launch TimeLaunch(Desktop& desktop, const Program& program, const std::string& title, bool readMemory)
{
    double launched = Now();
    pid_t pid = Start(program);
    int window = desktop.WaitPainted(title, launched, 20, title.c_str());
    double shown = desktop.First(Kind::Paint, window, launched)->at;
    pid_t running = Running(program, pid);
    long peak = -1;
    if (readMemory) {
        desktop.WaitUntil(Now() + 0.5);
        peak = PeakKib(running);
    }
    kill(running, SIGKILL);
    kill(pid, SIGKILL);
    Reap(pid);
    return Launch{shown - launched, peak};
}

struct Fall {
    Moment start;  // the balloon goes as the brake window comes: the first floor is set
    Moment end;    // the brake window is unloaded
    int brake;
};

Fall WaitFall(Desktop& desktop, double since)
{
    int brake = -1;
    desktop.WaitUntil(Now() + 30, [&] {
        for (std::size_t i = 0; i < desktop.windows.size(); ++i) {
            const Window& w = desktop.windows[i];
            if (w.title == brakeTitle && w.created >= since && desktop.First(Kind::Map, int(i), since))
                brake = int(i);
        }
        return brake >= 0;
    });
    if (brake < 0)
        Fail("no brake window after the opening");
    double shown = desktop.First(Kind::Map, brake, since)->at;
    const Moment* start = nullptr;
    for (const Moment& m : desktop.moments) {
        if (m.kind == Kind::Unmap && m.at >= since && m.at <= shown &&
            desktop.windows[std::size_t(m.window)].title == balloonTitle)
            start = &m;
    }
    if (!start)
        Fail("the balloon did not go before the fall");
    return Fall{*start, Moment{}, brake};
}

bool WaitFallEnd(Desktop& desktop, Fall& fall, double seconds)
{
    if (!desktop.WaitUntil(Now() + seconds, [&] { return desktop.Gone(fall.brake, fall.start.at) != nullptr; }))
        return false;
    fall.end = *desktop.Gone(fall.brake, fall.start.at);
    return true;
}

// One figure a line: its name, its value, and its goal when it has one.
void Print(const char* name, const std::string& value, const char* goal = nullptr, bool met = false)
{
    std::string label = std::string(name) + ":";
    if (goal)
        std::printf("%-22s %-46s goal: %s (%s)\n", label.c_str(), value.c_str(), goal, met ? "met" : "MISSED");
    else
        std::printf("%-22s %s\n", label.c_str(), value.c_str());
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Two rounds of play: the first unbraked to the crash, beside the bare
// loop; the second with the brake held from full speed until the cab stops.
struct Play {
    double fallSeconds = 0, crashSeconds = 0, bareSeconds = 0;
    std::vector<Burst> floors;
    Rect cabSize;
    std::vector<Burst> ticks;
    double held = 0;
    long roundPeak = 0, runPeak = 0;
    double cpuSeconds = 0;
};

Play PlayTwoRounds(Desktop& desktop, const Program& game, const Program& bareLoop)
{
    std::printf("playing two rounds: an unbraked fall to the crash beside the bare loop, then a braked fall...\n");
    Play play;
    double launched = Now();
    pid_t pid = Start(game);
    int story = desktop.WaitPainted(storyTitle, launched, 20, "story box");
    pid_t running = Running(game, pid);
    desktop.watched = running;
    double answered = Answer(desktop, story, "Return");

    Fall fall = WaitFall(desktop, answered);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        Fail("no pipe");
    pid_t bare = Start(bareLoop, {std::to_string(fallSlices + crashSlices)}, pipeFds[1]);
    close(pipeFds[1]);
    if (!WaitFallEnd(desktop, fall, 60))
        Fail("the unbraked fall did not end");
    int epilogue = desktop.WaitPainted(gameTitle, fall.end.at, 30, "epilogue box");
    double crashEnd = desktop.windows[std::size_t(epilogue)].created;
    int cab = -1;
    for (std::size_t i = 0; i < desktop.windows.size() && cab < 0; ++i) {
        if (desktop.windows[i].title == gameTitle && desktop.windows[i].created >= launched)
            cab = int(i);
    }
    play.cabSize = desktop.Geometry(cab);
    double answeredEpilogue = Answer(desktop, epilogue, "Return");
    int endBox = desktop.WaitPainted(gameTitle, answeredEpilogue, 10, "END box");
    play.roundPeak = PeakKib(running);
    double cancelled = Answer(desktop, endBox, "Escape");

    int story2 = desktop.WaitPainted(storyTitle, cancelled, 10, "second story box");
    Fall braked = WaitFall(desktop, Answer(desktop, story2, "Return"));
    // At full speed, so the hold lasts as long as a fall allows; the window is
    // made active first, so the press changes nothing else in it.
    std::string brakeId = std::to_string(desktop.windows[std::size_t(braked.brake)].id);
    Xdotool(desktop, {"windowactivate", brakeId});
    desktop.WaitUntil(braked.start.at + 4);
    // An unheld tick paints nothing, so every paint from here on is a held one.
    double pressed = Now();
    Xdotool(desktop, {"mousemove", "--window", brakeId, "40", "40", "mousedown", "1"});
    bool stopped = WaitFallEnd(desktop, braked, 10);
    double released = stopped ? braked.end.at : Now();
    Xdotool(desktop, {"mouseup", "1"});
    if (!stopped && !WaitFallEnd(desktop, braked, 60))
        Fail("the braked fall did not end");
    int epilogue2 = desktop.WaitPainted(gameTitle, braked.end.at, 20, "second epilogue box");
    double answeredEpilogue2 = Answer(desktop, epilogue2, "Return");
    int endBox2 = desktop.WaitPainted(gameTitle, answeredEpilogue2, 10, "second END box");
    play.runPeak = PeakKib(running);
    Answer(desktop, endBox2, "Return");
    if (!desktop.WaitUntil(Now() + 10, [&] { return waitpid(pid, nullptr, WNOHANG) == pid; }))
        Fail("the game did not end after OK in the END box");
    children.erase(std::remove(children.begin(), children.end(), pid), children.end());
    desktop.watched = 0;

    char text[64] = {};
    ssize_t got = read(pipeFds[0], text, sizeof text - 1);
    Reap(bare);
    play.bareSeconds = got > 0 ? std::atof(text) : 0;
    if (play.bareSeconds <= 0)
        Fail("the bare loop gave no time");

    play.fallSeconds = fall.end.at - fall.start.at;
    play.crashSeconds = crashEnd - fall.end.at;
    play.floors = Bursts(desktop, cab, fall.start.at, fall.end.at, 0.005);
    play.ticks = Bursts(desktop, braked.brake, pressed, released, 0.03);
    play.held = released - pressed;
    play.cpuSeconds = fall.end.cpu - fall.start.cpu;
    return play;
}

// Pace, repaints and brake ticks.
void PrintPlay(const Play& play)
{
    const int slices = fallSlices + crashSlices;
    double gameSeconds = play.fallSeconds + play.crashSeconds;
    double ratio = gameSeconds / play.bareSeconds;
    std::printf("\n");
    Print("fall and crash",
          Format("%.3f s (fall %.3f s, crash %.3f s)", gameSeconds, play.fallSeconds, play.crashSeconds));
    Print("bare loop", Format("%.3f s (%d + %d slices, nominal %.3f s)", play.bareSeconds, fallSlices, crashSlices,
                              slices * 0.02));
    Print("pace ratio", Format("%.4f", ratio), "at most 1.015", ratio <= 1.015);
    Print("overhead per slice", Format("%.3f ms", (gameSeconds - play.bareSeconds) / slices * 1000));

    // One repaint per floor is the indicator's; only the first also shows
    // the attendant turning back from the button.
    long cabArea = long(play.cabSize.w) * play.cabSize.h;
    long painted = 0;
    int whole = 0;
    for (const Burst& b : play.floors) {
        painted += b.area;
        whole += b.area >= cabArea;
    }
    double perFloor = double(painted) / floorsFallen;
    Print("floor repaints", Format("%zu for %d floors", play.floors.size(), floorsFallen), "one per floor",
          int(play.floors.size()) == floorsFallen);
    Print("painted per floor", Format("%.0f pixels (%.1f %% of the %dx%d cab window)", perFloor,
                                      100 * perFloor / cabArea, play.cabSize.w, play.cabSize.h));
    Print("whole-window repaints", Format("%d in the fall", whole), "none", whole == 0);

    // A held brake stops the cab within about 7.3 s, so the hold is shorter
    // than 10 s; the ticks' own spacing gives the count per 10 s.
    const std::vector<Burst>& ticks = play.ticks;
    double perTen =
        ticks.size() >= 2 ? 10 * double(ticks.size() - 1) / (ticks.back().at - ticks.front().at) : 0;
    Print("brake ticks", Format("%.1f per 10 s held (%zu in a %.2f s hold)", perTen, ticks.size(), play.held),
          "at least 98 of 100", perTen >= 98);
}

// Start-up to the first paint of the story box, against a reference
// program; taken in turn so that both see the same machine, after a first
// launch of each that warms the caches and is not counted.
struct Startups {
    double game = 0, reference = 0, referencePeakKib = 0;
};

Startups TimeStartups(Desktop& desktop, const Program& game, const Program& reference, const std::string& title)
{
    TimeLaunch(desktop, game, storyTitle, false);
    TimeLaunch(desktop, reference, title, false);
    std::vector<double> gameStarts, referenceStarts, referencePeaks;
    for (int run = 0; run < startupRuns; ++run) {
        gameStarts.push_back(TimeLaunch(desktop, game, storyTitle, false).seconds);
        Launch launch = TimeLaunch(desktop, reference, title, true);
        referenceStarts.push_back(launch.seconds);
        referencePeaks.push_back(double(launch.peakKib));
    }
    return Startups{Median(gameStarts), Median(referenceStarts), Median(referencePeaks)};
}

// Start-up and memory against the reference, and the CPU time of the fall.
void PrintAgainst(const Play& play, const Startups& startups, const char* reference, double goal)
{
    std::string most = Format("at most %.1f", goal);
    Print("start-up", Format("%.0f ms to the story box (median of %d)", startups.game * 1000, startupRuns));
    Print((std::string(reference) + " start-up").c_str(),
          Format("%.0f ms (median of %d)", startups.reference * 1000, startupRuns));
    double ratio = startups.game / startups.reference;
    Print("start-up ratio", Format("%.2f", ratio), most.c_str(), ratio <= goal);

    Print("memory", Format("%.1f MiB peak over a round (%.1f MiB over both)", play.roundPeak / 1024.0,
                           play.runPeak / 1024.0));
    Print((std::string(reference) + " memory").c_str(), Format("%.1f MiB peak", startups.referencePeakKib / 1024.0));
    ratio = play.roundPeak / startups.referencePeakKib;
    Print("memory ratio", Format("%.2f", ratio), most.c_str(), ratio <= goal);

    Print("cpu in the fall", Format("%.2f %% (%.2f s of %.2f s)", 100 * play.cpuSeconds / play.fallSeconds,
                                    play.cpuSeconds, play.fallSeconds),
          "at most 3 %", play.cpuSeconds / play.fallSeconds <= 0.03);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // On Linux the game is held against the least Qt program that shows the
    // same story box, and an empty window shows what Qt itself costs; under
    // Wine, against the least Win32 program that shows the box.
    bool wine = argc == 5 && std::string(argv[1]) == "--wine";
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_driver GAME BARE_LOOP STORY_BOX EMPTY_WINDOW\n"
                             "       bench_driver --wine ZUMORA_EXE BARE_LOOP_EXE SAME_BOX_EXE\n");
        return 2;
    }
    char** args = argv + (wine ? 2 : 1);
    Program game{args[0], wine}, bareLoop{args[1], wine}, storyBox{args[2], wine};
    Desktop desktop;

    std::printf("zumora benchmark%s, %ld CPUs: launching the game and %s %d times each...\n",
                wine ? " under Wine" : "", sysconf(_SC_NPROCESSORS_ONLN),
                wine ? "the same story box alone" : "the story box alone, then an empty Qt window", startupRuns + 1);
    Startups startups = TimeStartups(desktop, game, storyBox, storyTitle);
    Startups empty;
    if (!wine)
        empty = TimeStartups(desktop, game, Program{args[3], false}, emptyTitle);
    Play play = PlayTwoRounds(desktop, game, bareLoop);
    PrintPlay(play);
    PrintAgainst(play, startups, wine ? "same box" : "story box", wine ? 1.2 : 1.1);
    if (!wine) {
        Print("empty window start-up", Format("%.0f ms (median of %d; the game takes %.2f times as long)",
                                              empty.reference * 1000, startupRuns, empty.game / empty.reference));
        Print("empty window memory", Format("%.1f MiB peak (the game takes %.2f times as much)",
                                            empty.referencePeakKib / 1024.0, play.roundPeak / empty.referencePeakKib));
    }
    return 0;
}
