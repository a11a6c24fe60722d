// timer.cpp - the frame clock on Windows: a one-shot multimedia timer whose callback only posts a
// message; the armed callback then runs on the thread that armed it, inside its message loop.
#include "platform/win32/win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace {
constexpr UINT kTickMessage = WM_APP + 1;

HWND clockWindow = nullptr;                 // message-only window of the arming thread
std::atomic<void (*)()> armedCallback{nullptr};
std::atomic<UINT> pendingTimer{0};
std::atomic<bool> stopped{false};

// The multimedia timer's thread may only post, arm timers and write debug text, so drawing waits
// for the window thread.
void CALLBACK timerFired(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    pendingTimer.store(0);
    if (!stopped.load()) PostMessageA(clockWindow, kTickMessage, 0, 0);
}

LRESULT CALLBACK clockProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kTickMessage) {
        void (*callback)() = armedCallback.exchange(nullptr);
        if (callback && !stopped.load()) callback();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool ensureClockWindow() {
    if (clockWindow) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = clockProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "YukiwariFrameClock";
    RegisterClassA(&wc);
    clockWindow = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return clockWindow != nullptr;
}

uint32_t nowMs() { return timeGetTime(); }

void calendarUtc(CalendarTime* out) {
    SYSTEMTIME t;
    GetSystemTime(&t);
    *out = CalendarTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// A failure to arm is not reported: no further tick happens, as with the system's own clock.
void armOneShot(uint32_t delayMs, void (*callback)()) {
    if (stopped.load() || !ensureClockWindow()) return;
    armedCallback.store(callback);
    pendingTimer.store(timeSetEvent(delayMs, 1, timerFired, 0, TIME_ONESHOT | TIME_CALLBACK_FUNCTION));
}

void shutdownTimer() {
    stopped.store(true);
    if (UINT id = pendingTimer.exchange(0)) timeKillEvent(id);
    armedCallback.store(nullptr);
}

constexpr PlatformTimer win32Timer = {"win32", nowMs, calendarUtc, armOneShot, shutdownTimer};
}  // namespace

const PlatformTimer* W32timer() { return &win32Timer; }
