// lifecycle_test.cpp - the saver lifecycle on the headless backend: start order, the frame clock's skip
// rule and whole-buffer copies, the small window, the mouse filter, destroy and the fatal exit, and the
// frame guard between a tick and the release.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/surface.h"
#include "engine/script/script.h"
#include "engine/files/fileio.h"
#include "host/frameguard.h"
#include "host/hoststate.h"
#include "host_fixture.h"
#include "platform/resources.h"

namespace {
int windowToken;
void* const kWindow = &windowToken;

// Platform requests in the order they happen, with the facts the start order depends on.
std::vector<std::string> calls;
PlatformVideo recVideo;
PlatformTimer recTimer;
const PlatformVideo* baseVideo;
const PlatformTimer* baseTimer;

int shellCalls;
intptr_t shellAnswer(void*, uint32_t, uintptr_t, intptr_t) {
    ++shellCalls;
    return 77;
}

void installRecorder() {
    calls.clear();
    baseVideo = platformVideo;
    baseTimer = platformTimer;
    recVideo = *baseVideo;
    recTimer = *baseTimer;
    recVideo.windowRaise = [] { calls.push_back("raise"); };
    recVideo.desktopMeasure = [](int32_t* w, int32_t* h, int32_t* d) {
        calls.push_back("settings");
        baseVideo->desktopMeasure(w, h, d);
    };
    recVideo.windowMeasure = [](int32_t* w, int32_t* h) {
        calls.push_back("measure");
        baseVideo->windowMeasure(w, h);
    };
    // The transition orders draw from the generator's start state before the display is set up.
    recVideo.windowAcquire = [] {
        calls.push_back(SCRrandomState != 1 ? "orders+display" : "display");
        return baseVideo->windowAcquire();
    };
    recVideo.windowShow = [] { calls.push_back("show"); };
    recTimer.calendarUtc = [](CalendarTime* c) {
        calls.push_back("reset");
        baseTimer->calendarUtc(c);
    };
    recTimer.armOneShot = [](uint32_t delay, void (*cb)()) {
        if (calls.empty() || calls.back().rfind("arm", 0) != 0)
            calls.push_back("arm " + std::to_string(delay) + " work0=" + std::to_string(SCRwork[0]) +
                            " active=" + std::to_string(host.active.load()) +
                            " running=" + std::to_string(host.running.load()) +
                            " tick=" + std::to_string(frameClock.tickCount.load()));
        baseTimer->armOneShot(delay, cb);
    };
    platformVideo = &recVideo;
    platformTimer = &recTimer;
}

// label 0: Halt. The boot thread stands still; the show draws nothing.
const uint8_t kHaltScript[] = {'S', 'C', '3', 0, 8, 0, 0, 0, 0x08};

class Lifecycle : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        SCRresetState();
        WGLresetState();
        SCRrandomState = 1;
        PLTresourceClearAdded();
        PLTresourceAdd("SCRIPT", 103, kHaltScript, sizeof kHaltScript);
        shellCalls = 0;
        shellDefaultProc = shellAnswer;
    }
    void TearDown() override {
        if (host.running) saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
        shellDefaultProc = nullptr;
        HostFixture::TearDown();
    }
    void install(int32_t w, int32_t h) {
        HeadlessConfig c;
        c.windowWidth = w;
        c.windowHeight = h;
        c.clockMs = 5000;
        HLinstall(c);
    }
    void create() { ASSERT_EQ(saverWindowProc(kWindow, HOST_MSG_CREATE, 0, 0), 0); }
    // Fires one callback; true when it drew.
    bool fire(uint32_t ms) {
        const uint32_t before = frameClock.drawnFrames;
        EXPECT_TRUE(HLtimerFire(ms));
        return frameClock.drawnFrames != before;
    }
    size_t wholeCopies() {
        size_t n = 0;
        for (const HeadlessEvent& e : HLevents())
            n += e.kind == "copy" && e.a == 0 && e.b == 0 && e.c == 640 && e.d == 480;
        return n;
    }
};
}  // namespace

