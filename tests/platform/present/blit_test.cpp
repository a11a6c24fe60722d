// blit_test.cpp - presentation pixel paths against their per-pixel twins, and the 1:1 geometry.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/present/blit.h"
#include "tests/support/test_back.h"

namespace {
struct Window {
    std::vector<uint32_t> pixels;
    BLTtarget t{};
    Window(int32_t w, int32_t h, int32_t lw, int32_t lh) : pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0xDEADBEEF) {
        t = BLTtarget{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h, lw, lh};
    }
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)]; }
};

void expectSameRect(const Rect& a, const Rect& b) {
    if (a.w == 0 && b.w == 0) return;
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.h, b.h);
}
}  // namespace

TEST(Blit, CentredCopyLandsOneToOne) {
    Back back(640, 480, 1);
    Window win(1366, 768, 1366, 768);
    Rect written = BLTcopy(win.t, &back.s, Rect{0, 0, 640, 480}, 363, 144);
    EXPECT_EQ(written.x, 363);
    EXPECT_EQ(written.y, 144);
    EXPECT_EQ(written.w, 640);
    EXPECT_EQ(written.h, 480);
    EXPECT_EQ(win.at(363, 144), back.at(0, 0));
    EXPECT_EQ(win.at(1002, 623), back.at(639, 479));
    EXPECT_EQ(win.at(362, 144), 0xDEADBEEFu);
    EXPECT_EQ(win.at(1003, 623), 0xDEADBEEFu);
}

TEST(Blit, CopiesStayInsideTheWindow) {
    Back back(640, 480, 2);
    Window win(600, 400, 600, 400);   // a desktop smaller than the buffer: negative offsets
    Rect written = BLTcopy(win.t, &back.s, Rect{0, 0, 640, 480}, -20, -40);
    EXPECT_EQ(written.x, 0);
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.w, 600);
    EXPECT_EQ(written.h, 400);
    EXPECT_EQ(win.at(0, 0), back.at(20, 40));
    EXPECT_EQ(BLTcopy(win.t, &back.s, Rect{0, 0, 40, 40}, 600, 0).w, 0);
    // The clip alone, as the straight puts use it: the source part and where it lands.
    Rect src{};
    int32_t lx = -1, ly = -1;
    ASSERT_TRUE(BLTclipCopy(win.t, &back.s, Rect{0, 0, 640, 480}, -20, -40, &src, &lx, &ly));
    EXPECT_EQ(src.x, 20);
    EXPECT_EQ(src.y, 40);
    EXPECT_EQ(src.w, 600);
    EXPECT_EQ(src.h, 400);
    EXPECT_EQ(lx, 0);
    EXPECT_EQ(ly, 0);
    EXPECT_FALSE(BLTclipCopy(win.t, &back.s, Rect{0, 0, 40, 40}, 600, 0, &src, &lx, &ly));
}

TEST(Blit, FastPathsMatchTheirTwins) {
    struct Case {
        int32_t w, h, lw, lh;
    };
    const Case cases[] = {
        {1366, 768, 1366, 768},   // windowed, 1:1
        {1366, 768, 640, 480},    // full screen where the mode did not change: scaled up
        {320, 240, 320, 240},     // preview at its measured size
        {500, 300, 320, 240},     // preview that grew
        {200, 150, 320, 240},     // preview that shrank
        {641, 479, 640, 480},
    };
    std::mt19937 rng(7);
    Back back(640, 480, 3);
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i) {
            Window fast(c.w, c.h, c.lw, c.lh), ref(c.w, c.h, c.lw, c.lh);
            Rect r{static_cast<int32_t>(rng() % 600), static_cast<int32_t>(rng() % 440), 40 * static_cast<int32_t>(1 + rng() % 8), 40};
            int32_t wx = static_cast<int32_t>(rng() % (c.lw + 80)) - 40, wy = static_cast<int32_t>(rng() % (c.lh + 80)) - 40;
            expectSameRect(BLTcopy(fast.t, &back.s, r, wx, wy), BLTcopyReference(ref.t, &back.s, r, wx, wy));
            ASSERT_EQ(fast.pixels, ref.pixels) << c.w << "x" << c.h << " logical " << c.lw << "x" << c.lh << " copy " << i;
        }
        for (int32_t sw : {c.lw, c.lw / 2 + 1, c.lw + 100}) {
            Window fast(c.w, c.h, c.lw, c.lh), ref(c.w, c.h, c.lw, c.lh);
            int32_t sh = sw * c.lh / c.lw;
            expectSameRect(BLTstretch(fast.t, &back.s, sw, sh), BLTstretchReference(ref.t, &back.s, sw, sh));
            ASSERT_EQ(fast.pixels, ref.pixels) << c.w << "x" << c.h << " stretch " << sw << "x" << sh;
        }
    }
}

TEST(Blit, StretchCoversTheWindow) {
    Back back(640, 480, 4);
    Window win(320, 240, 320, 240);
    Rect written = BLTstretch(win.t, &back.s, 320, 240);
    EXPECT_EQ(written.w, 320);
    EXPECT_EQ(written.h, 240);
    EXPECT_EQ(win.at(0, 0), back.at(0, 0));
    EXPECT_EQ(win.at(319, 239), back.at(638, 478));
    EXPECT_EQ(win.at(160, 120), back.at(320, 240));
}

TEST(Blit, ScaledCopyOfTheWholeBufferEqualsTheStretch) {
    // A full-screen copy at (0, 0) on a window that kept its size shows what a stretch would show.
    Back back(640, 480, 5);
    Window copied(1366, 768, 640, 480), stretched(1366, 768, 1366, 768);
    BLTcopy(copied.t, &back.s, Rect{0, 0, 640, 480}, 0, 0);
    BLTstretch(stretched.t, &back.s, 1366, 768);
    EXPECT_EQ(copied.pixels, stretched.pixels);
}

TEST(Blit, NothingWithoutAUsableBuffer) {
    Back back(640, 480, 6);
    back.s.depth = 24;
    Window win(100, 100, 100, 100);
    EXPECT_EQ(BLTcopy(win.t, &back.s, Rect{0, 0, 40, 40}, 0, 0).w, 0);
    EXPECT_EQ(BLTstretch(win.t, &back.s, 100, 100).w, 0);
    back.s.depth = 32;
    EXPECT_EQ(BLTstretch(win.t, &back.s, 0, 100).w, 0);
    EXPECT_EQ(win.at(0, 0), 0xDEADBEEFu);
}

// A map that repeats one column and skips the next spans as many columns as a straight run does;
// each real pixel must still show its own mapped column.
TEST(Blit, MapFillFollowsEveryColumnOfTheMap) {
    const Back back(64, 4, 5);
    Window window(8, 2, 8, 2);
    const int32_t xmap[] = {56, 56, 58}, ymap[] = {3, 3};
    BLTmapFill(window.t, &back.s, Rect{2, 0, 3, 2}, xmap, ymap);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(window.at(2 + i, y), back.at(xmap[i], 3)) << i << "," << y;
    EXPECT_EQ(window.at(1, 0), 0xDEADBEEFu);
    EXPECT_EQ(window.at(5, 1), 0xDEADBEEFu);
}
