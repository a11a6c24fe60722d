// timer.cpp - the frame clock on Windows: one-shot multimedia timers on a steady grid whose callback
// only posts a message; the armed callback then runs on the thread that armed it, inside its loop.
#include "platform/win32/win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace {
constexpr UINT kTickMessage = W32_TICK_MESSAGE;

struct ClockState {
    HWND window = nullptr;                      // message-only window of the arming thread
    std::atomic<void (*)()> callback{nullptr};
    std::atomic<UINT> pendingTimer{0};
    std::atomic<bool> stopped{false};
    std::atomic<uint32_t> dueMs{0};             // the millisecond the armed callback is due
    uint32_t runningDueMs = 0;                  // due time of the callback now running (window thread)
    bool inCallback = false;
    bool periodSet = false;                     // timeBeginPeriod(1) in force
    uint32_t callbacks = 0;
    uint32_t firstArmMs = 0;
    bool armedOnce = false;
};
ClockState clk;

void post() {
    if (!clk.stopped.load()) PostMessageA(clk.window, kTickMessage, 0, 0);
}

// The multimedia timer's thread may only post, arm timers and write debug text, so drawing waits
// for the window thread. A timer that fires before its millisecond is armed again for the rest, so
// a callback never begins before it is due: the skip rule then sees the grid's 16 ms.
void CALLBACK timerFired(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    clk.pendingTimer.store(0);
    if (clk.stopped.load()) return;
    const int32_t early = static_cast<int32_t>(clk.dueMs.load() - timeGetTime());
    if (early > 0) {
        const UINT id = timeSetEvent(static_cast<UINT>(early), 0, timerFired, 0, TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
        if (id) {
            clk.pendingTimer.store(id);
            return;
        }
    }
    post();
}

LRESULT CALLBACK clockProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kTickMessage) {
        void (*callback)() = clk.callback.exchange(nullptr);
        if (callback && !clk.stopped.load()) {
            ++clk.callbacks;
            clk.runningDueMs = clk.dueMs.load();
            clk.inCallback = true;
            callback();
            clk.inCallback = false;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool ensureClockWindow() {
    if (clk.window) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = clockProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "YukiwariFrameClock";
    RegisterClassA(&wc);
    clk.window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return clk.window != nullptr;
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
    if (clk.stopped.load() || !ensureClockWindow()) return;
    if (!clk.periodSet) clk.periodSet = timeBeginPeriod(1) == TIMERR_NOERROR;   // 1 ms timer and clock steps
    const uint32_t now = timeGetTime();
    if (!clk.armedOnce) {
        clk.armedOnce = true;
        clk.firstArmMs = now;
    }
    uint32_t due = (clk.inCallback ? clk.runningDueMs : now) + delayMs;
    int32_t wait = static_cast<int32_t>(due - now);
    if (wait <= 0) {
        due = now;
        wait = 0;
    }
    clk.dueMs.store(due);
    clk.callback.store(callback);
    if (wait == 0) {
        post();
        return;
    }
    clk.pendingTimer.store(timeSetEvent(static_cast<UINT>(wait), 0, timerFired, 0, TIME_ONESHOT | TIME_CALLBACK_FUNCTION));
}

void shutdownTimer() {
    clk.stopped.store(true);
    if (UINT id = clk.pendingTimer.exchange(0)) timeKillEvent(id);
    clk.callback.store(nullptr);
    if (clk.periodSet) timeEndPeriod(1);
    clk.periodSet = false;
}

constexpr PlatformTimer win32Timer = {"win32", nowMs, calendarUtc, armOneShot, shutdownTimer};
}  // namespace

const PlatformTimer* W32timer() { return &win32Timer; }

void W32clockCounts(uint32_t* callbacks, uint32_t* sinceFirstArmMs) {
    *callbacks = clk.callbacks;
    *sinceFirstArmMs = clk.armedOnce ? timeGetTime() - clk.firstArmMs : 0;
}
