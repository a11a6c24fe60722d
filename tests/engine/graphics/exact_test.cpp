// exact_test.cpp - every fast loop against its plain rule: every weight with every pair of colour
// bytes, every alpha x source x destination byte, rows of every short length, whole frames of random
// and sprite-like pixels, both row orders; each path forced in turn.
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"

namespace {
constexpr uint32_t OUT_OF_RANGE[] = {257, 260, 300, 511, 512, 65535, 65536, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};

class FastPath : public testing::TestWithParam<PixPath> {
protected:
    void SetUp() override {
        fast = pixKernelsFor(GetParam());
        if (!fast) GTEST_SKIP() << "this build or CPU has no such path";
    }
    const PixKernels* fast = nullptr;
};

std::vector<uint32_t> allWeights() {
    std::vector<uint32_t> w;
    for (uint32_t a = 0; a <= 256; ++a) w.push_back(a);
    w.insert(w.end(), std::begin(OUT_OF_RANGE), std::end(OUT_OF_RANGE));
    return w;
}

// Pixel j of a canvas carries the byte pairs 3j, 3j + 1, 3j + 2 (mod 65536) in its three colour
// channels: the high byte of the pair goes to `a`, the low byte to `b`. 21846 pixels hold every pair.
constexpr int32_t PAIR_W = 171, PAIR_H = 128;   // 21888 pixels; 171 leaves a tail for both widths
void fillPairs(Canvas& a, Canvas& b, std::mt19937& rng) {
    uint32_t j = 0;
    for (int32_t y = 0; y < PAIR_H; ++y)
        for (int32_t x = 0; x < PAIR_W; ++x, ++j) {
            uint32_t va = rng() & 0xFF000000u, vb = rng() & 0xFF000000u;
            for (uint32_t c = 0; c < 3; ++c) {
                const uint32_t p = (3 * j + c) & 0xFFFF;
                va |= (p >> 8) << (8 * c);
                vb |= (p & 0xFF) << (8 * c);
            }
            a.at(x, y) = va;
            b.at(x, y) = vb;
        }
}
}  // namespace

// Constant-weight blends: at every weight, every (source byte, other byte) pair in every channel.
TEST_P(FastPath, EveryWeightWithEveryBytePair) {
    std::mt19937 rng(11);
    Canvas s(PAIR_W, PAIR_H, true), other(PAIR_W, PAIR_H, true), d(PAIR_W, PAIR_H, true);
    fillRandom(s, rng);
    fillRandom(d, rng);
    fillPairs(s, other, rng);
    for (const Loop loop : {Loop::ConstAlpha, Loop::Fade, Loop::CrossFade}) {
        const Canvas& dst = loop == Loop::ConstAlpha ? other : d;   // the blend's other byte is d's own
        for (const uint32_t weight : allWeights()) {
            // Keyed calls use a key that occurs; the fade's colour is one value per call: random
            // bytes, the extremes, and a top byte the rule ignores.
            const uint32_t key = weight % 3 ? s.at(int32_t(weight % PAIR_W), 7) : 0xFFFFFFFFu;
            const uint32_t colour = weight % 5 == 0 ? 0xFFFFFFFFu : weight % 5 == 1 ? 0 : uint32_t(rng());
            if (!sameAsPlain(*fast, Call{loop, key, weight, colour}, s, other, dst)) return;
        }
    }
}

// The per-pixel alpha blend on all 256^3 (alpha, source, destination) byte triples, three per pixel.
TEST_P(FastPath, AlphaOnEveryByteTriple) {
    constexpr int32_t W = 4096, H = 1366;   // 5,595,136 pixels: 256 alphas x 21846 pixels
    Canvas s(W, H, true), d(W, H, true);
    std::mt19937 rng(12);
    fillRandom(d, rng);
    uint32_t j = 0;
    for (uint32_t al = 0; al < 256; ++al)
        for (uint32_t k = 0; k < 21846; ++k, ++j) {
            uint32_t vs = al << 24, vd = rng() & 0xFF000000u;
            for (uint32_t c = 0; c < 3; ++c) {
                const uint32_t p = (3 * k + c) & 0xFFFF;
                vs |= (p >> 8) << (8 * c);
                vd |= (p & 0xFF) << (8 * c);
            }
            s.at(int32_t(j % W), int32_t(j / W)) = vs;
            d.at(int32_t(j % W), int32_t(j / W)) = vd;
        }
    EXPECT_TRUE(sameAsPlain(*fast, Call{Loop::Alpha}, s, s, d));
    // The scaled blend at the ends and the middle of its range, and past it.
    for (const uint32_t scale : {0u, 1u, 127u, 255u, 256u, 257u})
        EXPECT_TRUE(sameAsPlain(*fast, Call{Loop::AlphaScaled, 0, scale}, s, s, d)) << scale;
}

