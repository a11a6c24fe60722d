// frameclock.cpp - the clock thread: one-shot callbacks on a 1 ms grid, the steady millisecond clock
// and the UTC calendar.
#include "platform/posix/frameclock.h"

#include <time.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
struct ClockState {
    std::mutex lock;
    std::condition_variable wake;      // the clock thread waits here for an arming or its deadline
    std::condition_variable idle;      // holders wait here for the running callback to return
    std::thread thread;
    bool started = false, stopping = false, holding = false;
    bool inCallback = false, parked = false;
    bool armed = false;
    int64_t deadlineNs = 0;
    int64_t lastDueNs = -1;            // deadline of the callback now running, -1 outside callbacks
    void (*callback)() = nullptr;
    void (*before)() = nullptr;
    void (*after)() = nullptr;
    uint32_t callbacks = 0;
};
ClockState clk;
thread_local bool onClockThread = false;

int64_t monotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int64_t kMs = 1000000;

uint32_t nowMs() { return static_cast<uint32_t>(static_cast<uint64_t>(monotonicNs() / kMs)); }

void calendarUtc(CalendarTime* out) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm t;
    gmtime_r(&ts.tv_sec, &t);
    out->year = static_cast<uint32_t>(t.tm_year + 1900);
    out->month = static_cast<uint32_t>(t.tm_mon + 1);
    out->dayOfWeek = static_cast<uint32_t>(t.tm_wday);
    out->day = static_cast<uint32_t>(t.tm_mday);
    out->hour = static_cast<uint32_t>(t.tm_hour);
    out->minute = static_cast<uint32_t>(t.tm_min);
    out->second = static_cast<uint32_t>(t.tm_sec);
    out->milliseconds = static_cast<uint32_t>(ts.tv_nsec / kMs);
}

void clockThreadMain() {
    onClockThread = true;
    std::unique_lock<std::mutex> g(clk.lock);
    for (;;) {
        if (clk.stopping) return;
        if (!clk.armed || clk.holding) {
            clk.wake.wait(g);
            continue;
        }
        int64_t now = monotonicNs();
        if (now < clk.deadlineNs) {
            clk.wake.wait_for(g, std::chrono::nanoseconds(clk.deadlineNs - now));
            continue;
        }
        clk.armed = false;
        clk.inCallback = true;
        clk.lastDueNs = clk.deadlineNs / kMs * kMs;   // the grid stays on whole milliseconds
        ++clk.callbacks;
        void (*cb)() = clk.callback;
        void (*before)() = clk.before;
        void (*after)() = clk.after;
        g.unlock();
        if (before) before();
        cb();
        if (after) after();
        g.lock();
        clk.inCallback = false;
        clk.parked = false;
        clk.lastDueNs = -1;
        clk.idle.notify_all();
    }
}

// A re-arm from inside a callback counts its delay from the moment that callback was due, so the
// callbacks keep a steady grid however long each one takes (up to the delay). A callback that ends
// after the next one was due makes that one fire at once, and the grid restarts from then: no burst
// of catch-up callbacks. An arm from elsewhere counts from the current whole millisecond, so that
// the millisecond clock read at the arming and at the callbacks' entries differs by the delay.
void armOneShot(uint32_t delayMs, void (*callback)()) {
    std::lock_guard<std::mutex> g(clk.lock);
    if (clk.stopping) return;
    int64_t now = monotonicNs();
    int64_t base = (onClockThread && clk.lastDueNs >= 0) ? clk.lastDueNs : now / kMs * kMs;
    int64_t deadline = base + static_cast<int64_t>(delayMs) * kMs;
    if (deadline < now) deadline = now;
    clk.deadlineNs = deadline;
    clk.callback = callback;
    clk.armed = true;
    if (!clk.started) {
        clk.started = true;
        clk.thread = std::thread(clockThreadMain);
    }
    clk.wake.notify_all();
}

void shutdownTimer() {
    std::unique_lock<std::mutex> g(clk.lock);
    clk.stopping = true;
    clk.armed = false;
    clk.wake.notify_all();
    if (!clk.started) return;
    if (onClockThread) {
        // Called from inside a callback: the loop ends when the callback returns.
        clk.thread.detach();
        clk.started = false;
        return;
    }
    clk.idle.wait(g, [] { return !clk.inCallback || clk.parked; });
    bool parked = clk.parked;
    g.unlock();
    // A parked callback never comes back to the loop before the process ends.
    if (parked) clk.thread.detach();
    else clk.thread.join();
    g.lock();
    clk.started = false;
}
}  // namespace

constinit const PlatformTimer CLKtimer = {"clock-thread", nowMs, calendarUtc, armOneShot, shutdownTimer};

void CLKsetBeforeCallback(void (*hook)()) {
    std::lock_guard<std::mutex> g(clk.lock);
    clk.before = hook;
}

void CLKsetAfterCallback(void (*hook)()) {
    std::lock_guard<std::mutex> g(clk.lock);
    clk.after = hook;
}

bool CLKonClockThread() { return onClockThread; }

void CLKhold() {
    std::unique_lock<std::mutex> g(clk.lock);
    clk.holding = true;
    if (onClockThread) return;
    clk.idle.wait(g, [] { return !clk.inCallback || clk.parked; });
}

void CLKrelease() {
    std::lock_guard<std::mutex> g(clk.lock);
    clk.holding = false;
    clk.wake.notify_all();
}

void CLKpark(bool parked) {
    std::lock_guard<std::mutex> g(clk.lock);
    clk.parked = parked;
    clk.idle.notify_all();
}

uint32_t CLKcallbackCount() {
    std::lock_guard<std::mutex> g(clk.lock);
    return clk.callbacks;
}

void CLKresetForTest() {
    shutdownTimer();
    std::lock_guard<std::mutex> g(clk.lock);
    clk.stopping = clk.holding = clk.parked = false;
}
