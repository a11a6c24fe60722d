// frames.cpp - the suite's shared buffers: a sprite-like frame cut from two of the show's characters,
// random frames, and the display set-up the compositor benchmarks use.
#include "frames.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/loader.h"
#include "platform/headless/headless.h"

namespace {
// The size is a multiple of the alignment, as aligned_alloc requires: 640 * 480 * 4 = 1228800 = 64
// * 19200. The pixels start uninitialised, and copies of a Frame share one buffer.
Frame allocate() {
    Frame f;
    f.px = static_cast<uint32_t*>(std::aligned_alloc(64, size_t(FRAME_PIXELS) * 4));
    return f;
}

void fillRandom(Frame& f, uint32_t seed, uint32_t mask) {
    // A fixed seed gives the same pixels on every run, so timings stay comparable; a mask of
    // 0x00FFFFFF leaves alpha at 0.
    std::mt19937 rng(seed);
    for (int64_t i = 0; i < FRAME_PIXELS; ++i) f.px[i] = uint32_t(rng()) & mask;
}

// Two narrow characters of the show side by side (336 + 304 columns), top row first. Without the
// built-in pictures: a transparent margin, a 16-pixel soft edge and an opaque body.
void fillSprite(Frame& f) {
    installDisplay();
    const bool shown = loadShowPicture(3, 264, true) && loadShowPicture(4, 267, true);
    std::mt19937 rng(3);
    for (int32_t y = 0; y < FRAME_H; ++y)
        for (int32_t x = 0; x < FRAME_W; ++x) {
            uint32_t v;
            if (shown) {
                const Surface* s = WGLsurface(x < 336 ? 3 : 4);
                // Column 336 of the frame is column 0 of surface 4. The row offset is computed in
                // signed pointer width, so a negative stride works too.
                std::memcpy(&v, s->row0 + intptr_t(y) * s->stride + 4 * (x < 336 ? x : x - 336), 4);
            } else {
                const int32_t edge = std::min({x % 320 - 20, 300 - x % 320, y - 30});
                // The pattern repeats every 320 columns. Well below the top margin, x = 25 gives
                // edge 5 and alpha 80, x = 35 gives 15 and 240, and x = 36 gives 16 and 255.
                const uint32_t alpha = edge < 0 ? 0 : edge < 16 ? uint32_t(16 * edge) : 255;
                v = alpha << 24 | (uint32_t(rng()) & 0xFFFFFF);
            }
            f.px[y * FRAME_W + x] = v;
        }
    // Only after the last pixel is copied out, since the loop reads the surfaces directly.
    WGLreleaseDisplay();
}

std::vector<uint32_t> firstDest;
}  // namespace

const SharedFrames& sharedFrames() {
    static const SharedFrames frames = [] {
        SharedFrames f{allocate(), allocate(), allocate(), allocate()};
        fillSprite(f.sprite);
        fillRandom(f.random, 1, 0xFFFFFFFFu);
        fillRandom(f.second, 2, 0xFFFFFFFFu);
        fillRandom(f.dest, 4, 0x00FFFFFFu);
        // Must follow the fill of dest: this copy is what resetDest restores.
        firstDest.assign(f.dest.px, f.dest.px + FRAME_PIXELS);
        return f;
    }();
    return frames;
}

void resetDest() {
    // This call also builds the frames on first use, so firstDest is filled before it is read.
    const SharedFrames& f = sharedFrames();
    std::memcpy(f.dest.px, firstDest.data(), size_t(FRAME_PIXELS) * 4);
}

AlphaMix alphaMix(const Frame& f) {
    int64_t clear = 0, opaque = 0;
    for (int64_t i = 0; i < FRAME_PIXELS; ++i) {
        clear += (f.px[i] >> 24) == 0;
        opaque += (f.px[i] >> 24) == 255;
    }
    const double n = double(FRAME_PIXELS);
    // Every pixel falls in exactly one class, so the three shares add up to 1.
    return {double(clear) / n, double(opaque) / n, double(FRAME_PIXELS - clear - opaque) / n};
}

void setPixelsProcessed(benchmark::State& state, int64_t pixelsPerIteration) {
    state.SetItemsProcessed(int64_t(state.iterations()) * pixelsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * pixelsPerIteration * 4);
}

void installDisplay() {
    HLinstall(HeadlessConfig{});
    WGLresetTilesForTest();
    WGLinitDisplay(FRAME_W, FRAME_H, DisplayChoices{0, 0, 0, FRAME_W, FRAME_H, 32});
}

bool loadShowPicture(int32_t surface, int32_t id, bool alpha) {
    return (alpha ? WGLloadResAlpha(surface, id) : WGLloadRes(surface, id)) && WGLsurface(surface);
}
