// frameclock_test.cpp - the clock thread: callbacks off the arming thread, one at a time, on a steady
// grid when each re-arms itself; hold, park and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/frameclock.h"

namespace {
std::atomic<int> running{0}, overlaps{0}, calls{0};
std::vector<uint32_t> entries;
std::thread::id armingThread;
std::atomic<bool> offThread{true};
int limit = 0;

void busy(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
    }
}

void tick() {
    if (running.fetch_add(1) != 0) overlaps++;
    if (std::this_thread::get_id() == armingThread) offThread = false;
    entries.push_back(CLKtimer.nowMs());
    busy(4);   // a frame's work
    running--;
    if (++calls < limit) CLKtimer.armOneShot(16, tick);
}

void waitFor(int n, int maxMs) {
    for (int i = 0; i < maxMs && calls < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

TEST(FrameClock, ReArmedCallbacksKeepTheGrid) {
    CLKresetForTest();
    armingThread = std::this_thread::get_id();
    entries.clear();
    calls = 0;
    limit = 40;
    CLKtimer.armOneShot(16, tick);
    waitFor(limit, 3000);
    ASSERT_EQ(calls.load(), limit);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_TRUE(offThread.load());
    // The work inside each callback does not stretch the period.
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < entries.size(); ++i) gaps.push_back(entries[i] - entries[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_EQ(gaps[gaps.size() / 2], 16u);
    CLKtimer.shutdown();
}

TEST(FrameClock, HoldWaitsForTheRunningCallbackAndParkReleasesIt) {
    CLKresetForTest();
    static std::atomic<int> phase{0};
    phase = 0;
    CLKtimer.armOneShot(1, [] {
        phase = 1;
        busy(50);
        phase = 2;
    });
    while (phase == 0) std::this_thread::yield();
    CLKhold();
    EXPECT_EQ(phase.load(), 2);   // returned only after the callback
    CLKtimer.armOneShot(1, [] { phase = 3; });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(phase.load(), 2);   // held: not run
    CLKrelease();
    for (int i = 0; i < 1000 && phase != 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(phase.load(), 3);

    static std::atomic<bool> letGo{false};
    phase = 0;
    CLKtimer.armOneShot(1, [] {
        phase = 1;
        CLKpark(true);
        while (!letGo) std::this_thread::yield();
    });
    while (phase == 0) std::this_thread::yield();
    CLKhold();   // does not wait for a parked callback
    letGo = true;
    CLKrelease();
    CLKtimer.shutdown();
}

TEST(FrameClock, ShutdownWaitsAndNothingRunsAfter) {
    CLKresetForTest();
    static std::atomic<int> done{0};
    done = 0;
    CLKtimer.armOneShot(1, [] {
        busy(30);
        done = 1;
        CLKtimer.armOneShot(1, [] { done = 2; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CLKtimer.shutdown();
    EXPECT_EQ(done.load(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done.load(), 1);
}

TEST(FrameClock, CalendarIsUtc) {
    CalendarTime t{};
    CLKtimer.calendarUtc(&t);
    EXPECT_GE(t.year, 2024u);
    EXPECT_GE(t.month, 1u);
    EXPECT_LE(t.month, 12u);
    EXPECT_LE(t.dayOfWeek, 6u);
    EXPECT_LT(t.milliseconds, 1000u);
}

namespace {
std::vector<char> order;
void beforeHook() { order.push_back('b'); }
void afterHook() { order.push_back('a'); }
void orderedTick() {
    order.push_back('c');
    if (++calls < limit) CLKtimer.armOneShot(1, orderedTick);
}
}  // namespace

TEST(FrameClock, HooksSurroundEveryCallback) {
    // Before: the server's answer to the last tick, awaited before the next one writes its memory.
    CLKresetForTest();
    CLKsetBeforeCallback(beforeHook);
    CLKsetAfterCallback(afterHook);
    order.clear();
    calls = 0;
    limit = 5;
    CLKtimer.armOneShot(1, orderedTick);
    waitFor(limit, 1000);
    CLKtimer.shutdown();
    CLKsetBeforeCallback(nullptr);
    CLKsetAfterCallback(nullptr);
    EXPECT_EQ(std::string(order.begin(), order.end()), "bcabcabcabcabca");
}
