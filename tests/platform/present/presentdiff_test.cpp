// presentdiff_test.cpp - presenting by change against the plain per-pixel twins: after every call the
// image equals the plain rendering, and a screen that only receives the reported rectangles does too.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/present/presentdiff.h"
#include "tests/support/test_back.h"

namespace {
struct Image {
    std::vector<uint32_t> pixels;
    BLTtarget t{};
    Image(int32_t w, int32_t h, int32_t lw, int32_t lh) : pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {
        t = BLTtarget{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h, lw, lh};
    }
};

// The engine's kinds of change: a few sprites' worth of pixels, a whole-screen fade, single pixels
// (at the rows' ends too), nothing at all. The damage record tells what changed, as the compositor's does.
void change(Back& b, std::mt19937& rng) {
    SurfaceDamage damage{b.s.stamp, 0, 0, {}};
    switch (rng() % 6) {
    case 0:
        return;
    case 1:
        for (auto& p : b.pixels) p += 0x010101;
        WGLsurfaceChanged(&b.s);
        damage.count = -1;
        break;
    case 2:
        for (int n = 0; n < 4; ++n) {
            const int32_t xs[] = {0, b.s.width - 1, static_cast<int32_t>(rng() % static_cast<uint32_t>(b.s.width))};
            const int32_t x = xs[rng() % 3], y = static_cast<int32_t>(rng() % static_cast<uint32_t>(b.s.height));
            b.at(x, y) ^= 0x10;
            damage.rects[damage.count++] = Rect{x, y, 1, 1};
        }
        break;
    default:
        for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
            int32_t w = 1 + static_cast<int32_t>(rng() % 90), h = 1 + static_cast<int32_t>(rng() % 90);
            int32_t x = static_cast<int32_t>(rng() % static_cast<uint32_t>(b.s.width - w + 1));
            int32_t y = static_cast<int32_t>(rng() % static_cast<uint32_t>(b.s.height - h + 1));
            uint32_t v = rng();
            for (int32_t j = y; j < y + h; ++j)
                for (int32_t i = x; i < x + w; ++i)
                    if (rng() % 3) b.at(i, j) = v;
            damage.rects[damage.count++] = Rect{x, y, w, h};
        }
    }
    damage.after = b.s.stamp;
    b.s.damage = damage;
}

void putRects(const Image& from, Image& screen, const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, from.t.width);
        ASSERT_LE(r.y + r.h, from.t.height);
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(from.t.width) + static_cast<size_t>(x);
                screen.pixels[i] = from.pixels[i];
            }
    }
}

struct Geometry {
    int32_t w, h, lw, lh;
    bool stretch;
    int32_t a, b;   // copy: logical place of the buffer's corner; stretch: its size
};
const Geometry geometries[] = {
    {1366, 768, 1366, 768, false, 363, 144},   // windowed, 1:1, centred
    {1366, 768, 640, 480, false, 0, 0},        // full screen where the mode stayed: scaled copies
    {600, 400, 600, 400, false, -20, -40},     // a desktop smaller than the buffer
    {1366, 768, 1366, 768, true, 1366, 768},   // enlarged
    {320, 240, 320, 240, true, 320, 240},      // preview
    {500, 300, 320, 240, true, 320, 240},      // preview that grew
    {200, 150, 320, 240, true, 320, 240},      // preview that shrank
    {641, 479, 640, 480, true, 700, 400},
};

// One presentation the way the engine makes them: the whole buffer, or runs of tiles, or (from
// transitions) any rectangle; stretches always take the whole buffer.
void present(BLTshown& st, const Geometry& g, Back& back, Image& image, Image& ref, std::vector<Rect>& rects, std::mt19937& rng) {
    rects.clear();
    const bool byChange = rng() % 4 != 0;   // now and then whole, as for a small window
    if (g.stretch) {
        BLTstretchByChange(&st, image.t, &back.s, g.a, g.b, &rects, byChange);
        BLTstretchReference(ref.t, &back.s, g.a, g.b);
        return;
    }
    Rect r{0, 0, 640, 480};
    if (rng() % 3 == 0) r = Rect{40 * static_cast<int32_t>(rng() % 16), 40 * static_cast<int32_t>(rng() % 12), 40 * (1 + static_cast<int32_t>(rng() % 8)), 40};
    else if (rng() % 3 == 0) r = Rect{static_cast<int32_t>(rng() % 700) - 30, static_cast<int32_t>(rng() % 500) - 10, 1 + static_cast<int32_t>(rng() % 300), 1 + static_cast<int32_t>(rng() % 200)};
    BLTcopyByChange(&st, image.t, &back.s, r, g.a + r.x, g.b + r.y, &rects, byChange);
    BLTcopyReference(ref.t, &back.s, r, g.a + r.x, g.b + r.y);
}
}  // namespace

