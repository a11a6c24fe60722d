// kernels_test.cpp - the per-pixel rules, the sine, the wave copies and the clipping surface operations.
#include <random>

#include "engine/graphics/kernels.h"
#include "pictures_fixture.h"

namespace {
constexpr int32_t STRIDE1 = 4;   // one-pixel rows

uint32_t px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Byte-wise statement of the rules, for comparison on random data.
uint8_t channel(uint32_t v, int c) { return uint8_t(v >> (8 * c)); }
uint32_t withChannels(uint32_t alphaFrom, const uint32_t c[3]) {
    return (alphaFrom & 0xFF000000u) | (c[2] & 0xFF) << 16 | (c[1] & 0xFF) << 8 | (c[0] & 0xFF);
}
uint32_t refBlend(uint32_t s, uint32_t a, uint32_t other, uint32_t b, uint32_t d) {
    uint32_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = (channel(s, k) * a + channel(other, k) * b) >> 8;
    return withChannels(d, c);
}
uint32_t refConstAlpha(uint32_t s, uint32_t d, uint32_t key, uint32_t a) { return s == key ? d : refBlend(s, a, d, 256u - a, d); }
uint32_t refFade(uint32_t s, uint32_t d, uint32_t key, uint32_t a, uint32_t k) { return s == key ? d : refBlend(s, a, k, 256u - a, d); }
uint32_t refCross(uint32_t s1, uint32_t s2, uint32_t d, uint32_t key, uint32_t a) { return s1 == key ? d : refBlend(s1, a, s2, 256u - a, d); }
uint32_t refAlpha(uint32_t s, uint32_t d) {
    const uint32_t al = s >> 24;
    return al == 0 ? d : al == 255 ? s : refBlend(s, al, d, 255 - al, d);
}
uint32_t refAlphaScaled(uint32_t s, uint32_t d, uint32_t m) {
    const uint32_t al = s >> 24;
    if (al == 0) return d;
    const uint32_t b = (al * m) >> 8;
    return b == 255 ? s : refBlend(s, b, d, b ^ 255, d);
}

uint32_t one(void (*loop)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, uint32_t, uint32_t), uint32_t s, uint32_t d, uint32_t key, uint32_t a) {
    loop(reinterpret_cast<const uint8_t*>(&s), 1, 1, reinterpret_cast<uint8_t*>(&d), STRIDE1, STRIDE1, key, a);
    return d;
}
uint32_t fadeOne(uint32_t s, uint32_t d, uint32_t key, uint32_t level, uint32_t colour) {
    pixFade(reinterpret_cast<const uint8_t*>(&s), 1, 1, reinterpret_cast<uint8_t*>(&d), STRIDE1, STRIDE1, key, level, colour);
    return d;
}
uint32_t alphaOne(uint32_t s, uint32_t d) {
    pixAlpha(reinterpret_cast<const uint8_t*>(&s), 1, 1, reinterpret_cast<uint8_t*>(&d), STRIDE1, STRIDE1);
    return d;
}
uint32_t scaledOne(uint32_t s, uint32_t d, uint32_t m) {
    pixAlphaScaled(reinterpret_cast<const uint8_t*>(&s), 1, 1, reinterpret_cast<uint8_t*>(&d), STRIDE1, STRIDE1, m);
    return d;
}
}  // namespace

TEST(Kernels, WorkedValues) {
    // Same value in all three channels, so one byte tells the rule.
    auto grey = [](uint32_t a, uint32_t c) { return px(a, c, c, c); };
    EXPECT_EQ(one(pixConstAlpha, grey(0, 200), grey(0x55, 100), NO_KEY, 128), grey(0x55, 150));
    EXPECT_EQ(one(pixConstAlpha, grey(0, 255), grey(0, 0), NO_KEY, 260), grey(0, 2));   // wraps
    EXPECT_EQ(alphaOne(grey(128, 255), grey(7, 255)), grey(7, 254));
    EXPECT_EQ(alphaOne(grey(128, 255), grey(7, 0)), grey(7, 127));
    EXPECT_EQ(scaledOne(grey(255, 255), grey(0, 0), 128), grey(0, 126));
    EXPECT_EQ(scaledOne(grey(200, 100), grey(0, 50), 240), grey(0, 86));
}

