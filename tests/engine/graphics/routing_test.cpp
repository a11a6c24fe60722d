// routing_test.cpp - which path the pix* calls take: the detected best, a forced one, and the plain
// rule whenever the destination overlaps a source.
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"
#include "engine/graphics/kernels.h"

namespace {
struct RestoreBest {
    ~RestoreBest() { pixSelectBest(); }
};
}  // namespace

TEST(KernelRouting, BestPathFollowsTheCpu) {
    RestoreBest restore;
    pixSelectBest();
    const PixPath want = pixKernelsFor(PixPath::Avx2) ? PixPath::Avx2 : pixKernelsFor(PixPath::Sse2) ? PixPath::Sse2 : PixPath::Plain;
    EXPECT_EQ(pixKernelsActive().path, want);
    EXPECT_TRUE(pixSelectPath(PixPath::Plain));
    EXPECT_EQ(pixKernelsActive().path, PixPath::Plain);
    // A path this machine lacks is refused and leaves the choice as it was.
    if (!pixKernelsFor(PixPath::Avx2)) {
        EXPECT_FALSE(pixSelectPath(PixPath::Avx2));
        EXPECT_EQ(pixKernelsActive().path, PixPath::Plain);
    }
}

// A rectangle copied onto itself shifted by one pixel (or one row) inside the same memory: the
// pixel-by-pixel rule smears the first pixel along, which the fast loops would not; the calls must
// give the plain rule's result on every path.
TEST(KernelRouting, OverlappingRectanglesTakeThePlainRule) {
    RestoreBest restore;
    std::mt19937 rng(21);
    for (const PixPath path : {PixPath::Sse2, PixPath::Avx2}) {
        if (!pixSelectPath(path)) continue;
        for (const int32_t offset : {1, 8, 50}) {   // pixels; 50 moves the destination one row down
            Canvas want(48, 6, true), got(48, 6, true);
            fillSprite(want, rng);
            got.mem = want.mem;
            const int32_t stride = want.stride();
            auto run = [&](const PixKernels* k, Canvas& c) {
                uint8_t* src = c.origin();
                uint8_t* dst = src + 4 * offset;
                if (!k) {
                    pixAlpha(src, 32, 4, dst, stride, stride);
                    pixConstAlpha(src, 32, 4, dst, stride, stride, NO_KEY, 77);
                    pixCrossFade(src, src + 4, 32, 4, dst, stride, stride, stride, NO_KEY, 99);
                    pixCopyKey(src, 32, 4, dst, stride, stride, 0x12345678u);
                    pixCopy(src, 32, 4, dst, stride, stride);
                } else {
                    k->alpha(src, 32, 4, dst, stride, stride);
                    k->constAlpha(src, 32, 4, dst, stride, stride, NO_KEY, 77);
                    k->crossFade(src, src + 4, 32, 4, dst, stride, stride, stride, NO_KEY, 99);
                    k->copyKey(src, 32, 4, dst, stride, stride, 0x12345678u);
                    k->copy(src, 32, 4, dst, stride, stride);
                }
            };
            run(&pixKernelsPlain, want);
            run(nullptr, got);
            EXPECT_EQ(got.mem, want.mem) << int(path) << " offset " << offset;
        }
        // The same calls on separate memory do take the fast path: the result is the same either way,
        // so only the choice is checked.
        EXPECT_EQ(pixKernelsActive().path, path);
    }
}

// Empty rectangles write nothing on any path.
TEST(KernelRouting, EmptyRectanglesWriteNothing) {
    RestoreBest restore;
    Canvas s(8, 2, true), d(8, 2, true);
    for (auto& v : s.mem) v = 0xFF010203u;
    const std::vector<uint32_t> before = d.mem;
    for (const PixPath path : {PixPath::Plain, PixPath::Sse2, PixPath::Avx2}) {
        if (!pixSelectPath(path)) continue;
        for (const int32_t w : {0, -3, 8})
            for (const int32_t h : {0, -1, 2}) {
                if (w > 0 && h > 0) continue;
                pixAlpha(s.origin(), w, h, d.origin(), s.stride(), d.stride());
                pixCopy(s.origin(), w, h, d.origin(), s.stride(), d.stride());
                pixFade(s.origin(), w, h, d.origin(), s.stride(), d.stride(), NO_KEY, 128, 0);
            }
    }
    EXPECT_EQ(d.mem, before);
}
