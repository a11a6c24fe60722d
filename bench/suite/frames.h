// frames.h - the buffers every pixel benchmark of the suite shares: 640x480 frames of sprite-like
// and random pixels, a destination, and the show's own pictures loaded into surfaces.
#pragma once
#include <benchmark/benchmark.h>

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
