// process_bench.cpp - the program as a process: start to the first presented frame (a headless run
// of one callback, from spawn to exit), and the resident memory of a 6000-callback run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frames.h"

extern char** environ;

namespace {
struct Child {
    double wallMs = 0;
    long maxRssKb = 0;
    bool ok = false;
};

// The high-water mark of a running process's own memory. (Its rusage would not do: a child spawned
// from this large process inherits the parent's peak in ru_maxrss.)
long highWaterKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Runs the program with its output thrown away; wall time from spawn to exit, and the peak resident
// memory as last seen while it ran (sampled every millisecond when asked; the sampling adds up to a
// millisecond to the wall time).
Child run(const std::vector<std::string>& args, bool sampleMemory) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(YUKIWARI_PROGRAM));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawn(&pid, YUKIWARI_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        pid_t done = 0;
        while (sampleMemory && (done = waitpid(pid, &status, WNOHANG)) == 0) {
            c.maxRssKb = std::max(c.maxRssKb, highWaterKb(pid));
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
        if (!sampleMemory) done = waitpid(pid, &status, 0);
        clock_gettime(CLOCK_MONOTONIC, &t1);
        c.ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        c.wallMs = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// The first callback is drawn and presented; the run then stops the saver and exits, so this is an
// upper bound on start to first frame.
void BM_ProcessFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Child c = run({"--render", "--ticks", "1", "--seed", "1"}, false);
        if (!c.ok) return state.SkipWithError("the program did not run");
        state.SetIterationTime(c.wallMs / 1e3);
    }
}
BENCHMARK(BM_ProcessFirstFrame)->Name("process/start-to-first-frame")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ProcessResident(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) {
        const Child c = run({"--render", "--ticks", "6000", "--seed", "1"}, true);
        if (!c.ok) return state.SkipWithError("the program did not run");
        state.SetIterationTime(c.wallMs / 1e3);
        rss = c.maxRssKb;
    }
    state.counters["max_rss_MB"] = double(rss) / 1024.0;
}
BENCHMARK(BM_ProcessResident)->Name("process/run6000")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
