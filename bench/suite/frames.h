// frames.h - the buffers every pixel benchmark of the suite shares: 640x480 frames of sprite-like
// and random pixels, a destination, and the show's own pictures loaded into surfaces.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

constexpr int32_t FRAME_W = 640, FRAME_H = 480;
constexpr int64_t FRAME_PIXELS = int64_t(FRAME_W) * FRAME_H;

// Top-down 640x480 pixel buffers, 64-byte aligned, positive stride: the form an outside library
// takes too, so every contender works on exactly these bytes.
struct Frame {
    uint32_t* px = nullptr;
    int32_t stride() const { return FRAME_W * 4; }
    uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(px); }
};

struct SharedFrames {
    Frame sprite;   // a character over a transparent margin: alpha 0 or 255 but for a soft edge
    Frame random;   // every byte random: every group of pixels blends
    Frame second;   // the cross-fade's other picture
    Frame dest;     // a background's worth of random colours, alpha 0
};
// Built on first use and kept for the run.
const SharedFrames& sharedFrames();
// Puts the destination back to its first content (benchmarks that blend keep changing it).
void resetDest();

// Share of alpha 0, alpha 255 and other in a frame, for the report.
struct AlphaMix {
    double clear, opaque, soft;
};
AlphaMix alphaMix(const Frame& f);

// Items (pixels) and bytes per iteration for the throughput columns.
void setPixelsProcessed(benchmark::State& state, int64_t pixelsPerIteration);

// The headless backend and the display, with SURF_BACK built; the show's pictures by resource id.
void installDisplay();
bool loadShowPicture(int32_t surface, int32_t id, bool alpha);

// Two contenders timed in turn, one call each per iteration, so that whatever else the machine does
// at the time falls on both alike. Reports each one's median time in microseconds (counters
// `first_us`, `second_us`) and `ratio` = first / second.
template <class First, class Second>
void runPair(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        first();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        second();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        a.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    if (a.empty()) return;
    const double ma = median(a), mb = median(b);
    state.counters["first_us"] = ma;
    state.counters["second_us"] = mb;
    state.counters["ratio"] = ma / mb;
}
