// kernels_bench.cpp - MPixel/s of every pixel loop over a whole 640x480 surface (items = pixels).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "engine/graphics/kernels.h"
#include "engine/graphics/surface.h"
#include "platform/headless/headless.h"

namespace {
// Times the pixel loops one by one on full 640x480 surfaces of 32 bits. Each benchmark hands a
// small lambda to run(), which sets up the surfaces before the timing, repeats the lambda and
// reports pixels per second. The surfaces are shared state reached by number through S(), so
// setUp() must have run before a lambda does.
constexpr int32_t W = 640, H = 480, SRC = 1, SRC2 = 2, DST = 3;

// A character-like source: transparent margin, soft edge, opaque body; random colours.
void setUp() {
    HLinstall(HeadlessConfig{});
    for (int32_t s : {SRC, SRC2, DST}) WGLcreateSurface(s, W, H, 32);
    // One generator runs on through all three surfaces, so their colours differ while their alpha
    // masks are identical.
    std::mt19937 rng(1);
    for (int32_t s : {SRC, SRC2, DST}) {
        const Surface* surf = WGLsurface(s);
        for (int32_t y = 0; y < H; ++y) {
            // The cast keeps the offset signed and pointer-wide, so a negative stride, as in a
            // bottom-up surface, also works.
            auto* row = reinterpret_cast<uint32_t*>(surf->row0 + intptr_t(y) * surf->stride);
            for (int32_t x = 0; x < W; ++x) {
                const int32_t edge = std::min({x, W - 1 - x, y, H - 1 - y});
                // Distance 40 still gives 0, 41 gives 16, 55 gives 240 and 56 gives 255. About 63
                // % of the pixels end up opaque, 28 % fully transparent and 9 % in between, which
                // matters to any loop that treats these cases differently.
                const uint32_t alpha = edge < 40 ? 0 : edge < 56 ? uint32_t(16 * (edge - 40)) : 255;
                row[x] = alpha << 24 | (rng() & 0xFFFFFF);
            }
        }
    }
}

const Surface* S(int32_t i) { return WGLsurface(i); }

// The destination is not refilled between iterations, so a loop that reads it works on its own
// previous result.
template <class Body>
void run(benchmark::State& state, Body body) {
    setUp();
    for (auto _ : state) {
        body();
        // Makes the compiler assume memory is read here, so the pixel writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    // The cast comes first to keep the product in 64 bits: at 307,200 pixels each, 6,991
    // iterations would already overflow 32.
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}

const Rect ALL{0, 0, W, H};

void BM_CopyKey(benchmark::State& st) {
    // With random 24-bit colours a pixel matches this key about once in 16.7 million, so nearly
    // every pixel is copied and the cost of the key test shows.
    run(st, [] { pixCopyKey(S(SRC)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(DST)->stride, 0x00123456u); });
}
void BM_BlockCopy(benchmark::State& st) {
    run(st, [] { WGLbltCopy(SRC, ALL, DST, 0, 0, NO_KEY); });
}
void BM_ConstAlpha(benchmark::State& st) {
    run(st, [] { pixConstAlpha(S(SRC)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(DST)->stride, NO_KEY, 100); });
}
void BM_Fade(benchmark::State& st) {
    run(st, [] { pixFade(S(SRC)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(DST)->stride, NO_KEY, 100, 0x203040); });
}
void BM_CrossFade(benchmark::State& st) {
    run(st, [] { pixCrossFade(S(SRC)->row0, S(SRC2)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(SRC2)->stride, S(DST)->stride, NO_KEY, 100); });
}
void BM_Alpha(benchmark::State& st) {
    run(st, [] { pixAlpha(S(SRC)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(DST)->stride); });
}
void BM_AlphaScaled(benchmark::State& st) {
    run(st, [] { pixAlphaScaled(S(SRC)->row0, W, H, S(DST)->row0, S(SRC)->stride, S(DST)->stride, 200); });
}
void BM_WaveColumns(benchmark::State& st) {
    run(st, [] {
        pixWaveColumns(S(SRC)->row0, S(SRC)->stride, S(DST)->row0, S(DST)->stride, ALL, 0, 0,
                       WaveParams{0, 0, W, H, 0, 300, 8, 0, NO_KEY});
    });
}
void BM_WaveRows(benchmark::State& st) {
    // Same rectangle and parameters as BM_WaveColumns, so the two rates compare directly.
    run(st, [] {
        pixWaveRows(S(SRC)->row0, S(SRC)->stride, S(DST)->row0, S(DST)->stride, ALL, 0, 0,
                    WaveParams{0, 0, W, H, 0, 300, 8, 0, NO_KEY});
    });
}
// The same bytes through memcpy, for scale.
void BM_Memcpy(benchmark::State& st) {
    run(st, [] {
        // Goes row by row, 2,560 bytes each, because the two strides need not equal the row size.
        for (int32_t y = 0; y < H; ++y)
            std::memcpy(S(DST)->row0 + intptr_t(y) * S(DST)->stride, S(SRC)->row0 + intptr_t(y) * S(SRC)->stride, size_t(W) * 4);
    });
}
}  // namespace

BENCHMARK(BM_CopyKey);
BENCHMARK(BM_BlockCopy);
BENCHMARK(BM_ConstAlpha);
BENCHMARK(BM_Fade);
BENCHMARK(BM_CrossFade);
BENCHMARK(BM_Alpha);
BENCHMARK(BM_AlphaScaled);
BENCHMARK(BM_WaveColumns);
BENCHMARK(BM_WaveRows);
BENCHMARK(BM_Memcpy);
