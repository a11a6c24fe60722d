// pixman_bench.cpp - an outside yardstick on the very same buffers: pixman's OVER (a8r8g8b8 onto
// x8r8g8b8) and SRC over a whole 640x480 frame. Built only when pixman is found.
#include <pixman.h>

#include "engine/graphics/kernels_dispatch.h"
#include "frames.h"

namespace {
void composite(benchmark::State& state, pixman_op_t op, bool sprite) {
    const SharedFrames& f = sharedFrames();
    resetDest();
    const Frame& s = sprite ? f.sprite : f.random;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, FRAME_W, FRAME_H, s.px, s.stride());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, FRAME_W, FRAME_H, f.dest.px, f.dest.stride());
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, FRAME_W, FRAME_H);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    setPixelsProcessed(state, FRAME_PIXELS);
}

// pixman's OVER and pixAlpha on the path in use, in turn on the same buffers: `ratio` is how many
// times faster pixAlpha is.
void overPair(benchmark::State& state, bool sprite) {
    const SharedFrames& f = sharedFrames();
    resetDest();
    const Frame& s = sprite ? f.sprite : f.random;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, FRAME_W, FRAME_H, s.px, s.stride());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, FRAME_W, FRAME_H, f.dest.px, f.dest.stride());
    const PixKernels& k = pixKernelsActive();
    runPair(state, [&] { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, FRAME_W, FRAME_H); },
            [&] { k.alpha(s.bytes(), FRAME_W, FRAME_H, f.dest.bytes(), s.stride(), f.dest.stride()); });
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_PixmanOverSprite(benchmark::State& s) { composite(s, PIXMAN_OP_OVER, true); }
void BM_PixmanOverRandom(benchmark::State& s) { composite(s, PIXMAN_OP_OVER, false); }
void BM_PixmanSrc(benchmark::State& s) { composite(s, PIXMAN_OP_SRC, false); }
BENCHMARK(BM_PixmanOverSprite)->Name("pixman/over/sprite");
BENCHMARK(BM_PixmanOverRandom)->Name("pixman/over/random");
BENCHMARK(BM_PixmanSrc)->Name("pixman/src/frame");
void BM_OverPairSprite(benchmark::State& s) { overPair(s, true); }
void BM_OverPairRandom(benchmark::State& s) { overPair(s, false); }
BENCHMARK(BM_OverPairSprite)->Name("pair/pixman-over-vs-pixAlpha/sprite");
BENCHMARK(BM_OverPairRandom)->Name("pair/pixman-over-vs-pixAlpha/random");
}  // namespace
