#pragma once

// The benchmark's own clock, the programs it starts, and what /proc tells of
// them.

#include <string>
#include <vector>

#include <sys/types.h>

namespace Bench {

// Seconds since the benchmark started.
double Now();

// Says why on stderr, kills every program still running and exits.
[[noreturn]] void Fail(const std::string& why);

// Starts a program with its output to `output` (or nowhere) and its errors
// nowhere; it is killed if the benchmark fails.
pid_t Spawn(const std::vector<std::string>& args, int output = -1);

// A program that has ended is no longer killed on a failure.
void Forget(pid_t pid);

// Waits for the program's end, then forgets it.
void Reap(pid_t pid);

// A program of the benchmark: a Linux one, or a Windows one that wine starts.
struct Program {
    std::string path;
    bool wine = false;
};

pid_t Start(const Program& program, std::vector<std::string> args = {}, int output = -1);

// The process that runs the program, `started` for a Linux one.
pid_t Running(const Program& program, pid_t started);

// CPU time of all the process's threads, in seconds.
double CpuSeconds(pid_t pid);

// The machine's CPU time so far, all of it and what the host gave to others
// while this guest wanted it (steal), in clock ticks: on a shared machine the
// figures rise with the steal.
struct MachineTimes {
    double all = 0, stolen = 0;
};
MachineTimes MachineTimesNow();

// Peak resident size so far, in KiB.
long PeakKib(pid_t pid);

}  // namespace Bench
