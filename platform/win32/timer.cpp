// timer.cpp - the frame clock on Windows: a clock thread of its own that runs each armed callback at
// its due millisecond on a steady 16 ms grid.
#include "platform/win32/win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <bit>

namespace {
// The clock thread's waits: on a counter that every arm from elsewhere (and the shutdown) bumps, by
// the system's address wait where it has one (no kernel object, no round trip to a server, a timeout
// in 100 ns units), else on an event with millisecond timeouts.
using WaitAddressFn = LONG(NTAPI*)(const volatile void* address, const void* compare, SIZE_T size,
                                   const LARGE_INTEGER* timeout);
using WakeAddressFn = void(NTAPI*)(const void* address);
void* ntdllEntry(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name));
}
constexpr LONG kWaitTimedOut = 0x102;   // STATUS_TIMEOUT, and WAIT_TIMEOUT of the event wait

struct ClockState {
    HANDLE thread = nullptr, wake = nullptr;    // the clock thread and its wake-up event (fallback)
    DWORD threadId = 0;
    WaitAddressFn waitAddress = nullptr;
    WakeAddressFn wakeAddress = nullptr;
    std::atomic<uint32_t> wakes{0};             // bumped by an arm from elsewhere and by the shutdown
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
    // The precise wait (clock thread only): the performance counter's rate, the millisecond clock's
    // offset from the counter's whole milliseconds as last read, how many waits have ended since
    // the two clocks were last seen out of that relation, and which of the last 16 ended late.
    int64_t frequency = 0;
    uint32_t offsetMs = 0;
    int measuredWaits = 0;
    uint32_t lateWaits = 0;   // one bit a wait, the newest lowest
};
ClockState clk;

// A wait that ends 0.3 ms or more after its aim is late. The system's waits count as precise, and
// are aimed at the due millisecond's very start, when at most 2 of the last 16 were late (a loaded
// machine delays one now and then; waits that round up to a millisecond tick are late most times)
// and the millisecond clock kept step with the counter all the while.
int64_t slackCounts() { return clk.frequency * 3 / 10000; }
int64_t leadCounts() { return clk.frequency / 500; }   // 2 ms: the lead of a wait that is not precise
bool preciseWaits() { return clk.measuredWaits >= 16 && std::popcount(clk.lateWaits & 0xFFFF) <= 2; }

int64_t counter() {
    LARGE_INTEGER q;
    QueryPerformanceCounter(&q);
    return q.QuadPart;
}
// Counter readings and whole milliseconds both ways, without overflow for any uptime: a reading in
// whole milliseconds (rounded down), and the first reading of a millisecond.
int64_t wholeMs(int64_t counts) {
    return counts / clk.frequency * 1000 + counts % clk.frequency * 1000 / clk.frequency;
}
int64_t countsAt(int64_t ms) { return ms / 1000 * clk.frequency + (ms % 1000 * clk.frequency + 999) / 1000; }

// The millisecond clock with the counter read inside the same millisecond of it.
uint32_t readClocks(int64_t* counts) {
    uint32_t before = timeGetTime(), after;
    for (int i = 0;; ++i) {
        *counts = counter();
        after = timeGetTime();
        if (after == before || i == 2) return after;
        before = after;
    }
}

// Waits until the counter reaches `until` (or for ever with until < 0), or an arm from elsewhere has
// bumped the counter past `seen`. Reports whether the wait ran out.
bool waitUntil(uint32_t seen, int64_t until) {
    LARGE_INTEGER timeout;
    const LARGE_INTEGER* limit = nullptr;
    if (until >= 0) {
        const int64_t counts = std::max<int64_t>(until - counter(), 0);   // in 100 ns units, rounded up
        const int64_t f = clk.frequency, units = counts / f * 10000000 + (counts % f * 10000000 + f - 1) / f;
        timeout.QuadPart = -units;   // relative
        limit = &timeout;
    }
    if (clk.waitAddress) return clk.waitAddress(&clk.wakes, &seen, sizeof seen, limit) == kWaitTimedOut;
    const DWORD ms = limit ? static_cast<DWORD>((-timeout.QuadPart + 9999) / 10000) : INFINITE;   // never 0: no spin
    return WaitForSingleObject(clk.wake, ms) == WAIT_TIMEOUT;
}

