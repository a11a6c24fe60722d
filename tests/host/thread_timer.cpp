// thread_timer.cpp - the threaded one-shot timer: one worker thread, one armed callback at a time, so
// callbacks never overlap; the callback re-arms from the worker thread itself.
#include "thread_timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

std::mutex lock;
std::condition_variable wake;
std::thread worker;
bool stopping = false;
void (*armed)() = nullptr;
Clock::time_point due;
std::atomic<bool> inCallback{false};
std::atomic<uint32_t> callbacks{0}, doubleArms{0};
const PlatformTimer* previous = nullptr;

void run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        wake.wait(held, [] { return stopping || armed; });
        if (stopping) return;
        if (wake.wait_until(held, due, [] { return stopping; })) return;
        void (*callback)() = armed;
        armed = nullptr;
        inCallback = true;
        held.unlock();
        callback();   // re-arms through armOneShot, which takes the lock again
        held.lock();
        inCallback = false;
        callbacks += 1;
    }
}

uint32_t nowMs() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

void calendarUtc(CalendarTime* out) { *out = CalendarTime{2026, 12, 5, 18, 12, 0, 0, 0}; }

void armOneShot(uint32_t delayMs, void (*callback)()) {
    std::lock_guard<std::mutex> held(lock);
    if (armed) doubleArms += 1;
    armed = callback;
    due = Clock::now() + std::chrono::milliseconds(delayMs);
    wake.notify_all();
}

void shutdownTimer() {
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
        armed = nullptr;
        wake.notify_all();
    }
    if (worker.joinable()) worker.join();
}

constexpr PlatformTimer threadTimer = {"thread", nowMs, calendarUtc, armOneShot, shutdownTimer};
}  // namespace

void TTstart() {
    stopping = false;
    armed = nullptr;
    callbacks = 0;
    doubleArms = 0;
    previous = platformTimer;
    platformTimer = &threadTimer;
    worker = std::thread(run);
}

void TTstop() {
    shutdownTimer();
    platformTimer = previous;
}

bool TTinCallback() { return inCallback; }
uint32_t TTcallbacks() { return callbacks; }
uint32_t TTdoubleArms() { return doubleArms; }