// The scaled blend at every scale, with every alpha in every run of 256 pixels.
TEST_P(FastPath, AlphaScaledAtEveryScale) {
    std::mt19937 rng(13);
    for (const uint32_t scale : allWeights()) {
        Canvas s(PAIR_W, PAIR_H, true), d(PAIR_W, PAIR_H, true);
        fillRandom(s, rng);
        fillRandom(d, rng);
        uint32_t j = 0;
        for (int32_t y = 0; y < PAIR_H; ++y)
            for (int32_t x = 0; x < PAIR_W; ++x, ++j) s.at(x, y) = (s.at(x, y) & 0xFFFFFFu) | (j & 0xFF) << 24;
        if (!sameAsPlain(*fast, Call{Loop::AlphaScaled, 0, scale}, s, s, d)) return;
    }
}

// Rows of 1 to 40 pixels, 1 to 3 rows, both row orders, every alignment of the first pixel: the
// groups of 4 and 8 and the plain tail meet at every length.
TEST_P(FastPath, RowsOfEveryLength) {
    std::mt19937 rng(14);
    const Loop loops[] = {Loop::Copy, Loop::CopyKey, Loop::ConstAlpha, Loop::Fade, Loop::CrossFade, Loop::Alpha, Loop::AlphaScaled};
    for (int32_t w = 1; w <= 40; ++w)
        for (int32_t h = 1; h <= 3; ++h)
            for (const bool up : {true, false})
                for (int32_t shift = 0; shift < 4; ++shift)
                    for (const Loop loop : loops) {
                        Canvas s(w, h, up, shift), s2(w, h, !up, 3 - shift), d(w, h, rng() % 2 == 0, int32_t(rng() % 4));
                        const uint32_t key = rng();
                        switch (rng() % 3) {
                        case 0: fillRandom(s, rng); break;
                        case 1: fillSprite(s, rng); break;
                        default: fillKeyed(s, rng, key); break;
                        }
                        fillRandom(s2, rng);
                        fillRandom(d, rng);
                        const uint32_t weight = rng() % 8 == 0 ? OUT_OF_RANGE[rng() % 10] : rng() % 257;
                        if (!sameAsPlain(*fast, Call{loop, rng() % 4 ? key : 0xFFFFFFFFu, weight, uint32_t(rng())}, s, s2, d)) return;
                    }
}

// Whole 640x480 frames of random, sprite-like and keyed pixels (about ten million pixels in all),
// so every vector group kind meets every loop: all transparent, all opaque, all keyed, mixed.
TEST_P(FastPath, WholeFrames) {
    std::mt19937 rng(15);
    constexpr int32_t W = 640, H = 480;
    Canvas s(W, H, true), s2(W, H, true), d(W, H, true);
    fillRandom(s2, rng);
    fillRandom(d, rng);
    const Loop loops[] = {Loop::Copy, Loop::CopyKey, Loop::ConstAlpha, Loop::Fade, Loop::CrossFade, Loop::Alpha, Loop::AlphaScaled};
    for (int fill = 0; fill < 3; ++fill) {
        const uint32_t key = fill == 2 ? rng() : 0xFFFFFFFFu;
        if (fill == 0) fillRandom(s, rng);
        if (fill == 1) fillSprite(s, rng);
        if (fill == 2) fillKeyed(s, rng, key);
        for (const Loop loop : loops)
            for (const uint32_t weight : {0u, 1u, 128u, 200u, 255u, 256u})
                EXPECT_TRUE(sameAsPlain(*fast, Call{loop, key, weight, 0x00C08040u}, s, s2, d)) << loopName(loop);
    }
}

// NO_KEY is a key like any other to the keyed blends: 0xFFFFFFFF is skipped, 0x00FFFFFF drawn; and a
// key with alpha 0 leaves the same colour with alpha 255 drawn. Runs of 8 keyed pixels skip a group.
TEST_P(FastPath, KeysAreWholePixels) {
    Canvas s(24, 2, true), d(24, 2, true);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 24; ++x) s.at(x, y) = x < 8 ? 0xFFFFFFFFu : x % 2 ? 0x00FFFFFFu : 0xFF123456u;
    for (auto& v : d.mem) v = 0x80402010u;
    for (const Loop loop : {Loop::CopyKey, Loop::ConstAlpha, Loop::Fade, Loop::CrossFade})
        for (const uint32_t key : {0xFFFFFFFFu, 0x00FFFFFFu, 0xFF123456u})
            EXPECT_TRUE(sameAsPlain(*fast, Call{loop, key, 100, 0x123456}, s, d, d)) << loopName(loop);
}

INSTANTIATE_TEST_SUITE_P(Paths, FastPath, testing::Values(PixPath::Sse2, PixPath::Avx2),
                         [](const testing::TestParamInfo<PixPath>& p) { return p.param == PixPath::Sse2 ? "Sse2" : "Avx2"; });