void wakeClock() {
    clk.wakes.fetch_add(1);
    if (clk.wakeAddress) clk.wakeAddress(&clk.wakes);
    else SetEvent(clk.wake);
}

// A sleep of about 0.25 ms: the system's own delay in 100 ns units where it has one (it rounds up to
// the timer resolution), else the shortest plain sleep.
using DelayFn = LONG(NTAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);
DelayFn delayFn() {
    static const DelayFn fn = reinterpret_cast<DelayFn>(ntdllEntry("NtDelayExecution"));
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
// frame, and a message to the window thread adds that thread's wake-up to every frame). Every
// callback begins just after its due millisecond starts: the skip rule, which compares the
// millisecond readings of consecutive callbacks, then sees the grid's 16 ms and not 15 or 17.
// Where waits end within a fraction of a millisecond of their aim and the millisecond clock keeps
// step with the performance counter, one wait aimed at the counter reading where the due millisecond
// starts does it: one wake-up a frame. Elsewhere (waits that end up to a millisecond late) the wait
// ends about 2 ms before the due millisecond, then short sleeps step until the clock reaches it.
DWORD WINAPI clockThread(void*) {
    for (;;) {
        if (clk.stopped.load()) return 0;
        const uint32_t seen = clk.wakes.load();   // an arm after this ends the wait below at once
        if (!clk.armed.load()) {
            waitUntil(seen, -1);
            continue;
        }
        int64_t now;
        const uint32_t due = clk.dueMs.load(), ms = readClocks(&now);
        const int32_t wait = static_cast<int32_t>(due - ms);
        if (wait <= 0) {
            if (clk.armed.exchange(false)) runCallback();
            continue;
        }
        if (static_cast<uint32_t>(ms - wholeMs(now)) != clk.offsetMs) {
            clk.offsetMs = static_cast<uint32_t>(ms - wholeMs(now));
            clk.measuredWaits = 0;
        }
        const int64_t start = countsAt(wholeMs(now) + wait);   // where the counter says `due` begins
        const int64_t aim = start - (preciseWaits() ? 0 : leadCounts());
        if (aim <= now) {
            shortSleep();
            continue;
        }
        if (!waitUntil(seen, aim)) continue;   // an arm from elsewhere, or an early return: look again
        int64_t woke;
        const uint32_t after = readClocks(&woke);
        if (static_cast<uint32_t>(after - wholeMs(woke)) != clk.offsetMs) {
            clk.measuredWaits = 0;
            continue;
        }
        clk.lateWaits = clk.lateWaits << 1 | (woke - aim >= slackCounts() ? 1 : 0);
        if (clk.measuredWaits < 16) ++clk.measuredWaits;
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
        LARGE_INTEGER frequency;
        clk.frequency = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 ? frequency.QuadPart : 0;
        if (!clk.frequency) return;
        clk.waitAddress = reinterpret_cast<WaitAddressFn>(ntdllEntry("RtlWaitOnAddress"));
        clk.wakeAddress = reinterpret_cast<WakeAddressFn>(ntdllEntry("RtlWakeAddressAll"));
        if (!clk.waitAddress || !clk.wakeAddress) {
            clk.waitAddress = nullptr;
            clk.wakeAddress = nullptr;
            clk.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            if (!clk.wake) return;
        }
        clk.thread = CreateThread(nullptr, 0, clockThread, nullptr, 0, &clk.threadId);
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
    if (!fromCallback) wakeClock();
}

void shutdownTimer() {
    clk.stopped.store(true);
    clk.armed.store(false);
    clk.callback.store(nullptr);
    if (clk.thread && GetCurrentThreadId() != clk.threadId) {
        wakeClock();
        WaitForSingleObject(clk.thread, 1000);
        CloseHandle(clk.thread);
        if (clk.wake) CloseHandle(clk.wake);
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