TEST_F(Lifecycle, StartOrder) {
    writeBytes(dir / "Yukiwari.ini", "011345");
    installRecorder();
    create();
    const std::vector<std::string> expected = {
        "raise", "settings", "measure", "orders+display", "show", "reset",
        "arm 16 work0=345 active=1 running=1 tick=0"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(host.saverWindow, kWindow);
    EXPECT_EQ(host.smallWindow, 0);
    EXPECT_NE(WGLsurface(SURF_BACK), nullptr);
    EXPECT_NE(SCRgroupFirst(0), nullptr);   // the boot thread
}

// Rows: the time between callbacks, then what each of the first nine callbacks does (D drawn, L logic).
TEST_F(Lifecycle, SkipRule) {
    struct Case {
        uint32_t startClock, ms;
        const char* pattern;
    } cases[] = {
        {5000, 16, "DDDDDDDDD"},
        {5000, 0, "DDDDDDDDD"},
        {5000, 17, "LLDLLDLLD"},
        {5000, 20, "LLDLLDLLD"},
        {0xFFFFFFF0u, 16, "DDDDDDDDD"},   // the millisecond clock wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        hostReset();
        install(640, 480);
        HLclockSet(c.startClock);
        create();
        std::string got;
        for (int i = 0; i < 9; ++i) got += fire(c.ms) ? 'D' : 'L';
        EXPECT_EQ(got, c.pattern);
        saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
    }
}

// A late callback counts from the entry of the previous one, not from its end.
TEST_F(Lifecycle, LateCallbacksRecoverAfterTwo) {
    install(640, 480);
    create();
    std::string got;
    for (uint32_t ms : {16u, 40u, 40u, 40u, 16u, 40u, 16u}) got += fire(ms) ? 'D' : 'L';
    EXPECT_EQ(got, "DLLDDLD");
    EXPECT_EQ(frameClock.tickCount, 7u);
}

TEST_F(Lifecycle, WholeBufferEveryNinthCallback) {
    install(640, 480);
    create();
    std::vector<int> at;
    for (int i = 1; i <= 27; ++i) {
        const size_t before = wholeCopies();
        fire(16);
        if (wholeCopies() != before) at.push_back(i);
    }
    EXPECT_EQ(at, (std::vector<int>{9, 18, 27}));
}

TEST_F(Lifecycle, WholeBufferWaitsForDrawnCallback) {
    install(640, 480);
    create();
    std::vector<int> at;
    for (int i = 1; i <= 20; ++i) {
        const size_t before = wholeCopies();
        fire(i == 9 ? 30 : 16);   // the ninth callback is logic only
        if (wholeCopies() != before) at.push_back(i);
    }
    EXPECT_EQ(at, (std::vector<int>{10, 19}));
}

TEST_F(Lifecycle, SmallWindowStretchesEveryDrawnFrame) {
    struct Size {
        int32_t w, h, small;
    } sizes[] = {{640, 480, 0}, {639, 480, 1}, {640, 479, 1}, {1024, 768, 0}};
    for (const Size& s : sizes) {
        hostReset();
        install(s.w, s.h);
        create();
        EXPECT_EQ(host.smallWindow, s.small) << s.w << "x" << s.h;
        saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
    }
    hostReset();
    install(152, 112);
    create();
    for (int i = 0; i < 20; ++i) fire(16);
    size_t stretches = 0, copies = 0, modes = 0;
    for (const HeadlessEvent& e : HLevents()) {
        if (e.kind == "stretch") {
            ++stretches;
            EXPECT_EQ(e.c, 152);
            EXPECT_EQ(e.d, 112);
        }
        copies += e.kind == "copy";
        modes += e.kind == "mode";
    }
    EXPECT_EQ(stretches, 20u);
    EXPECT_EQ(copies, 0u);
    EXPECT_EQ(modes, 0u);   // the preview changes no display mode
    EXPECT_EQ(frameClock.fullPresentCounter, 20u);
}

TEST_F(Lifecycle, MouseFilter) {
    auto move = [](int32_t x, int32_t y) {
        const uint32_t bits = (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu);
        return saverWindowProc(kWindow, HOST_MSG_MOUSEMOVE, 0, static_cast<intptr_t>(bits));
    };
    install(640, 480);
    EXPECT_EQ(move(5, 5), 0);   // not running yet
    create();
    for (int i = 0; i < 9; ++i) {
        fire(16);
        EXPECT_EQ(move(100 + i * 50, 7), 1);   // ignored until the tenth callback
    }
    fire(16);
    EXPECT_EQ(move(65535, -1), 0);   // x unsigned, y signed: the reference
    EXPECT_EQ(mouseRefX, 65535);
    EXPECT_EQ(mouseRefY, -1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(move(65535, -1), 0);
    EXPECT_EQ(shellCalls, 0);
    EXPECT_EQ(move(65535, 3), 77);   // judged by the shell
    EXPECT_EQ(shellCalls, 1);
    // Other messages go straight to the shell.
    EXPECT_EQ(saverWindowProc(kWindow, 0x0100, 0, 0), 77);
}

TEST_F(Lifecycle, DestroyStopsTicksButNotTheClock) {
    install(640, 480);
    EXPECT_EQ(saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0), 0);   // not running: nothing at all
    EXPECT_TRUE(HLevents().empty());
    create();
    fire(16);
    EXPECT_EQ(saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0), 0);
    EXPECT_EQ(host.running, 0);
    EXPECT_EQ(host.active, 0);
    EXPECT_EQ(WGLsurface(SURF_BACK), nullptr);
    ASSERT_FALSE(HLevents().empty());
    EXPECT_EQ(HLevents().back().kind, "quit");
    EXPECT_EQ(HLevents().back().a, 1);
    const uint32_t drawn = frameClock.drawnFrames;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HLtimerFire(16));   // still re-armed
    EXPECT_EQ(frameClock.drawnFrames, drawn);
    EXPECT_EQ(frameTick(0), 1);
}

