// scale_test.cpp - the smooth scalers: the fast path against its plain twin on random pictures and
// geometry, and what the filters must look like (1:1 is a copy, whole factors of sharp-smooth are
// nearest, flat stays flat, edges are held, nothing outside the rectangle is written).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/graphics/scaling.h"
#include "platform/present/scale.h"

namespace {
// A 32-bit surface over a vector, stored bottom-up like the back buffer.
struct Picture {
    std::vector<uint32_t> pixels;
    SurfaceBits s{};
    Picture(int32_t w, int32_t h) : pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {
        s.width = w, s.height = h, s.depth = 32;
        s.stride = -w * 4;
        s.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        s.row0 = s.pixels + static_cast<size_t>(h - 1) * static_cast<size_t>(w) * 4;
    }
    uint32_t& at(int32_t x, int32_t y) {
        return reinterpret_cast<uint32_t*>(s.row0 + static_cast<intptr_t>(y) * s.stride)[x];
    }
};

struct Window {
    int32_t w, h;
    std::vector<uint32_t> px;
    Window(int32_t w_, int32_t h_, uint32_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * static_cast<size_t>(h_), fill) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(px.data()); }
    uint32_t at(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

TEST(Scale, FastPathMatchesPlainTwinOnRandomData) {
    if (!BLTscaleUseFast(true)) GTEST_SKIP() << "no fast path on this CPU";
    std::mt19937 rng(17);
    Picture src(640, 480);
    for (uint32_t& p : src.pixels) p = rng();
    struct Size {
        int32_t w, h;
    } sizes[] = {{1920, 1080}, {1366, 768}, {641, 479}, {1283, 967}, {320, 240}, {7, 5}};
    int compared = 0;
    for (const Size& z : sizes) {
        for (int32_t k = 0; k < SCALE_COUNT; ++k) {
            for (PresentFilter f : {FILTER_SMOOTH, FILTER_SHARP_SMOOTH, FILTER_SHARP}) {
                SCOPED_TRACE(::testing::Message() << z.w << "x" << z.h << " scaling " << k << " filter " << f);
                const Rect rect = WGLscaleRect(static_cast<PresentScaling>(k), z.w, z.h);
                BLTscalePlan plan;
                ASSERT_TRUE(BLTbuildScalePlan(&plan, z.w, z.h, rect, 640, 480, f));
                Window fast(z.w, z.h, 0x12345678), plain(z.w, z.h, 0x12345678);
                // The whole window, then random regions (the fast path's groups cut anywhere).
                std::vector<Rect> regions = {Rect{0, 0, z.w, z.h}};
                for (int i = 0; i < 6; ++i) {
                    const int32_t x = static_cast<int32_t>(rng() % static_cast<uint32_t>(z.w));
                    const int32_t y = static_cast<int32_t>(rng() % static_cast<uint32_t>(z.h));
                    regions.push_back(Rect{x - 3, y, static_cast<int32_t>(rng() % 200), static_cast<int32_t>(rng() % 50) + 1});
                }
                for (const Rect& r : regions) {
                    for (int i = 0; i < 40; ++i) src.pixels[rng() % src.pixels.size()] = rng();
                    const Rect a = BLTscale(&plan, &src.s, fast.bytes(), z.w * 4, r);
                    const Rect b = BLTscaleReference(plan, &src.s, plain.bytes(), z.w * 4, r);
                    EXPECT_EQ(a.x, b.x);
                    EXPECT_EQ(a.w, b.w);
                    EXPECT_EQ(a.h, b.h);
                    ASSERT_TRUE(fast.px == plain.px);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 500);
}

TEST(Scale, AxisRules) {
    BLTscaleAxis a;
    // 1:1 smooth is the source itself.
    BLTbuildScaleAxis(&a, FILTER_SMOOTH, 8, 0, 8, 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(a.index[static_cast<size_t>(i)], i);
        EXPECT_EQ(a.frac[static_cast<size_t>(i)], 0);
    }
    // Twice as large: centres at -1/4, 1/4, 3/4, ...: the edge held, then quarter steps.
    BLTbuildScaleAxis(&a, FILTER_SMOOTH, 4, 0, 8, 8);
    const int32_t idx2[] = {0, 0, 0, 1, 1, 2, 2, 3}, frac2[] = {0, 32, 96, 32, 96, 32, 96, 0};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(a.index[static_cast<size_t>(i)], idx2[i]) << i;
        EXPECT_EQ(a.frac[static_cast<size_t>(i)], frac2[i]) << i;
    }
    // Sharp-smooth at a whole factor is nearest; the rectangle's offset and outside marks hold.
    BLTbuildScaleAxis(&a, FILTER_SHARP_SMOOTH, 4, 2, 12, 16);
    for (int32_t d = 0; d < 16; ++d) {
        const int32_t p = d - 2;
        const int32_t want = p < 0 ? -1 : p >= 12 ? INT32_MAX : p / 3;
        EXPECT_EQ(a.index[static_cast<size_t>(d)], want) << d;
        EXPECT_EQ(a.frac[static_cast<size_t>(d)], 0) << d;
    }
    // Sharp-smooth at 2.25 (480 rows on 1080): nearest blocks of two, blended only where blocks meet.
    BLTbuildScaleAxis(&a, FILTER_SHARP_SMOOTH, 480, 0, 1080, 1080);
    int blended = 0;
    for (int32_t d = 0; d < 1080; ++d) {
        const size_t i = static_cast<size_t>(d);
        if (a.frac[i]) {
            ++blended;
            EXPECT_LT(a.index[i] + 1, 480);
        }
        if (d) {
            EXPECT_GE(a.index[i], a.index[i - 1]);
        }
    }
    EXPECT_GT(blended, 0);
    EXPECT_LT(blended, 700);   // about one row per source row; smooth blends almost every row
    BLTbuildScaleAxis(&a, FILTER_SMOOTH, 480, 0, 1080, 1080);
    int smoothBlended = 0;
    for (uint8_t f : a.frac) smoothBlended += f != 0;
    EXPECT_GT(smoothBlended, 900);
}

TEST(Scale, PicturesThatMustComeOut) {
    Picture src(640, 480);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) src.at(x, y) = 0xFF000000u | (static_cast<uint32_t>(x * 255 / 639) << 8) | 0x40u;
    for (bool fast : {true, false}) {
        BLTscaleUseFast(fast);
        SCOPED_TRACE(fast ? "fast" : "plain");
        // 1:1 smooth is a copy.
        {
            BLTscalePlan plan;
            BLTbuildScalePlan(&plan, 640, 480, Rect{0, 0, 640, 480}, 640, 480, FILTER_SMOOTH);
            Window w(640, 480, 0);
            BLTscale(&plan, &src.s, w.bytes(), 640 * 4, Rect{0, 0, 640, 480});
            bool same = true;
            for (int32_t y = 0; y < 480 && same; ++y)
                for (int32_t x = 0; x < 640 && same; ++x) same = w.at(x, y) == src.at(x, y);
            EXPECT_TRUE(same);
        }
        // Fit on 1920x1080: the rectangle only; the bars keep what they were. Red and alpha, flat in
        // the source, stay flat; green, a ramp across the source, rises by at most one step a pixel.
        {
            const Rect rect = WGLscaleRect(SCALE_FIT, 1920, 1080);
            BLTscalePlan plan;
            BLTbuildScalePlan(&plan, 1920, 1080, rect, 640, 480, FILTER_SMOOTH);
            Window w(1920, 1080, 0x00ABCDEF);
            const Rect done = BLTscale(&plan, &src.s, w.bytes(), 1920 * 4, Rect{-50, -50, 5000, 5000});
            EXPECT_EQ(done.x, rect.x);
            EXPECT_EQ(done.w, rect.w);
            EXPECT_EQ(done.h, 1080);
            EXPECT_EQ(w.at(rect.x - 1, 500), 0x00ABCDEFu);
            EXPECT_EQ(w.at(rect.x + rect.w, 500), 0x00ABCDEFu);
            EXPECT_EQ(w.at(rect.x, 500), src.at(0, 222));   // the edge is held
            for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
                const uint32_t v = w.at(x, 700);
                ASSERT_EQ(v & 0xFFFF00FFu, 0xFF000040u) << x;
                if (x > rect.x) {
                    const int32_t g = static_cast<int32_t>((v >> 8) & 0xFF), before = static_cast<int32_t>((w.at(x - 1, 700) >> 8) & 0xFF);
                    EXPECT_GE(g, before) << x;
                    EXPECT_LE(g - before, 1) << x;
                }
            }
        }
    }
    BLTscaleUseFast(true);
}

TEST(Scale, RefusesWhatItCannotDraw) {
    BLTscalePlan plan;
    EXPECT_FALSE(BLTbuildScalePlan(&plan, 0, 480, Rect{0, 0, 640, 480}, 640, 480, FILTER_SMOOTH));
    EXPECT_FALSE(BLTbuildScalePlan(&plan, BLT_SCALE_MAX_SIDE + 1, 480, Rect{0, 0, 640, 480}, 640, 480, FILTER_SMOOTH));
    EXPECT_FALSE(BLTbuildScalePlan(&plan, 640, 480, Rect{0, 0, 0, 480}, 640, 480, FILTER_SMOOTH));
    Picture src(640, 480), other(320, 240);
    Window w(640, 480, 7);
    EXPECT_EQ(BLTscale(&plan, &src.s, w.bytes(), 640 * 4, Rect{0, 0, 640, 480}).w, 0);   // empty plan
    ASSERT_TRUE(BLTbuildScalePlan(&plan, 640, 480, Rect{0, 0, 640, 480}, 640, 480, FILTER_SMOOTH));
    EXPECT_EQ(BLTscale(&plan, &other.s, w.bytes(), 640 * 4, Rect{0, 0, 640, 480}).w, 0);   // another source size
    EXPECT_EQ(BLTscale(&plan, nullptr, w.bytes(), 640 * 4, Rect{0, 0, 640, 480}).w, 0);
    EXPECT_EQ(w.at(3, 3), 7u);
}
}  // namespace
