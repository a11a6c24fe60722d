// pixman_bench.cpp - an outside yardstick on the very same buffers: pixman's OVER (a8r8g8b8 onto
// x8r8g8b8) and SRC over a whole 640x480 frame. Built only when pixman is found.
#include <pixman.h>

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

void BM_PixmanOverSprite(benchmark::State& s) { composite(s, PIXMAN_OP_OVER, true); }
void BM_PixmanOverRandom(benchmark::State& s) { composite(s, PIXMAN_OP_OVER, false); }
void BM_PixmanSrc(benchmark::State& s) { composite(s, PIXMAN_OP_SRC, false); }
BENCHMARK(BM_PixmanOverSprite)->Name("pixman/over/sprite");
BENCHMARK(BM_PixmanOverRandom)->Name("pixman/over/random");
BENCHMARK(BM_PixmanSrc)->Name("pixman/src/frame");
}  // namespace