TEST(Kernels, WeightEnds) {
    const uint32_t s = px(0x12, 10, 200, 33), d = px(0x9A, 250, 1, 77);
    EXPECT_EQ(one(pixConstAlpha, s, d, NO_KEY, 256), px(0x9A, 10, 200, 33));
    EXPECT_EQ(one(pixConstAlpha, s, d, NO_KEY, 0), d);
    EXPECT_EQ(fadeOne(s, d, NO_KEY, 0, 0), px(0x9A, 0, 0, 0));
    EXPECT_EQ(fadeOne(s, d, NO_KEY, 256, 0x123456), px(0x9A, 10, 200, 33));
    EXPECT_EQ(fadeOne(s, d, NO_KEY, 0, 0xFF123456), px(0x9A, 0x12, 0x34, 0x56));
    EXPECT_EQ(alphaOne(px(0, 1, 2, 3), d), d);
    EXPECT_EQ(alphaOne(px(255, 1, 2, 3), d), px(255, 1, 2, 3));
    EXPECT_EQ(scaledOne(px(255, 1, 2, 3), d, 256), px(255, 1, 2, 3));
    EXPECT_EQ(scaledOne(px(0, 1, 2, 3), d, 256), d);
    // Scale 0 never copies: (d x 255) >> 8 lowers every non-zero channel by one.
    EXPECT_EQ(scaledOne(px(255, 9, 9, 9), px(0x40, 255, 1, 0), 0), px(0x40, 254, 0, 0));
}

TEST(Kernels, KeysCompareTheWholePixel) {
    const uint32_t d = px(1, 2, 3, 4);
    // NO_KEY is an ordinary key for the keyed loops: 0xFFFFFFFF is skipped, 0x00FFFFFF written.
    EXPECT_EQ(one(pixConstAlpha, 0xFFFFFFFFu, d, NO_KEY, 256), d);
    EXPECT_EQ(one(pixConstAlpha, 0x00FFFFFFu, d, NO_KEY, 256), px(1, 255, 255, 255));
    EXPECT_EQ(fadeOne(0xFFFFFFFFu, d, NO_KEY, 256, 0), d);
    uint32_t src[4] = {0xFFFFFFFFu, 0x00FFFFFFu, 0x00000000u, 0xFF000000u};
    uint32_t dst[4] = {d, d, d, d};
    pixCopyKey(reinterpret_cast<const uint8_t*>(src), 4, 1, reinterpret_cast<uint8_t*>(dst), 16, 16, NO_KEY);
    EXPECT_EQ(dst[0], d);
    EXPECT_EQ(dst[1], 0x00FFFFFFu);
    // A key with alpha 0 skips only pixels whose alpha is 0 as well.
    uint32_t dst2[4] = {d, d, d, d};
    pixCopyKey(reinterpret_cast<const uint8_t*>(src), 4, 1, reinterpret_cast<uint8_t*>(dst2), 16, 16, 0x00000000u);
    EXPECT_EQ(dst2[2], d);
    EXPECT_EQ(dst2[3], 0xFF000000u);
    uint32_t s1 = 0xFFFFFFFFu, s2 = 0, out = d;
    pixCrossFade(reinterpret_cast<const uint8_t*>(&s1), reinterpret_cast<const uint8_t*>(&s2), 1, 1,
                 reinterpret_cast<uint8_t*>(&out), 4, 4, 4, NO_KEY, 0);
    EXPECT_EQ(out, d);
}

