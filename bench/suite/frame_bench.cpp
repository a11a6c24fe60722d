// frame_bench.cpp - whole frames: the show's heaviest composition against plain copies of the same
// pixels, one transition step of each kind, and the built-in show itself through the real lifecycle
// (6000 callbacks, split into script step, change detection, composition and presentation).
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/transition.h"
#include "engine/script/script.h"
#include "frames.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"

namespace {
ScriptThread sprite(int32_t surf, int32_t x, int32_t priority, uint32_t flags, int32_t effect1) {
    ScriptThread t{};
    t.m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE | flags);
    t.m[MEM_cell] = surf << 16;
    t.m[MEM_x] = x;
    t.m[MEM_drawPriority] = priority;
    t.m[MEM_effect1] = effect1;
    return t;
}

// The show's heaviest frame: a background picture and the four narrow characters of a character
// scene at their places (x = -20, 94, 209, 324), every tile marked. The characters are drawn with
// `mode`: 0 plain copies of the same rectangles (the yardstick), SPR_ALPHA (the scene at rest) or
// SPR_ALPHA_SCALED at 220 (fading in).
struct HeaviestFrame {
    ScriptThread threads[5];
    ScriptThread* list[6];
    void build(uint32_t mode) {
        const int32_t xs[4] = {-20, 94, 209, 324};
        threads[0] = sprite(0, 0, 0, 0, 0);
        for (int32_t i = 0; i < 4; ++i) threads[1 + i] = sprite(3 + i, xs[i], 100 + i, mode, 220);
        for (int32_t i = 0; i < 5; ++i) list[i] = &threads[i];
        list[5] = nullptr;
    }
};
bool loadHeaviestPictures() {
    installDisplay();
    if (!loadShowPicture(0, 211, false)) return false;
    const int32_t ids[4] = {264, 267, 270, 273};
    for (int32_t i = 0; i < 4; ++i)
        if (!loadShowPicture(3 + i, ids[i], true)) return false;
    WGLmarkDrawRect(nullptr);
    return true;
}
// Pixels written per frame: the background and the on-screen part of each character.
constexpr int64_t HEAVIEST_PIXELS = FRAME_PIXELS + 4 * 336 * 480 - 20 * 480;
const uint32_t HEAVIEST_MODES[3] = {0, SPR_ALPHA, SPR_ALPHA_SCALED};

void BM_HeaviestFrame(benchmark::State& state) {
    if (!loadHeaviestPictures()) return state.SkipWithError("no built-in pictures");
    HeaviestFrame frame;
    frame.build(HEAVIEST_MODES[state.range(0)]);
    for (auto _ : state) {
        WGLcompose(frame.list);
        benchmark::ClobberMemory();
    }
    setPixelsProcessed(state, HEAVIEST_PIXELS);
    WGLreleaseDisplay();
}
BENCHMARK(BM_HeaviestFrame)->Name("frame/heaviest/plain-copies")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestFrame)->Name("frame/heaviest/alpha")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestFrame)->Name("frame/heaviest/alpha-scaled")->Arg(2)->Unit(benchmark::kMicrosecond);

// The frame with blended characters and the same frame of plain copies in turn: `ratio` is the
// blended frame's time over the copies'.
void BM_HeaviestFramePair(benchmark::State& state) {
    if (!loadHeaviestPictures()) return state.SkipWithError("no built-in pictures");
    HeaviestFrame blended, copies;
    blended.build(HEAVIEST_MODES[state.range(0)]);
    copies.build(0);
    runPair(state, [&] { WGLcompose(blended.list); }, [&] { WGLcompose(copies.list); });
    WGLreleaseDisplay();
}
BENCHMARK(BM_HeaviestFramePair)->Name("pair/heaviest-vs-plain-copies/alpha")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestFramePair)->Name("pair/heaviest-vs-plain-copies/alpha-scaled")->Arg(2)->Unit(benchmark::kMicrosecond);

// One step of each transition kind between two 640x480 pictures (kinds 3 to 5 use their own widths
// of the same surfaces). Step 5: six bands active for the blinds; the dissolves past their reshuffle.
void BM_TransitionStep(benchmark::State& state) {
    installDisplay();
    if (!loadShowPicture(0, 211, false) || !loadShowPicture(1, 212, false)) return state.SkipWithError("no built-in pictures");
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    SCRwork[1] = 0;
    SCRwork[8] = 0;
    SCRwork[9] = 1;
    SCRwork[4] = static_cast<int32_t>(state.range(0));
    SCRwork[5] = 0;
    SCRtransitionStep();   // the dissolves reshuffle at step 0
    SCRwork[5] = 5;
    for (auto _ : state) SCRtransitionStep();
    WGLreleaseDisplay();
}
BENCHMARK(BM_TransitionStep)->Name("transition/step")->DenseRange(0, 5)->ArgName("kind")->Unit(benchmark::kMicrosecond);

