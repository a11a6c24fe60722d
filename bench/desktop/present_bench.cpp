// present_bench.cpp - the desktop presentation's pixel work per frame: a frame where a few sprites'
// worth of pixels changed, presented by change onto an enlarged or scaled window, beside rendering
// the whole window and beside the bare comparison of two frames.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/present/presentdiff.h"

namespace {
struct Frames {
    std::vector<uint32_t> pixels;
    SurfaceBits s{};
    std::mt19937 rng{5};
    Frames() : pixels(640 * 480) {
        for (auto& p : pixels) p = rng();
        s.width = 640, s.height = 480, s.depth = 32;
        s.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        s.stride = -640 * 4;
        s.row0 = s.pixels + 479 * 640 * 4;
    }
    // About 8 % of the pixels, in sprite-sized blocks: what the show changes in a frame.
    void next() {
        for (int n = 0; n < 12; ++n) {
            int32_t x = static_cast<int32_t>(rng() % 560), y = static_cast<int32_t>(rng() % 400);
            uint32_t v = rng();
            for (int32_t j = y; j < y + 45; ++j)
                for (int32_t i = x; i < x + 45; ++i) reinterpret_cast<uint32_t*>(s.row0 + j * s.stride)[i] = v + static_cast<uint32_t>(i);
        }
    }
};

void byChange(benchmark::State& state, int32_t w, int32_t h, int32_t lw, int32_t lh, bool stretch, bool change) {
    Frames f;
    std::vector<uint32_t> image(static_cast<size_t>(w) * static_cast<size_t>(h));
    BLTtarget t{reinterpret_cast<uint8_t*>(image.data()), w * 4, w, h, lw, lh};
    BLTshown st;
    std::vector<Rect> rects;
    for (auto _ : state) {
        state.PauseTiming();
        f.next();
        rects.clear();
        state.ResumeTiming();
        if (stretch) BLTstretchByChange(&st, t, &f.s, lw, lh, &rects, change);
        else BLTcopyByChange(&st, t, &f.s, Rect{0, 0, 640, 480}, 0, 0, &rects, change);
        benchmark::DoNotOptimize(rects.data());
    }
}

void compareFrames(benchmark::State& state) {
    std::vector<uint32_t> a(640 * 480, 1), b(640 * 480, 1);
    for (auto _ : state) benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size() * 4));
}
}  // namespace

BENCHMARK_CAPTURE(byChange, enlarged, 1366, 768, 1366, 768, true, true);
BENCHMARK_CAPTURE(byChange, enlarged_whole, 1366, 768, 1366, 768, true, false);
BENCHMARK_CAPTURE(byChange, fullscreen_scaled, 1366, 768, 640, 480, false, true);
BENCHMARK_CAPTURE(byChange, preview_whole, 320, 240, 320, 240, true, false);
BENCHMARK(compareFrames);
BENCHMARK_MAIN();