TEST(Kernels, LoopsMatchTheRulesOnRandomRectangles) {
    std::mt19937 rng(5);
    constexpr int32_t W = 13, H = 7, PITCH = 16;   // rows wider than the rectangle
    std::vector<uint32_t> src(PITCH * H), src2(PITCH * H), dst(PITCH * H);
    auto random = [&] {
        uint32_t v = rng();
        if (rng() % 4 == 0) v = (v & 0x00FFFFFF) | (rng() % 2 ? 0xFF000000u : 0);   // alpha ends
        return v;
    };
    for (int round = 0; round < 400; ++round) {
        for (auto& v : src) v = random();
        for (auto& v : src2) v = random();
        for (auto& v : dst) v = random();
        const uint32_t key = rng() % 3 == 0 ? src[rng() % src.size()] : NO_KEY;
        const uint32_t weight = rng() % 4 == 0 ? rng() : rng() % 257, colour = rng();   // both blend paths
        const int kind = round % 5;
        std::vector<uint32_t> expect = dst;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const size_t i = size_t(y * PITCH + x);
                switch (kind) {
                case 0: expect[i] = refConstAlpha(src[i], dst[i], key, weight); break;
                case 1: expect[i] = refFade(src[i], dst[i], key, weight, colour); break;
                case 2: expect[i] = refCross(src[i], src2[i], dst[i], key, weight); break;
                case 3: expect[i] = refAlpha(src[i], dst[i]); break;
                default: expect[i] = refAlphaScaled(src[i], dst[i], weight % 300); break;
                }
            }
        }
        const auto* s = reinterpret_cast<const uint8_t*>(src.data());
        const auto* s2 = reinterpret_cast<const uint8_t*>(src2.data());
        auto* d = reinterpret_cast<uint8_t*>(dst.data());
        switch (kind) {
        case 0: pixConstAlpha(s, W, H, d, PITCH * 4, PITCH * 4, key, weight); break;
        case 1: pixFade(s, W, H, d, PITCH * 4, PITCH * 4, key, weight, colour); break;
        case 2: pixCrossFade(s, s2, W, H, d, PITCH * 4, PITCH * 4, PITCH * 4, key, weight); break;
        case 3: pixAlpha(s, W, H, d, PITCH * 4, PITCH * 4); break;
        default: pixAlphaScaled(s, W, H, d, PITCH * 4, PITCH * 4, weight % 300); break;
        }
        ASSERT_EQ(dst, expect) << "kind " << kind << " weight " << weight;
    }
}

