// lifecycle_tsan_test.cpp - the saver started and destroyed many times while a real clock thread ticks:
// destroys land before the first tick, between ticks and in the middle of ticks that compose a full
// screen. Built with ThreadSanitizer (scripts/tsan.sh), any report fails the run; the checks here also
// hold without it: no tick works after destroy, and every cycle ends with the engine released.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/surface.h"
#include "engine/script/script.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"
#include "thread_timer.h"
#include "tools/asm/asm.h"

namespace {
int windowToken;
void* const kWindow = &windowToken;

// Every frame a dissolve step between two full-screen surfaces, a full-screen blended sprite over a
// background, and now and then a fill and a surface made anew: ticks long enough to be caught midway.
constexpr const char* kBusyShow = R"(
label 0 boot:
    CreateSurf 0, 640, 480, 1, grid
    CreateSurf 1, 640, 480, 1, grid
    SurfFill 0, 0x102030
    SurfFill 1, 0xC0A080
    CreateThread 0, 0, back
    CreateThread 1, 0, blended
label 1 cycle:
    work[1] = 0
    work[4] = 2
    work[5] = 0
label 2 dissolve:
    StopMidi
    Wait 1
    work[5]++
    Loop dissolve, 16
    SurfFill 1, random(16777216)
    CreateSurf 2, 64 + random(64), 48, 0, 0
    Jump cycle
label 3 grid:
    words 640, 480
label 4 back:
    cell = 0
    drawPriority = 0
    flags = 0x20000000
    Halt
label 5 blended:
    cell = 0x10000
    drawPriority = 1
    effect1 = 100
    flags = 0x20010000
label 6 drift:
    Wait 1
    x = random(9) - 4
    y = random(9) - 4
    Jump drift
)";

class LifecycleThreads : public ::testing::Test {
protected:
    void SetUp() override {
        const AsmResult show = ASMassemble(kBusyShow, "busy.yks");
        ASSERT_TRUE(show.ok) << (show.errors.empty() ? "" : show.errors[0]);
        PLTresourceClearAdded();
        PLTresourceAdd("SCRIPT", 103, show.image.data(), uint32_t(show.image.size()));
        dir = std::filesystem::temp_directory_path() / ("yk_tsan_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
        settingsSetBaseDir(dir.c_str());
        start = std::filesystem::current_path();
    }
    void TearDown() override {
        settingsSetBaseDir("");
        std::filesystem::current_path(start);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir, start;
};

TEST_F(LifecycleThreads, StartAndDestroyWhileTheClockTicks) {
    // YUKIWARI_TSAN_CYCLES sets a longer run; the default keeps the sanitizer run near a minute.
    const char* given = std::getenv("YUKIWARI_TSAN_CYCLES");
    const int kCycles = given && std::atoi(given) > 0 ? std::atoi(given) : 100;
    std::mt19937 rng(1);
    int destroyedMidTick = 0, cyclesWithTicks = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        HLinstall(HeadlessConfig{});
        hostReset();
        TTstart();
        const uint32_t drawnBefore = frameClock.drawnFrames;
        ASSERT_EQ(saverWindowProc(kWindow, HOST_MSG_CREATE, 0, 0), 0);
        // At once (before the first tick), at a random moment after a few ticks, or as soon as a
        // tick is seen running.
        if (cycle % 3 != 0) {
            const uint32_t waitTicks = 1 + rng() % 4;
            while (frameClock.tickCount < waitTicks) std::this_thread::yield();
            if (cycle % 3 == 1) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 16000));
            else while (!TTinCallback()) std::this_thread::yield();
        }
        const bool midTick = TTinCallback();
        saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
        destroyedMidTick += midTick;
        cyclesWithTicks += frameClock.drawnFrames != drawnBefore;

        // The clock keeps firing after destroy; its ticks find the saver stopped and draw nothing.
        const uint32_t drawnAtDestroy = frameClock.drawnFrames;
        const uint32_t callbacksAtDestroy = TTcallbacks();
        while (TTcallbacks() < callbacksAtDestroy + 2) std::this_thread::yield();
        EXPECT_EQ(frameClock.drawnFrames, drawnAtDestroy);
        EXPECT_EQ(host.active, 0);
        EXPECT_EQ(host.running, 0);
        EXPECT_EQ(WGLsurface(SURF_BACK), nullptr);
        TTstop();
        EXPECT_EQ(TTdoubleArms(), 0u);   // one clock at a time
    }
    // The test only means something when destroys really met running ticks.
    EXPECT_GT(destroyedMidTick, kCycles / 4) << "destroys during a tick: " << destroyedMidTick;
    // A third of the cycles destroy at once, so on a loaded machine about half see a drawn frame.
    EXPECT_GT(cyclesWithTicks, kCycles / 4);
    std::printf("%d cycles, %d destroyed during a tick, %d with drawn frames\n", kCycles, destroyedMidTick,
                cyclesWithTicks);
}

// Mouse movements on the window thread while the clock thread counts ticks and draws.
TEST_F(LifecycleThreads, MouseFilterWhileTicking) {
    static int passedOn;
    passedOn = 0;
    shellDefaultProc = [](void*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return ++passedOn, 0; };
    HLinstall(HeadlessConfig{});
    hostReset();
    TTstart();
    saverWindowProc(kWindow, HOST_MSG_CREATE, 0, 0);
    for (int i = 0; frameClock.tickCount < 20; ++i) {
        saverWindowProc(kWindow, HOST_MSG_MOUSEMOVE, 0, static_cast<intptr_t>((i % 3) | (i % 5) << 16));
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
    TTstop();
    shellDefaultProc = nullptr;
    EXPECT_GT(passedOn, 0);   // from the tenth tick on, moves away from the reference reach the shell
}
}  // namespace