namespace {
// The shell's close: synchronous, the destroy message runs before the call returns.
void closeRunsDestroy(int32_t code) {
    std::fprintf(stderr, "close %d\n", code);
    saverWindowProc(host.saverWindow, HOST_MSG_DESTROY, 0, 0);
}
void quitToStderr(int32_t code) { std::fprintf(stderr, "quit %d back=%d\n", code, WGLsurface(SURF_BACK) != nullptr); }
}  // namespace

TEST_F(Lifecycle, FatalExitDestroysFirst) {
    install(640, 480);
    create();
    static PlatformVideo video;
    video = *platformVideo;
    video.windowClose = closeRunsDestroy;
    video.postQuit = quitToStderr;
    platformVideo = &video;
    EXPECT_EXIT(fatalExit(5), ::testing::ExitedWithCode(1), "close 5\nquit 1 back=0");
}

TEST_F(Lifecycle, FatalExitWithoutWindowClosesNothing) {
    install(640, 480);
    static PlatformVideo video;
    video = *platformVideo;
    video.windowClose = closeRunsDestroy;
    platformVideo = &video;
    EXPECT_EXIT(fatalExit(1), ::testing::ExitedWithCode(1), "^$");
}

// Destroy waits for a tick that is already working before it releases anything.
namespace {
std::atomic<int> released{0};
void windowReleaseNoted() {
    released = 1;
    baseVideo->windowRelease();
}
}  // namespace

TEST_F(Lifecycle, DestroyWaitsForRunningTick) {
    install(640, 480);
    baseVideo = platformVideo;
    static PlatformVideo video;
    video = *platformVideo;
    video.windowRelease = windowReleaseNoted;
    platformVideo = &video;
    released = 0;
    create();
    std::atomic<int> stage{0};
    std::thread tick([&] {
        FrameGuardTick guard;
        stage = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(released, 0);   // nothing released under the tick
        stage = 2;
    });
    while (stage == 0) std::this_thread::yield();
    saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(released, 1);
    tick.join();
}

namespace {
std::atomic<int> closeStage{0};
void closeFromOtherThread(int32_t) {
    closeStage = 1;   // like a synchronous message to the window thread: wait until it has run
    while (closeStage != 2) std::this_thread::yield();
}
std::atomic<int> promptStage{0};
int promptUntilDestroyed(const char*) {
    promptStage = 1;
    while (promptStage != 2) std::this_thread::yield();
    return 1;   // Retry, but the saver is gone by now
}
}  // namespace

// A tick that ends the program closes the window through the window thread; the destroy there must
// not wait for the tick that is waiting for it.
TEST_F(Lifecycle, FatalExitInsideTickDoesNotDeadlock) {
    EXPECT_EXIT(
        {
            install(640, 480);
            create();
            static PlatformVideo video;
            video = *platformVideo;
            video.windowClose = closeFromOtherThread;
            platformVideo = &video;
            std::thread tick([] {
                FrameGuardTick guard;
                fatalExit(1);
            });
            while (closeStage != 1) std::this_thread::yield();
            saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
            std::fprintf(stderr, "destroyed\n");
            closeStage = 2;
            tick.join();
        },
        ::testing::ExitedWithCode(1), "destroyed");
}

// The same for a tick held in the Retry/Cancel prompt: destroy goes ahead, and the tick, finding the
// saver stopped, ends the program instead of going on with a released engine.
TEST_F(Lifecycle, PromptInsideTickLetsDestroyRun) {
    EXPECT_EXIT(
        {
            install(640, 480);
            create();
            static PlatformVideo video;
            video = *platformVideo;
            video.askRetryCancel = promptUntilDestroyed;
            platformVideo = &video;
            std::thread tick([] {
                FrameGuardTick guard;
                fileReadAll("missing.sc3");
                std::fprintf(stderr, "went on\n");
            });
            while (promptStage != 1) std::this_thread::yield();
            saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
            std::fprintf(stderr, "destroyed\n");
            promptStage = 2;
            tick.join();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "destroyed\n$");
}
