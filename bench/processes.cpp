// The programs the benchmark starts and reaps, and its clock; their CPU
// time and peak memory and the machine's times, read from /proc.

#include "bench/processes.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
// Set before main runs, so times are small seconds counted from the program's start, on a clock
// that never steps back.
const Clock::time_point epoch = Clock::now();

// Children not yet reaped: Spawn adds them, Forget takes them out, and Fail kills those that
// remain.
std::vector<pid_t> children;

// The name in parentheses may itself hold spaces or brackets, so fields are counted from the last
// one: "12 (a) b) S 7" gives parent 7. A process that has gone gives 0.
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

}  // namespace

double Now()
{
    return std::chrono::duration<double>(Clock::now() - epoch).count();
}

// Ends the program, so callers rely on it not returning, some of them in place of a return value.
void Fail(const std::string& why)
{
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    for (pid_t child : children)
        kill(child, SIGKILL);
    std::exit(1);
}

// A negative `output` discards what the child prints; otherwise its standard output goes to that
// descriptor. The pid stays listed until Reap or Forget.
pid_t Spawn(const std::vector<std::string>& args, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Qt's start-up chatter would only clutter the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow the strings in `args`, which outlive the call; the null marks the end of
    // the list.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The error number is the return value of posix_spawnp, not errno.
    if (error != 0)
        Fail("cannot start " + args[0] + ": " + std::strerror(error));
    children.push_back(pid);
    return pid;
}

// Follows a successful waitpid: the system may then give the pid to a stranger, which Fail must
// not kill.
void Forget(pid_t pid)
{
    children.erase(std::remove(children.begin(), children.end(), pid), children.end());
}

void Reap(pid_t pid)
{
    waitpid(pid, nullptr, 0);
    Forget(pid);
}

pid_t Start(const Program& program, std::vector<std::string> args, int output)
{
    // Each insertion goes to the front, so "wine" ends up before the path and the path before the
    // arguments.
    args.insert(args.begin(), program.path);
    if (program.wine)
        args.insert(args.begin(), "wine");
    return Spawn(args, output);
}

// wine runs a Windows program in the process started or in one below it: the
// one whose command line names the .exe.
pid_t Running(const Program& program, pid_t started)
{
    if (!program.wine)
        return started;
    std::string name = BaseName(program.path);
    for (double deadline = Now() + 20; Now() < deadline; usleep(10000)) {
        DIR* proc = opendir("/proc");
        while (dirent* entry = proc ? readdir(proc) : nullptr) {
            pid_t pid = pid_t(std::atoi(entry->d_name));
            // Entries that are not processes have names that atoi turns into 0.
            if (pid <= 0)
                continue;
            std::ifstream file(std::string("/proc/") + entry->d_name + "/cmdline");
            std::string first;
            // Arguments in cmdline are separated by null bytes, so this reads the first alone.
            std::getline(file, first, '\0');
            pid_t above = pid;
            // Climbs at most four parents towards `started`; a program of the same name outside
            // that tree is passed over.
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

// The kernel scales the sampled user and system times to the exact run time,
// in clock ticks.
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
    // The first field after the name is number 3 in stat's own numbering, which puts utime at 14
    // and stime at 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15)
            stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

MachineTimes MachineTimesNow()
{
    std::ifstream file("/proc/stat");
    std::string name;
    file >> name;
    MachineTimes times;
    double field = 0;
    // The later guest fields are already counted within user and nice time, so adding them would
    // count them twice. The eighth is stolen time.
    for (int n = 1; n <= 8 && name == "cpu" && file >> field; ++n) {
        times.all += field;
        if (n == 8)
            times.stolen = field;
    }
    return times;
}

// VmHWM is the highest resident size so far, so it can be read late but only while the process
// lives; otherwise the result is -1.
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

}  // namespace Bench
