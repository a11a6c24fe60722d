// kernels_bench.cpp - every rectangle loop on a whole 640x480 frame through each path (plain rule,
// SSE2, AVX2), on sprite-like and on random pixels; memcpy of the same frame for scale.
#include <cstring>
#include <string>

#include "engine/graphics/kernels.h"
#include "engine/graphics/kernels_dispatch.h"
#include "frames.h"

namespace {
enum class Loop { Copy, CopyKey, ConstAlpha, Fade, CrossFade, Alpha, AlphaScaled };

// The weights the show uses mid-fade; the key is the transparent black of a sprite's margin.
constexpr uint32_t WEIGHT = 200, SCALE = 220, COLOUR = 0x203040, KEY = 0;

void call(const PixKernels& k, Loop loop, const Frame& s, const Frame& s2, const Frame& d) {
    const int32_t st = s.stride();
    switch (loop) {
    case Loop::Copy: return k.copy(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st);
    case Loop::CopyKey: return k.copyKey(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st, KEY);
    case Loop::ConstAlpha: return k.constAlpha(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st, NO_KEY, WEIGHT);
    case Loop::Fade: return k.fade(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st, NO_KEY, WEIGHT, COLOUR);
    case Loop::CrossFade: return k.crossFade(s.bytes(), s2.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st, st, NO_KEY, WEIGHT);
    case Loop::Alpha: return k.alpha(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st);
    case Loop::AlphaScaled: return k.alphaScaled(s.bytes(), FRAME_W, FRAME_H, d.bytes(), st, st, SCALE);
    }
}

void runLoop(benchmark::State& state, Loop loop, const PixKernels* k, bool sprite) {
    const SharedFrames& f = sharedFrames();
    resetDest();
    for (auto _ : state) {
        call(*k, loop, sprite ? f.sprite : f.random, f.second, f.dest);
        benchmark::ClobberMemory();
    }
    setPixelsProcessed(state, FRAME_PIXELS);
}

// The plain rule and a fast path in turn on the same frame: `ratio` is the fast path's speed-up.
void runLoopPair(benchmark::State& state, Loop loop, const PixKernels* k, bool sprite) {
    const SharedFrames& f = sharedFrames();
    resetDest();
    const Frame& s = sprite ? f.sprite : f.random;
    runPair(state, [&] { call(pixKernelsPlain, loop, s, f.second, f.dest); }, [&] { call(*k, loop, s, f.second, f.dest); });
}

void BM_Memcpy(benchmark::State& state) {
    const SharedFrames& f = sharedFrames();
    for (auto _ : state) {
        std::memcpy(f.dest.px, f.random.px, size_t(FRAME_PIXELS) * 4);
        benchmark::ClobberMemory();
    }
    setPixelsProcessed(state, FRAME_PIXELS);
}
BENCHMARK(BM_Memcpy)->Name("memcpy/frame");
}  // namespace

// Names: pixAlpha/avx2/sprite and so on, and pair/pixAlpha/avx2/sprite for the plain rule against
// that path in turn. Paths this CPU lacks are left out.
void registerKernelBenchmarks() {
    const struct {
        Loop loop;
        const char* name;
    } loops[] = {{Loop::Copy, "pixCopy"}, {Loop::CopyKey, "pixCopyKey"}, {Loop::ConstAlpha, "pixConstAlpha"},
                 {Loop::Fade, "pixFade"}, {Loop::CrossFade, "pixCrossFade"}, {Loop::Alpha, "pixAlpha"},
                 {Loop::AlphaScaled, "pixAlphaScaled"}};
    for (const auto& l : loops)
        for (const PixPath path : {PixPath::Plain, PixPath::Sse2, PixPath::Avx2}) {
            const PixKernels* k = pixKernelsFor(path);
            if (!k) continue;
            for (const bool sprite : {true, false}) {
                const std::string name = std::string(l.name) + "/" + k->name + (sprite ? "/sprite" : "/random");
                benchmark::RegisterBenchmark(name.c_str(), runLoop, l.loop, k, sprite);
                if (path != PixPath::Plain)
                    benchmark::RegisterBenchmark(("pair/" + name).c_str(), runLoopPair, l.loop, k, sprite);
            }
        }
}