TEST(Kernels, Sine) {
    struct Case {
        int32_t phase, value;
    } cases[] = {
        {0, 0}, {16, 100}, {15, 0}, {0x2000, 46340}, {0x4000, 65536}, {0x4010, 65535}, {0x8000, 0},
        {0xA000, -46340}, {0xC000, -65536}, {-16, -100}, {0x10000, 0}, {0x10010, 100}, {INT32_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(waveSine(c.phase), c.value) << c.phase;
    const std::pair<int, int> entries[] = {{0, 0}, {1, 100}, {2, 201}, {256, 25079}, {512, 46340}, {768, 60547}, {1000, 65491}, {1023, 65535}};
    for (auto [k, v] : entries) EXPECT_EQ(sineQuarter[k], v) << k;
}

class WaveTest : public PicturesTest {
protected:
    static constexpr int32_t SRC = 1, DST = 2;
    void SetUp() override {
        PicturesTest::SetUp();
        ASSERT_EQ(WGLcreateSurface(SRC, 8, 6, 32), 1);
        ASSERT_EQ(WGLcreateSurface(DST, 20, 20, 32), 1);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) setPixel(SRC, x, y, uint32_t(0x01000000 | (y + 1) << 8 | (x + 1)));
    }
    // Destination columns that received any pixel.
    std::vector<int32_t> drawnColumns() {
        std::vector<int32_t> cols;
        for (int32_t x = 0; x < 20; ++x)
            for (int32_t y = 0; y < 20; ++y)
                if (pixel(DST, x, y)) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }
    static uint32_t source(int32_t x, int32_t y) { return uint32_t(0x01000000 | (y + 1) << 8 | (x + 1)); }
};

TEST_F(WaveTest, AmplitudeZeroIsAKeyedCopyWithinTheClip) {
    WaveParams wave{3, 0, 20, 20, 0, 100, 0, 0, source(2, 1)};
    WGLbltWaveColumns(SRC, Rect{0, 0, 8, 6}, DST, 2, 4, wave);
    EXPECT_EQ(drawnColumns(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(pixel(DST, 3, 4), source(1, 0));
    EXPECT_EQ(pixel(DST, 9, 9), source(7, 5));
    EXPECT_EQ(pixel(DST, 4, 5), 0u);   // the key pixel (2, 1) is not written
    EXPECT_EQ(pixel(DST, 4, 6), source(2, 2));
}

TEST_F(WaveTest, SkipRule) {
    struct Case {
        int32_t skip;
        std::vector<int32_t> columns;
    } cases[] = {
        {1, {2, 4, 6, 8}},    // every other line inside the clip, starting with the first inside
        {2, {2, 5, 8}},
        {-1, {}},
        {0, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        WGLfillSurface(DST, nullptr, 0, 0, 0);
        WGLbltWaveColumns(SRC, Rect{0, 0, 8, 6}, DST, 1, 0, WaveParams{2, 0, 20, 20, c.skip, 0, 0, 0, NO_KEY});
        EXPECT_EQ(drawnColumns(), c.columns) << "skip " << c.skip;
    }
}

TEST_F(WaveTest, PhaseAdvancesOverEveryColumn) {
    // Step 0x4000 per column from phase -0x4000: sines -1, 0, 1, 0, -1 ... times amplitude 3.
    // Columns 0 and 1 lie left of the clip but still advance the phase.
    WaveParams wave{2, 0, 20, 20, 0, 0x4000, 3, -0x4000, NO_KEY};
    WGLbltWaveColumns(SRC, Rect{0, 0, 5, 6}, DST, 0, 5, wave);
    EXPECT_EQ(pixel(DST, 2, 8), source(2, 0));   // sine 1: top 5 + 3
    EXPECT_EQ(pixel(DST, 2, 7), 0u);
    EXPECT_EQ(pixel(DST, 3, 5), source(3, 0));   // sine 0
    EXPECT_EQ(pixel(DST, 4, 2), source(4, 0));   // sine -1: 5 - 3
    // Displacement rounds toward minus infinity: 0xA000 with amplitude 10 gives -8.
    WGLfillSurface(DST, nullptr, 0, 0, 0);
    WGLbltWaveColumns(SRC, Rect{0, 0, 1, 6}, DST, 0, 10, WaveParams{0, 0, 20, 20, 0, 0, 10, 0xA000, NO_KEY});
    EXPECT_EQ(pixel(DST, 0, 2), source(0, 0));
    WGLbltWaveColumns(SRC, Rect{0, 0, 1, 6}, DST, 1, 10, WaveParams{0, 0, 20, 20, 0, 0, 10, 0x2000, NO_KEY});
    EXPECT_EQ(pixel(DST, 1, 17), source(0, 0));
}

TEST_F(WaveTest, ColumnAboveTheClipTopStartsLowerInTheSource) {
    WGLbltWaveColumns(SRC, Rect{0, 0, 1, 6}, DST, 0, 0, WaveParams{0, 3, 20, 5, 0, 0, 0, 0, NO_KEY});
    EXPECT_EQ(pixel(DST, 0, 2), 0u);
    EXPECT_EQ(pixel(DST, 0, 3), source(0, 3));
    EXPECT_EQ(pixel(DST, 0, 4), source(0, 4));
    EXPECT_EQ(pixel(DST, 0, 5), 0u);   // clip bottom
}

TEST_F(WaveTest, RowsWave) {
    // Rows: skip 1 inside clip rows 1..; a row left of the clip starts further right in the source.
    WGLbltWaveRows(SRC, Rect{0, 0, 8, 4}, DST, -2, 0, WaveParams{0, 1, 20, 20, 1, 0x4000, 0, 0, NO_KEY});
    EXPECT_EQ(pixel(DST, 0, 0), 0u);              // row 0 above the clip
    EXPECT_EQ(pixel(DST, 0, 1), source(2, 1));    // first row inside: drawn from source column 2
    EXPECT_EQ(pixel(DST, 5, 1), source(7, 1));
    EXPECT_EQ(pixel(DST, 6, 1), 0u);
    EXPECT_EQ(pixel(DST, 0, 2), 0u);              // skipped
    EXPECT_EQ(pixel(DST, 0, 3), source(2, 3));
    // Displacement by row: amplitude 4, phase 0x4000 moves the row right by 4.
    WGLfillSurface(DST, nullptr, 0, 0, 0);
    WGLbltWaveRows(SRC, Rect{0, 0, 8, 1}, DST, 0, 0, WaveParams{0, 0, 20, 20, 0, 0, 4, 0x4000, NO_KEY});
    EXPECT_EQ(pixel(DST, 4, 0), source(0, 0));
    EXPECT_EQ(pixel(DST, 3, 0), 0u);
}

TEST_F(WaveTest, EdgesOutsideTheSurfacesAreClampedOrCut) {
    // Clip edges far outside the destination and huge amplitudes write only inside it.
    for (int32_t amplitude : {0, 1000000, -1000000, INT32_MAX}) {
        WaveParams wave{-100000, INT32_MIN, 100000, INT32_MAX, 0, 3000, amplitude, 0, NO_KEY};
        WGLbltWaveColumns(SRC, Rect{-4, -3, 100, 100}, DST, -7, 15, wave);
        WGLbltWaveRows(SRC, Rect{-4, -3, 100, 100}, DST, 15, -7, wave);
        WGLbltWaveColumns(SRC, Rect{0, 0, 8, 6}, DST, INT32_MAX, INT32_MIN, wave);
    }
    // A source rectangle reaching left of the source drops those columns but keeps the phase:
    // column 2 of the rectangle (source column 0) moves as it would have.
    WGLfillSurface(DST, nullptr, 0, 0, 0);
    WGLbltWaveColumns(SRC, Rect{-2, 0, 3, 6}, DST, 0, 5, WaveParams{0, 0, 20, 20, 0, 0x4000, 3, -0x4000, NO_KEY});
    EXPECT_EQ(pixel(DST, 2, 8), source(0, 0));
    EXPECT_EQ(drawnColumns(), (std::vector<int32_t>{2}));
}

TEST_F(PicturesTest, SurfaceOperationsClipToBothSurfaces) {
    ASSERT_EQ(WGLcreateSurface(1, 10, 10, 32), 1);
    ASSERT_EQ(WGLcreateSurface(2, 6, 6, 32), 1);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) setPixel(1, x, y, 0xFF000000u | uint32_t(y << 8 | x));
    // Destination (-5, -5): destination pixel (0, 0) receives source (5, 5); nothing spills.
    WGLbltCopy(1, Rect{0, 0, 10, 10}, 2, -5, -5, NO_KEY);
    EXPECT_EQ(pixel(2, 0, 0), 0xFF000505u);
    EXPECT_EQ(pixel(2, 4, 4), 0xFF000909u);
    EXPECT_EQ(pixel(2, 5, 5), 0u);
    // Source rectangle reaching left and above the source.
    WGLfillSurface(2, nullptr, 0, 0, 0);
    WGLbltCopy(1, Rect{-2, -1, 4, 4}, 2, 0, 0, 0x12345678u);
    EXPECT_EQ(pixel(2, 2, 1), 0xFF000000u);
    EXPECT_EQ(pixel(2, 3, 3), 0xFF000201u);
    EXPECT_EQ(pixel(2, 1, 1), 0u);
    EXPECT_EQ(pixel(2, 4, 1), 0u);
    // Cross-fade clips against the second source too.
    WGLfillSurface(2, nullptr, 0, 0, 0);
    WGLbltCrossFade(1, Rect{0, 0, 6, 6}, 1, Rect{7, 7, 0, 0}, 2, 0, 0, NO_KEY, 256);
    EXPECT_EQ(pixel(2, 2, 2), 0x00000202u);   // d.A unchanged
    EXPECT_EQ(pixel(2, 3, 3), 0u);            // second source ends at (9, 9)
    // Every operation tolerates rectangles anywhere, empty slots and non-32-bit surfaces.
    ASSERT_EQ(WGLcreateSurface(SURF_SCRATCH, 4, 4, 24), 1);
    for (Rect r : {Rect{-100, -100, 50, 50}, Rect{8, 8, INT32_MAX, INT32_MAX}, Rect{0, 0, -1, 5}, Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
        for (int32_t dst : {2, 3, SURF_SCRATCH, -1, 200}) {
            WGLbltCopy(1, r, dst, 1, 1, NO_KEY);
            WGLbltCopy(1, r, dst, INT32_MIN, INT32_MAX, 0);
            WGLbltConstAlpha(1, r, dst, -3, 2, NO_KEY, 128);
            WGLbltFade(1, r, dst, 2, -3, NO_KEY, 128, 0);
            WGLbltCrossFade(1, r, 1, r, dst, 0, 0, NO_KEY, 128);
            WGLbltAlpha(1, r, dst, 5, 5);
            WGLbltAlphaScaled(SURF_SCRATCH, r, dst, 0, 0, 100);
        }
    }
}

TEST_F(PicturesTest, OpaqueCopyKeepsAllFourBytes) {
    ASSERT_EQ(WGLcreateSurface(1, 3, 1, 32), 1);
    ASSERT_EQ(WGLcreateSurface(2, 3, 1, 32), 1);
    setPixel(1, 0, 0, 0xFFFFFFFFu);
    setPixel(1, 1, 0, 0x80102030u);
    setPixel(2, 2, 0, 0x11111111u);
    WGLbltCopy(1, Rect{0, 0, 2, 1}, 2, 0, 0, NO_KEY);
    EXPECT_EQ(pixel(2, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(2, 1, 0), 0x80102030u);
    EXPECT_EQ(pixel(2, 2, 0), 0x11111111u);
}
