// scale_bench.cpp - the smooth scalers against memcpy of the window bytes they write, timed in turn in
// one run (target: at most 3x), the plain twin beside them, and a frame presented by change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/scaling.h"
#include "platform/present/scale.h"

namespace {
struct Source {
    std::vector<uint32_t> pixels;
    SurfaceBits s{};
    Source() : pixels(640 * 480) {
        std::mt19937 rng(3);
        for (auto& p : pixels) p = rng();
        s.width = 640, s.height = 480, s.depth = 32;
        s.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        s.stride = -640 * 4;
        s.row0 = s.pixels + 479 * 640 * 4;
    }
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The whole rectangle rendered, then a memcpy of exactly the bytes it wrote (row by row, the same
// pitch), alternately; the time reported is the scaler's, the counter `ratio` scaler / memcpy.
void scaleVsMemcpy(benchmark::State& state, PresentScaling scaling, PresentFilter filter, int32_t w, int32_t h, bool fast) {
    Source src;
    BLTscaleUseFast(fast);
    BLTscalePlan plan;
    const Rect rect = WGLscaleRect(scaling, w, h);
    BLTbuildScalePlan(&plan, w, h, rect, 640, 480, filter);
    std::vector<uint32_t> image(static_cast<size_t>(w) * static_cast<size_t>(h)), copy(image.size(), 1);
    double scaled = 0, copied = 0;
    Rect done{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        done = BLTscale(&plan, &src.s, reinterpret_cast<uint8_t*>(image.data()), w * 4, Rect{0, 0, w, h});
        const auto t1 = std::chrono::steady_clock::now();
        for (int32_t y = done.y; y < done.y + done.h; ++y) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(done.x);
            std::memcpy(copy.data() + at, image.data() + at, static_cast<size_t>(done.w) * 4);
        }
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(image.data());
        benchmark::DoNotOptimize(copy.data());
        scaled += seconds(t0, t1);
        copied += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["ratio"] = copied > 0 ? scaled / copied : 0;
    state.counters["MB"] = double(done.w) * done.h * 4 / 1e6;
    BLTscaleUseFast(true);
}
}  // namespace

BENCHMARK_CAPTURE(scaleVsMemcpy, smooth_fit_1366x768, SCALE_FIT, FILTER_SMOOTH, 1366, 768, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, smooth_fit_1920x1080, SCALE_FIT, FILTER_SMOOTH, 1920, 1080, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, smooth_stretch_1920x1080, SCALE_STRETCH, FILTER_SMOOTH, 1920, 1080, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, sharp_smooth_fit_1920x1080, SCALE_FIT, FILTER_SHARP_SMOOTH, 1920, 1080, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, smooth_fit_3840x2160, SCALE_FIT, FILTER_SMOOTH, 3840, 2160, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, smooth_fill_3840x2160, SCALE_FILL, FILTER_SMOOTH, 3840, 2160, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, sharp_smooth_fit_3840x2160, SCALE_FIT, FILTER_SHARP_SMOOTH, 3840, 2160, true)->UseManualTime();
BENCHMARK_CAPTURE(scaleVsMemcpy, plain_smooth_fit_1920x1080, SCALE_FIT, FILTER_SMOOTH, 1920, 1080, false)->UseManualTime();

BENCHMARK_MAIN();
