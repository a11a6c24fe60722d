// compositor_bench.cpp - cost of one composed frame of the heaviest scene and of transition steps.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/transition.h"
#include "engine/script/script.h"
#include "platform/headless/headless.h"

namespace {

uint32_t& pixelAt(int32_t surf, int32_t x, int32_t y) {
    Surface* s = WGLsurface(surf);
    return reinterpret_cast<uint32_t*>(s->row0 + static_cast<intptr_t>(y) * s->stride)[x];
}

// Character pictures: a transparent margin, a soft edge and an opaque body, like the show's.
void paintCharacter(int32_t surf, uint32_t seed) {
    std::mt19937 rng(seed);
    const Surface* s = WGLsurface(surf);
    for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x) {
            const int32_t edge = std::min({x, s->width - 1 - x, y});
            const uint32_t alpha = edge < 40 ? 0 : edge < 56 ? static_cast<uint32_t>(16 * (edge - 40)) : 255;
            pixelAt(surf, x, y) = alpha << 24 | (rng() & 0xFFFFFF);
        }
}

void paintRandom(int32_t surf, uint32_t seed) {
    std::mt19937 rng(seed);
    const Surface* s = WGLsurface(surf);
    for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x) pixelAt(surf, x, y) = rng() & 0xFFFFFF;
}

void setUp() {
    HLinstall(HeadlessConfig{});
    WGLresetTilesForTest();
    WGLinitDisplay(640, 480, DisplayChoices{0, 0, 0, 640, 480, 32});
}

ScriptThread sprite(int32_t surf, int32_t x, int32_t priority, uint32_t flags) {
    ScriptThread t{};
    t.m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE | flags);
    t.m[MEM_cell] = surf << 16;
    t.m[MEM_x] = x;
    t.m[MEM_drawPriority] = priority;
    t.m[MEM_effect1] = 200;
    return t;
}

void addRates(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // 60 x the time of one iteration: the share of one core that 60 per second would take.
    state.counters["core_at_60"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The show's heaviest frame: the full-screen background and four narrow characters with per-pixel
// alpha, every tile marked. Argument: 0 = plain alpha, 1 = alpha scaled below 1.0 (always blends).
void BM_ComposeHeaviestFrame(benchmark::State& state) {
    setUp();
    WGLcreateSurface(0, 640, 480, 32);
    paintRandom(0, 1);
    const uint32_t mode = state.range(0) ? SPR_ALPHA_SCALED : SPR_ALPHA;
    ScriptThread threads[5] = {sprite(0, 0, 0, 0)};
    for (int32_t i = 0; i < 4; ++i) {
        WGLcreateSurface(3 + i, 336, 480, 32);
        paintCharacter(3 + i, 10 + static_cast<uint32_t>(i));
        threads[1 + i] = sprite(3 + i, -48 + 101 * i, 1 + i, mode);
    }
    ScriptThread* list[] = {&threads[0], &threads[1], &threads[2], &threads[3], &threads[4], nullptr};
    WGLmarkDrawRect(nullptr);
    for (auto _ : state) {
        WGLcompose(list);
        benchmark::DoNotOptimize(WGLsurface(SURF_BACK)->row0[0]);
    }
    addRates(state);
    WGLreleaseDisplay();
}
BENCHMARK(BM_ComposeHeaviestFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame followed by presentation of every run (12 row copies into the headless window).
void BM_ComposeAndPresent(benchmark::State& state) {
    setUp();
    WGLcreateSurface(0, 640, 480, 32);
    paintRandom(0, 1);
    ScriptThread threads[5] = {sprite(0, 0, 0, 0)};
    for (int32_t i = 0; i < 4; ++i) {
        WGLcreateSurface(3 + i, 336, 480, 32);
        paintCharacter(3 + i, 10 + static_cast<uint32_t>(i));
        threads[1 + i] = sprite(3 + i, -48 + 101 * i, 1 + i, SPR_ALPHA);
    }
    ScriptThread* list[] = {&threads[0], &threads[1], &threads[2], &threads[3], &threads[4], nullptr};
    WGLmarkDrawRect(nullptr);
    for (auto _ : state) {
        WGLcompose(list);
        WGLbltDirty();
        HLevents().clear();
    }
    addRates(state);
    WGLreleaseDisplay();
}
BENCHMARK(BM_ComposeAndPresent)->Unit(benchmark::kMicrosecond);

// One transition step. Argument: the kind. Dissolves run a step past 0 (step 0 also reshuffles).
void BM_TransitionStep(benchmark::State& state) {
    setUp();
    for (int32_t i = 0; i < 2; ++i) {
        WGLcreateSurface(i, 640, 480, 32);
        paintRandom(i, 20 + static_cast<uint32_t>(i));
    }
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    SCRwork[1] = 0;
    SCRwork[8] = 0;
    SCRwork[9] = 1;
    SCRwork[4] = static_cast<int32_t>(state.range(0));
    SCRwork[5] = 5;   // every blinds kind has 6 active bands at step 5
    for (auto _ : state) SCRtransitionStep();
    addRates(state);
    WGLreleaseDisplay();
}
BENCHMARK(BM_TransitionStep)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Step 0 of a dissolve: the reshuffle of its table plus the first copy.
void BM_DissolveStepZero(benchmark::State& state) {
    setUp();
    for (int32_t i = 0; i < 2; ++i) WGLcreateSurface(i, 640, 480, 32);
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    SCRwork[1] = 0;
    SCRwork[8] = 0;
    SCRwork[9] = 1;
    SCRwork[4] = static_cast<int32_t>(state.range(0));
    SCRwork[5] = 0;
    for (auto _ : state) SCRtransitionStep();
    WGLreleaseDisplay();
}
BENCHMARK(BM_DissolveStepZero)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_BuildTransitionOrders(benchmark::State& state) {
    for (auto _ : state) {
        SCRrandomState = 1;
        WGLbuildTransitionOrders(SCRrandom);
    }
}
BENCHMARK(BM_BuildTransitionOrders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
