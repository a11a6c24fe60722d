// timer.cpp - the frame clock on Windows: a clock thread of its own that runs each armed callback at
// its due millisecond on a steady 16 ms grid.
#include "platform/win32/win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace {
struct ClockState {
    HANDLE thread = nullptr, wake = nullptr;    // the clock thread and its wake-up event
    DWORD threadId = 0;
    std::atomic<void (*)()> callback{nullptr};
    std::atomic<bool> armed{false}, stopped{false};
    std::atomic<uint32_t> dueMs{0};             // the millisecond the armed callback is due
    uint32_t runningDueMs = 0;                  // due time of the callback now running (clock thread)
    bool inCallback = false;                    // clock thread only
    bool periodSet = false;                     // timeBeginPeriod(1) in force
    std::atomic<uint32_t> callbacks{0};
    uint32_t firstArmMs = 0;
    bool armedOnce = false;
    std::atomic<void (*)()> afterTick{nullptr};
};
ClockState clk;

// A sleep of about 0.25 ms: the system's own delay in 100 ns units where it has one (it rounds up to
// the timer resolution), else the shortest plain sleep.
using DelayFn = LONG(NTAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);
DelayFn delayFn() {
    static const DelayFn fn = reinterpret_cast<DelayFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDelayExecution")));
    return fn;
}
void shortSleep() {
    if (DelayFn fn = delayFn()) {
        LARGE_INTEGER interval;
        interval.QuadPart = -2500;   // relative, 0.25 ms
        fn(FALSE, &interval);
    } else {
        Sleep(1);
    }
}

void runCallback() {
    void (*callback)() = clk.callback.exchange(nullptr);
    if (!callback || clk.stopped.load()) return;
    clk.callbacks.fetch_add(1);
    clk.runningDueMs = clk.dueMs.load();
    clk.inCallback = true;
    callback();
    clk.inCallback = false;
    W32videoAfterTick();
    if (void (*after)() = clk.afterTick.load()) after();
}

// One thread for the life of the run, which runs the callbacks itself, as the multimedia timer's
// thread would (a one-shot multimedia timer per frame makes some systems start and end a thread per
// frame, and a message to the window thread adds that thread's wake-up to every frame). It sleeps
// until about 2 ms before the due millisecond (a wait may end up to a millisecond late), then in
// short steps until the millisecond clock reaches it, so every callback begins just after its
// millisecond starts: the skip rule, which compares the millisecond readings of consecutive
// callbacks, then sees the grid's 16 ms and not 15 or 17.
DWORD WINAPI clockThread(void*) {
    for (;;) {
        if (clk.stopped.load()) return 0;
        if (!clk.armed.load()) {
            WaitForSingleObject(clk.wake, INFINITE);
            continue;
        }
        const int32_t wait = static_cast<int32_t>(clk.dueMs.load() - timeGetTime());
        if (wait > 2) {
            WaitForSingleObject(clk.wake, static_cast<DWORD>(wait - 2));   // an earlier wake looks again
            continue;
        }
        if (wait > 0) {
            shortSleep();
            continue;
        }
        if (clk.armed.exchange(false)) runCallback();
    }
}

uint32_t nowMs() { return timeGetTime(); }

void calendarUtc(CalendarTime* out) {
    SYSTEMTIME t;
    GetSystemTime(&t);
    *out = CalendarTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// A re-arm from inside a callback counts from the moment that callback was due, so callbacks keep a
// steady grid however long each one takes. One that ends after the next was due makes that one come
// at once, and the grid restarts from then: no burst of catch-up callbacks. An arm from elsewhere
// counts from now. A failure to arm is not reported: no further tick happens.
void armOneShot(uint32_t delayMs, void (*callback)()) {
    if (clk.stopped.load()) return;
    if (!clk.periodSet) clk.periodSet = timeBeginPeriod(1) == TIMERR_NOERROR;   // 1 ms waits and clock steps
    if (!clk.thread) {
        clk.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        clk.thread = clk.wake ? CreateThread(nullptr, 0, clockThread, nullptr, 0, &clk.threadId) : nullptr;
        if (!clk.thread) return;
        SetThreadPriority(clk.thread, THREAD_PRIORITY_HIGHEST);   // frames before background work
    }
    const uint32_t now = timeGetTime();
    if (!clk.armedOnce) {
        clk.armedOnce = true;
        clk.firstArmMs = now;
    }
    const bool fromCallback = clk.inCallback && GetCurrentThreadId() == clk.threadId;
    uint32_t due = (fromCallback ? clk.runningDueMs : now) + delayMs;
    if (static_cast<int32_t>(due - now) <= 0) due = now;
    clk.dueMs.store(due);
    clk.callback.store(callback);
    clk.armed.store(true);
    if (!fromCallback) SetEvent(clk.wake);
}

void shutdownTimer() {
    clk.stopped.store(true);
    clk.armed.store(false);
    clk.callback.store(nullptr);
    if (clk.thread && GetCurrentThreadId() != clk.threadId) {
        SetEvent(clk.wake);
        WaitForSingleObject(clk.thread, 1000);
        CloseHandle(clk.thread);
        CloseHandle(clk.wake);
        clk.thread = clk.wake = nullptr;
    }
    if (clk.periodSet) timeEndPeriod(1);
    clk.periodSet = false;
}

constexpr PlatformTimer win32Timer = {"win32", nowMs, calendarUtc, armOneShot, shutdownTimer};
}  // namespace

const PlatformTimer* W32timer() { return &win32Timer; }

void W32clockCounts(uint32_t* callbacks, uint32_t* sinceFirstArmMs) {
    *callbacks = clk.callbacks.load();
    *sinceFirstArmMs = clk.armedOnce ? timeGetTime() - clk.firstArmMs : 0;
}

void W32clockAfterTick(void (*after)()) { clk.afterTick.store(after); }
