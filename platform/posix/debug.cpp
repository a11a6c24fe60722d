// debug.cpp - the debugger output channel on POSIX: stderr when YUKIWARI_DEBUG is set, kept by the shared capture.
#include "platform/debug.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/shared/debugcapture.h"

namespace {
int toStderr = -1;

void output(const char* text) {
    if (!text) return;
    if (toStderr < 0) toStderr = std::getenv("YUKIWARI_DEBUG") ? 1 : 0;
    if (toStderr) std::fputs(text, stderr);
    SHRdebugKeep(text);
}

bool tracerAttached() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    int tracer = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "TracerPid: %d", &tracer) == 1) break;
    std::fclose(f);
    return tracer > 0;
}

void debugBreak() {
    // Only break into a debugger that is attached; otherwise the program goes on. Asking reads a file,
    // and a script can execute its Debug instruction a million times in one slice: the answer is kept
    // for a second.
    static std::atomic<int64_t> askedAt{INT64_MIN};
    static std::atomic<bool> attached{false};
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
    const int64_t last = askedAt.load(std::memory_order_relaxed);
    if (last == INT64_MIN || now - last >= 1000) {
        attached.store(tracerAttached(), std::memory_order_relaxed);
        askedAt.store(now, std::memory_order_relaxed);
    }
    if (attached.load(std::memory_order_relaxed)) std::raise(SIGTRAP);
}

constexpr PlatformDebug kDebug{"posix", output, debugBreak};
}  // namespace

constinit const PlatformDebug* platformDebug = &kDebug;