TEST(PresentDiff, MatchesThePlainRenderingFrameAfterFrame) {
    for (const Geometry& g : geometries) {
        std::mt19937 rng(static_cast<uint32_t>(g.w * 31 + g.lw + g.a));
        Back back(640, 480, 11);
        Image image(g.w, g.h, g.lw, g.lh), ref(g.w, g.h, g.lw, g.lh), screen(g.w, g.h, g.lw, g.lh);
        BLTshown st;
        std::vector<Rect> rects;
        for (int frame = 0; frame < 30; ++frame) {
            change(back, rng);
            present(st, g, back, image, ref, rects, rng);
            ASSERT_EQ(image.pixels, ref.pixels) << g.w << "x" << g.h << " frame " << frame;
            putRects(image, screen, rects);
            ASSERT_EQ(screen.pixels, ref.pixels) << g.w << "x" << g.h << " frame " << frame;
        }
    }
}

TEST(PresentDiff, PutsOnlyWhatChanged) {
    Back back(640, 480, 12);
    Image image(1366, 768, 1366, 768);
    BLTshown st;
    std::vector<Rect> rects;
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    ASSERT_FALSE(rects.empty());   // the first time everything
    rects.clear();
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    EXPECT_TRUE(rects.empty());
    back.at(100, 200) ^= 1;
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    ASSERT_EQ(rects.size(), 1u);
    // One chunk of one source row: at most 2 real rows (768 / 480 rounded up), and the chunk's columns.
    EXPECT_LE(rects[0].w, BLT_CHUNK * 1366 / 640 + 2);
    EXPECT_LE(rects[0].h, 2);
    rects.clear();
    // Two changes apart in one row are two rectangles, not the row between them.
    back.at(10, 300) ^= 1;
    back.at(600, 300) ^= 1;
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_LE(rects[0].w + rects[1].w, 2 * (BLT_CHUNK * 1366 / 640 + 2));
    // The stamp stands for the pixels: a source in the state it was last seen in is not compared
    // again, until the state is forgotten (the image was rebuilt or drawn by other means).
    rects.clear();
    back.pixels[1000] ^= 1;   // behind the stamp's back
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    EXPECT_TRUE(rects.empty());
    BLTforgetShown(&st);
    BLTstretchByChange(&st, image.t, &back.s, 1366, 768, &rects);
    EXPECT_FALSE(rects.empty());
}

TEST(PresentDiff, AnotherMappingOrAForgottenImageRendersEverythingAgain) {
    Back back(640, 480, 13);
    Image image(1366, 768, 1366, 768), ref(1366, 768, 1366, 768);
    BLTshown st;
    std::vector<Rect> rects;
    BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 640, 480}, 363, 144, &rects);
    // The image was cleared behind the state's back, then told.
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    BLTforgetShown(&st);
    rects.clear();
    BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 640, 480}, 363, 144, &rects);
    BLTcopyReference(ref.t, &back.s, Rect{0, 0, 640, 480}, 363, 144);
    EXPECT_EQ(image.pixels, ref.pixels);
    // After forgetting, a rectangle that ends inside a chunk leaves the rest of the chunk unknown.
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    BLTforgetShown(&st);
    BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 50, 40}, 363, 144, &rects);
    BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 640, 480}, 363, 144, &rects);
    EXPECT_EQ(image.pixels, ref.pixels);
    // Unchanged pixels in another place are pixels the window never showed there.
    rects.clear();
    BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 640, 480}, 0, 0, &rects);
    BLTcopyReference(ref.t, &back.s, Rect{0, 0, 640, 480}, 0, 0);
    EXPECT_EQ(image.pixels, ref.pixels);
    ASSERT_FALSE(rects.empty());
}

TEST(PresentDiff, NothingWithoutAUsableBuffer) {
    Back back(640, 480, 14);
    Image image(100, 100, 100, 100);
    BLTshown st;
    std::vector<Rect> rects;
    back.s.depth = 24;
    EXPECT_EQ(BLTstretchByChange(&st, image.t, &back.s, 100, 100, &rects), 0);
    back.s.depth = 32;
    EXPECT_EQ(BLTstretchByChange(&st, image.t, &back.s, 0, 100, &rects), 0);
    EXPECT_EQ(BLTcopyByChange(&st, image.t, &back.s, Rect{0, 0, 40, 40}, 100, 0, &rects), 0);   // lands outside
    EXPECT_TRUE(rects.empty());
}
