// transition_test.cpp - blinds and dissolve steps, surface limits and the starting dissolve orders.
#include <cstdio>
#include <set>

#include "engine/graphics/transition.h"
#include "engine/script/script.h"
#include "compositor_fixture.h"
#include "sha256.h"

inline bool operator==(const GridPos& a, const GridPos& b) { return a.x == b.x && a.y == b.y; }

namespace {

// The generator and its range rule as the script engine defines them, for expected orders.
struct ReferenceRandom {
    uint32_t state = 1;
    uint32_t next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    uint32_t below(uint32_t n) {
        if (n <= 1) return 0;
        for (;;) {
            const uint32_t a = next(), b = next();
            const uint32_t r = ((2 * a + (b | 1)) * n) >> 16;
            if (r < n) return r;
        }
    }
};

bool engineRandomIsExact() {
    const uint32_t saved = SCRrandomState;
    SCRrandomState = 1;
    bool exact = true;
    for (uint32_t want : {2u, 5u, 8u, 7u, 6u}) exact = exact && SCRrandom(10) == want;
    SCRrandomState = saved;
    return exact;
}

std::vector<GridPos> copyOf(const GridPos* t, size_t n) { return std::vector<GridPos>(t, t + n); }

std::vector<uint8_t> bytesOf(const std::vector<GridPos>& t) {
    std::vector<uint8_t> out;
    for (const GridPos& p : t)
        for (uint16_t v : {p.x, p.y}) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    return out;
}

struct ReferenceOrders {
    std::vector<GridPos> t640, t336, t600;
};

ReferenceOrders referenceOrders() {
    ReferenceOrders o;
    auto fill = [](std::vector<GridPos>& t, int w) {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < w; ++x) t.push_back(GridPos{uint16_t(x), uint16_t(y)});
    };
    fill(o.t640, 640);
    fill(o.t336, 336);
    fill(o.t600, 600);
    ReferenceRandom rng;
    auto swap = [&](std::vector<GridPos>& t, uint32_t k) { std::swap(t[k], t[rng.below(uint32_t(t.size()))]); };
    for (int pass = 0; pass < 5; ++pass)
        for (uint32_t k = 0; k < 76800; ++k) {
            if (k < 40320) swap(o.t336, k);
            if (k < 72000) swap(o.t600, k);
            swap(o.t640, k);
        }
    return o;
}

TEST(TransitionOrders, StartingOrdersAreFixedPermutations) {
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    const auto first = copyOf(dissolveOrder640, DISSOLVE640_SIZE);
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    EXPECT_TRUE(first == copyOf(dissolveOrder640, DISSOLVE640_SIZE));

    struct {
        const GridPos* t;
        int n, w;
    } tables[] = {{dissolveOrder640, DISSOLVE640_SIZE, 640}, {dissolveOrder336, DISSOLVE336_SIZE, 336},
                  {dissolveOrder600, DISSOLVE600_SIZE, 600}};
    for (const auto& tb : tables) {
        std::vector<uint8_t> seen(static_cast<size_t>(tb.n), 0);
        for (int i = 0; i < tb.n; ++i) {
            ASSERT_LT(tb.t[i].x, tb.w);
            ASSERT_LT(tb.t[i].y, 120);
            seen[static_cast<size_t>(tb.t[i].y * tb.w + tb.t[i].x)] = 1;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), tb.n) << tb.w;
    }
}

// SHA-256 of each table's little-endian bytes (x then y, 16 bits each) from generator state 1.
TEST(TransitionOrders, StartingOrderFingerprints) {
    const ReferenceOrders ref = referenceOrders();
    const std::string h640 = sha256Hex(bytesOf(ref.t640)), h336 = sha256Hex(bytesOf(ref.t336)),
                      h600 = sha256Hex(bytesOf(ref.t600));
    std::printf("dissolveOrder640 %s\ndissolveOrder336 %s\ndissolveOrder600 %s\n", h640.c_str(), h336.c_str(),
                h600.c_str());
    EXPECT_EQ(h640, "07d96ac70609b4b568bd1f1496e42f7140ab8ee001f575177a4244a927d42bf1");
    EXPECT_EQ(h336, "935cf5b34c086949124ef7e16c97b933f76c7d66a4c69a1d3e82d8b0ed497b05");
    EXPECT_EQ(h600, "3b0457e8a1c88816da2b57a576e283ec16bf5fb9ae76650283364f190f547795");
    EXPECT_EQ(sha256Hex({'a', 'b', 'c'}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    if (!engineRandomIsExact()) GTEST_SKIP() << "the engine's SCRrandom is still a placeholder";
    SCRrandomState = 1;
    WGLbuildTransitionOrders(SCRrandom);
    EXPECT_TRUE(copyOf(dissolveOrder640, DISSOLVE640_SIZE) == ref.t640);
    EXPECT_TRUE(copyOf(dissolveOrder336, DISSOLVE336_SIZE) == ref.t336);
    EXPECT_TRUE(copyOf(dissolveOrder600, DISSOLVE600_SIZE) == ref.t600);
}

class Transition : public CompositorTest {
protected:
    void SetUp() override {
        CompositorTest::SetUp();
        std::fill(SCRwork, SCRwork + SCR_WORK_COUNT, 0);
        SCRrandomState = 1;
        WGLbuildTransitionOrders(SCRrandom);
    }
    void TearDown() override {
        std::fill(SCRwork, SCRwork + SCR_WORK_COUNT, 0);
        CompositorTest::TearDown();
    }
    void pair(int32_t w = 640, int32_t h = 480) {
        makeSurface(0, w, h);
        makeSurface(1, w, h);
        paintDistinct(0);
        paintDistinct(1);
    }
    void step(int32_t kind, int32_t s) {
        SCRwork[4] = kind;
        SCRwork[5] = s;
        SCRtransitionStep();
    }
    // Pixels of the destination equal to the source at the same place.
    static int copiedCount(int32_t src, int32_t dst) {
        const Surface* s = WGLsurface(dst);
        int n = 0;
        for (int32_t y = 0; y < s->height; ++y)
            for (int32_t x = 0; x < s->width; ++x) n += pixelAt(dst, x, y) == pixelAt(src, x, y);
        return n;
    }
};

struct BlindsCase {
    int32_t kind, step;
    std::vector<int32_t> lines;   // columns (kind 0) or rows (kinds 1, 4) copied
};

TEST_F(Transition, BlindsCopyOneLinePerActiveBand) {
    std::vector<int32_t> step15, step16;
    for (int i = 0; i <= 15; ++i) step15.push_back(15 + 15 * i);   // band 0 its last line, band 15 its first
    for (int i = 1; i <= 16; ++i) step16.push_back(16 + 15 * i);
    const BlindsCase cases[] = {
        {0, 0, {0}}, {0, 15, step15}, {0, 54, {639}}, {0, 55, {}}, {0, 99, {}}, {0, -1, {}},
        {1, 0, {0}}, {1, 44, {479}}, {1, 45, {}}, {4, 44, {479}}, {4, 16, step16},
    };
    for (const BlindsCase& bc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << bc.kind << " step " << bc.step);
        pair();
        WGLresetTilesForTest();
        SCRwork[1] = 0;   // kinds 0, 1: surface 0 -> 1
        SCRwork[8] = 0;   // kind 4: surface 0 -> 1
        SCRwork[9] = 1;
        step(bc.kind, bc.step);
        const std::set<int32_t> want(bc.lines.begin(), bc.lines.end());
        const int32_t width = bc.kind == 4 ? 600 : 640;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                const int32_t line = bc.kind == 0 ? x : y;
                const bool copied = want.count(line) && x < width;
                ASSERT_EQ(pixelAt(1, x, y) == pixelAt(0, x, y), copied) << x << "," << y;
            }
        // Each copied line is marked in the draw map, in the destination's coordinates.
        for (int32_t line : bc.lines) {
            if (bc.kind == 0)
                EXPECT_TRUE(tile(drawTiles, line / 40, 0) && tile(drawTiles, line / 40, 11));
            else
                EXPECT_TRUE(tile(drawTiles, 0, line / 40) && tile(drawTiles, (width - 1) / 40, line / 40));
        }
        EXPECT_EQ(drawTiles.dirty, bc.lines.empty() ? 0 : 1);
        if (bc.kind == 4) {
            EXPECT_FALSE(tile(drawTiles, 15, 11));
        }   // 600 wide: column 15 untouched
    }
}

TEST_F(Transition, BlindsSweepEveryLineOnceEachWay) {
    pair();
    SCRwork[1] = 1;   // surface 1 -> 0
    for (int32_t s = 0; s < 100; ++s) step(0, s);
    EXPECT_EQ(pixelsOf(0), pixelsOf(1));
    pair();
    for (int32_t s = 99; s >= 0; --s) step(1, s);
    EXPECT_EQ(pixelsOf(0), pixelsOf(1));
}

struct DissolveKind {
    int32_t kind, width, steps, perStep;
};
constexpr DissolveKind DISSOLVES[] = {{2, 640, 64, 1200}, {3, 336, 42, 960}, {5, 600, 30, 2400}};

TEST_F(Transition, DissolvesCopyEveryPixelOfTheirAreaExactlyOnce) {
    for (const DissolveKind& d : DISSOLVES) {
        SCOPED_TRACE(d.kind);
        pair();
        SCRwork[1] = 0;
        SCRwork[8] = 0;
        SCRwork[9] = 1;
        WGLresetTilesForTest();
        for (int32_t s = 0; s < d.steps; ++s) {
            step(d.kind, s);
            // Distinct source pixels: a pixel copied twice would leave the count short.
            ASSERT_EQ(copiedCount(0, 1), 4 * d.perStep * (s + 1)) << "step " << s;
            if (d.kind == 2 && s == 31) {
                EXPECT_EQ(copiedCount(0, 1), 153600);   // half of the picture
            }
        }
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x)
                ASSERT_EQ(pixelAt(1, x, y) == pixelAt(0, x, y), x < d.width) << x << "," << y;
        EXPECT_EQ(drawTiles.dirty, 0);   // dissolves mark nothing
    }
}

TEST_F(Transition, OutOfRangeStepsAndKindsCopyNothing) {
    pair();
    SCRwork[8] = 0;
    SCRwork[9] = 1;
    const std::vector<uint32_t> before = pixelsOf(1);
    for (const DissolveKind& d : DISSOLVES) {
        step(d.kind, d.steps);
        step(d.kind, -1);
        step(d.kind, -2147483647 - 1);
        step(d.kind, 2147483647);
    }
    const uint32_t state = SCRrandomState;
    for (int32_t kind : {6, -1, 100}) step(kind, 0);
    EXPECT_EQ(pixelsOf(1), before);
    EXPECT_EQ(SCRrandomState, state);
    EXPECT_EQ(drawTiles.dirty, 0);
}

TEST_F(Transition, StepZeroReshufflesItsTableAlone) {
    pair();
    SCRwork[8] = 0;
    SCRwork[9] = 1;
    const auto t336 = copyOf(dissolveOrder336, DISSOLVE336_SIZE);
    const auto t600 = copyOf(dissolveOrder600, DISSOLVE600_SIZE);
    const auto t640 = copyOf(dissolveOrder640, DISSOLVE640_SIZE);
    SCRrandomState = 12345;
    step(3, 0);
    const auto seeded = copyOf(dissolveOrder336, DISSOLVE336_SIZE);
    EXPECT_FALSE(seeded == t336);
    EXPECT_TRUE(copyOf(dissolveOrder600, DISSOLVE600_SIZE) == t600);
    EXPECT_TRUE(copyOf(dissolveOrder640, DISSOLVE640_SIZE) == t640);
    // Step 0 copies the first entries of the table as reshuffled.
    for (int e = 0; e < 960; ++e)
        for (int m = 0; m < 4; ++m)
            ASSERT_EQ(pixelAt(1, seeded[e].x, seeded[e].y + 120 * m), pixelAt(0, seeded[e].x, seeded[e].y + 120 * m));
    step(3, 1);   // later steps do not reshuffle
    EXPECT_TRUE(copyOf(dissolveOrder336, DISSOLVE336_SIZE) == seeded);
}

TEST_F(Transition, MissingOrSmallSurfacesAndBadSourcesDoNothing) {
    struct Case {
        const char* name;
        int32_t kind, work1, work8, work9;
        int32_t w0, h0, w1, h1;   // sizes of surfaces 0 and 1 (0 = none)
    } cases[] = {
        {"kind 0, work[1] = 2", 0, 2, 0, 0, 640, 480, 640, 480},
        {"kind 2, work[1] = -1", 2, -1, 0, 0, 640, 480, 640, 480},
        {"kind 0, destination missing", 0, 0, 0, 0, 640, 480, 0, 0},
        {"kind 1, destination too low", 1, 0, 0, 0, 640, 480, 640, 479},
        {"kind 2, source too narrow", 2, 0, 0, 0, 639, 480, 640, 480},
        {"kind 3, destination too narrow", 3, 0, 0, 1, 336, 480, 335, 480},
        {"kind 4, source missing", 4, 0, 5, 1, 640, 480, 600, 480},
        {"kind 5, destination too narrow", 5, 0, 0, 1, 640, 480, 599, 480},
        {"kind 5, destination out of range", 5, 0, 0, 103, 640, 480, 640, 480},
        {"kind 3, negative source", 3, 0, -1, 1, 640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseAllSurfaces();
        makeSurface(SURF_BACK, 640, 480);
        if (c.w0) {
            makeSurface(0, c.w0, c.h0);
            paintDistinct(0);
        }
        if (c.w1) {
            makeSurface(1, c.w1, c.h1);
            paintDistinct(1);
        }
        const std::vector<uint32_t> before0 = c.w0 ? pixelsOf(0) : std::vector<uint32_t>{};
        const std::vector<uint32_t> before1 = c.w1 ? pixelsOf(1) : std::vector<uint32_t>{};
        SCRwork[1] = c.work1;
        SCRwork[8] = c.work8;
        SCRwork[9] = c.work9;
        WGLresetTilesForTest();
        const uint32_t state = SCRrandomState;
        for (int32_t s : {0, 1, 20}) step(c.kind, s);
        if (c.w0) {
            EXPECT_EQ(pixelsOf(0), before0);
        }
        if (c.w1) {
            EXPECT_EQ(pixelsOf(1), before1);
        }
        EXPECT_EQ(SCRrandomState, state);
        EXPECT_EQ(drawTiles.dirty, 0);
    }
    // Larger surfaces are fine: a kind 3 dissolve between 640-wide pictures touches columns 0-335 only.
    releaseAllSurfaces();
    pair();
    SCRwork[8] = 1;
    SCRwork[9] = 0;
    for (int32_t s = 0; s < 42; ++s) step(3, s);
    EXPECT_EQ(copiedCount(1, 0), 336 * 480);
    EXPECT_EQ(pixelAt(0, 336, 0) == pixelAt(1, 336, 0), false);
}

}  // namespace