// --- the built-in show through the real lifecycle ---------------------------------------------------

int windowToken;
intptr_t noShellRules(void*, uint32_t, uintptr_t, intptr_t) { return 0; }

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Start as the render mode does: headless window of 640x480, no settings file, seed 1.
void startShow() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("yk_suite_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "xdg");
        ::setenv("XDG_CONFIG_HOME", (d / "xdg").c_str(), 1);
        return d;
    }();
    settingsSetBaseDir(dir.c_str());
    hostReset();
    SCRresetState();
    WGLresetTilesForTest();
    WGLdisplay = DisplayState{};
    HeadlessConfig config;
    config.clockMs = 5000;
    HLinstall(config);
    shellDefaultProc = noShellRules;
    PLTdebugCapture(true);
    saverWindowProc(&windowToken, HOST_MSG_CREATE, 0, 0);
    SCRrandomState = 1;
}
void stopShow() {
    saverWindowProc(&windowToken, HOST_MSG_DESTROY, 0, 0);
    PLTdebugClear();
}

constexpr int CALLBACKS = 6000;
uint64_t lastBackHash[2];

uint64_t backHash() {
    const Surface* s = WGLsurface(SURF_BACK);
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < s->height; ++y) {
        const uint8_t* row = s->row0 + intptr_t(y) * s->stride;
        for (int32_t i = 0; i < s->width * 4; i += 8) {
            uint64_t v;
            std::memcpy(&v, row + i, 8);
            h = (h ^ v) * 1099511628211ull;
        }
    }
    return h;
}

// 6000 real clock callbacks (every one drawn: the virtual clock steps 16 ms), timed as a whole.
void BM_ShowCallbacks(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startShow();
        state.ResumeTiming();
        const double t0 = cpuMs();
        for (int i = 0; i < CALLBACKS; ++i) {
            HLtimerFire(HOST_FRAME_MS);
            HLevents().clear();   // the headless display's record of copies would only grow
        }
        cpu += cpuMs() - t0;
        state.PauseTiming();
        lastBackHash[0] = backHash();
        stopShow();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_callback"] = cpu / double(CALLBACKS) / double(state.iterations());
}
BENCHMARK(BM_ShowCallbacks)->Name("show/callbacks6000")->Iterations(1)->Unit(benchmark::kMillisecond);

// The same 6000 callbacks with the tick's phases timed one by one, in the tick's own order (every
// callback here is drawn, and the whole buffer goes out on every ninth).
void BM_ShowPhases(benchmark::State& state) {
    double script = 0, detect = 0, compose = 0, present = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startShow();
        state.ResumeTiming();
        for (int i = 0; i < CALLBACKS; ++i) {
            frameClock.tickCount += 1;
            frameClock.fullPresentCounter += 1;
            HLclockSet(5000 + 16 * uint32_t(i + 1));
            const double t0 = cpuMs();
            SCRrunStep();
            const double t1 = cpuMs();
            SCRbuildDrawList(0);
            SCRsortDrawList();
            const double t2 = cpuMs();
            WGLcompose(SCRdrawList());
            const double t3 = cpuMs();
            if (frameClock.fullPresentCounter <= 8) {
                WGLbltDirty();
            } else {
                WGLbltPrimary();
                frameClock.fullPresentCounter = 0;
            }
            HLevents().clear();
            const double t4 = cpuMs();
            script += t1 - t0, detect += t2 - t1, compose += t3 - t2, present += t4 - t3;
        }
        state.PauseTiming();
        lastBackHash[1] = backHash();
        stopShow();
        state.ResumeTiming();
    }
    const double n = double(CALLBACKS) * double(state.iterations());
    state.counters["script_ms"] = script / n;
    state.counters["detect_ms"] = detect / n;
    state.counters["compose_ms"] = compose / n;
    state.counters["present_ms"] = present / n;
    state.counters["frame_ms"] = (script + detect + compose) / n;   // script step + change detection + composition
    // 1 when this split run ends on the same back buffer as the real callbacks above.
    state.counters["same_as_callbacks"] = lastBackHash[0] == lastBackHash[1];
}
BENCHMARK(BM_ShowPhases)->Name("show/phases6000")->Iterations(1)->Unit(benchmark::kMillisecond);

// In-process start: from installing the backend to the end of the first drawn callback (settings,
// transition tables, display, engine reset, first script step with its picture loads, first frame).
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        startShow();
        HLtimerFire(HOST_FRAME_MS);
        state.PauseTiming();
        stopShow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Name("show/start-to-first-frame")->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace
