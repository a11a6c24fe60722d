// bufferdamage_test.cpp - buffers taking turns on a compositor's screen: each turn brings the
// buffer written into up to date from the latest one before rendering by change, so that every
// buffer handed over is the plain rendering of the views and the damage it is handed over with is
// enough for a compositor that reads only the damaged parts; a turn with no free buffer loses nothing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/present/bufferdamage.h"
#include "tests/support/test_back.h"

namespace {
using Pixels = std::vector<uint32_t>;

BLTtarget targetOf(Pixels& p, int32_t w, int32_t h) { return BLTtarget{reinterpret_cast<uint8_t*>(p.data()), w * 4, w, h, w, h}; }

// Which pixels of a w x h image a list of rectangles covers, and how often.
std::vector<int> coverage(const std::vector<Rect>& rects, int32_t w, int32_t h) {
    std::vector<int> n(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const Rect& r : rects)
        for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.h, h); ++y)
            for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, w); ++x) ++n[static_cast<size_t>(y) * w + x];
    return n;
}

TEST(BufferDamage, BookkeepingOfTwoBuffers) {
    BLTbufferDamage d;
    BLTdamageReset(&d, 2, 100, 50);
    std::vector<Rect> copy;
    EXPECT_FALSE(BLTdamageCatchUp(&d, 0, &copy)) << "no buffer holds the picture: drawn whole";
    BLTdamageWrittenWhole(&d, 0);
    ASSERT_TRUE(BLTdamageCatchUp(&d, 1, &copy));
    ASSERT_EQ(copy.size(), 1u) << "never written: all of it comes from the latest";
    EXPECT_EQ(copy[0].w, 100);
    EXPECT_EQ(copy[0].h, 50);
    const std::vector<Rect> written = {Rect{10, 10, 5, 5}, Rect{90, 40, 20, 20}};
    BLTdamageWritten(&d, 1, written);
    EXPECT_EQ(d.latest, 1);
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    // Every written pixel is copied, within the image, with no more than the tiles around them.
    const std::vector<int> want = coverage(written, 100, 50), got = coverage(copy, 100, 50);
    int extra = 0;
    for (size_t p = 0; p < got.size(); ++p) {
        EXPECT_LE(got[p], 1) << "copied twice at " << p;
        if (want[p]) {
            EXPECT_EQ(got[p], 1) << "not copied at " << p;
        }
        extra += got[p] && !want[p];
    }
    EXPECT_EQ(extra, (16 * 16 - 5 * 5) + (20 * 18 - 10 * 10)) << "the margins of the tiles touched (the second rectangle clipped)";
    for (const Rect& r : copy) EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 100 && r.y + r.h <= 50);
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    EXPECT_TRUE(copy.empty()) << "caught up once is enough";
    BLTdamageWritten(&d, 0, {});
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    EXPECT_TRUE(copy.empty()) << "the latest lacks nothing";
    // Many small rectangles over two turns: the tiles they touch, merged into few rectangles.
    std::vector<Rect> many;
    for (int i = 0; i < 200; ++i) many.push_back(Rect{(i * 7) % 96, (i * 3) % 46, 3, 3});
    BLTdamageWritten(&d, 0, std::vector<Rect>(many.begin(), many.begin() + 100));
    BLTdamageWritten(&d, 0, std::vector<Rect>(many.begin() + 100, many.end()));
    ASSERT_TRUE(BLTdamageCatchUp(&d, 1, &copy));
    EXPECT_LE(copy.size(), 8u);
    const std::vector<int> w2 = coverage(many, 100, 50), g2 = coverage(copy, 100, 50);
    for (size_t p = 0; p < g2.size(); ++p) {
        EXPECT_LE(g2[p], 1);
        if (w2[p]) {
            EXPECT_EQ(g2[p], 1);
        }
    }
    // Out of range: nothing happens.
    EXPECT_FALSE(BLTdamageCatchUp(&d, 2, &copy));
    BLTdamageWritten(&d, -1, {Rect{0, 0, 1, 1}});
    EXPECT_EQ(d.latest, 0);
}

// Marked tiles come back as rectangles that cover exactly them, once: runs along a row, grown down
// while the run below is the same, clipped at the image's ragged edge.
TEST(BufferDamage, TilesAsRectangles) {
    const int32_t w = 70, h = 45;   // 5 x 3 tiles, the last column and row cut
    const char* rows[] = {"XX..X", "XX.XX", "..XXX"};
    BLTtiles t;
    BLTtilesReset(&t, w, h);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            if (rows[y][x] == 'X') BLTtilesMark(&t, Rect{x * 16 + 3, y * 16 + 3, 1, 1});
    std::vector<Rect> out;
    BLTtilesRects(t, w, h, &out);
    EXPECT_EQ(out.size(), 4u) << "XX grown over two rows; X; XX; XXX";
    const std::vector<int> got = coverage(out, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(got[static_cast<size_t>(y) * w + x], rows[y / 16][x / 16] == 'X' ? 1 : 0) << x << "," << y;
    for (const Rect& r : out) EXPECT_TRUE(r.x + r.w <= w && r.y + r.h <= h);
    BLTtilesClear(&t);
    BLTtilesRects(t, w, h, &out);
    EXPECT_TRUE(out.empty());
}

// A compositor that keeps its own copy of the surface and takes from a committed buffer only the
// damaged rectangles; it releases buffers at random, sometimes holding every one.
TEST(BufferDamage, TurnsShowThePlainRenderingWithDamageOnly) {
    struct Case {
        const char* what;
        int32_t w, h, buffers;
        std::vector<BLTmonitor> monitors;
        PresentMonitors choice;
        PresentScaling scaling;
        PresentFilter filter;
    };
    const Case cases[] = {
        {"two buffers, one stretched view", 800, 600, 2, {}, MONITORS_SPAN, SCALE_STRETCH, FILTER_SHARP},
        {"two buffers, fitted copies, smooth", 1200, 500, 2, {{Rect{0, 0, 700, 500}, true}, {Rect{700, 0, 500, 400}, false}},
         MONITORS_EACH, SCALE_FIT, FILTER_SMOOTH},
        {"three buffers, filled, sharp-smooth", 1000, 700, 3, {}, MONITORS_SPAN, SCALE_FILL, FILTER_SHARP_SMOOTH},
        {"two buffers, centred in a smaller window", 500, 400, 2, {}, MONITORS_SPAN, SCALE_CENTRE, FILTER_SHARP},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        Back back(640, 480, 13);
        const std::vector<BLTview> views = BLTlayout(c.w, c.h, c.monitors, c.choice, c.scaling);
        const size_t n = static_cast<size_t>(c.w) * static_cast<size_t>(c.h);
        std::vector<Pixels> memory(static_cast<size_t>(c.buffers), Pixels(n, 0xDEADBEEF));   // what the memory held before
        std::vector<BLTtarget> buffers;
        for (Pixels& p : memory) buffers.push_back(targetOf(p, c.w, c.h));
        std::vector<bool> held(static_cast<size_t>(c.buffers), false);
        Pixels screen(n, 0x12345678), want(n, 0);
        BLTtarget tw = targetOf(want, c.w, c.h);
        BLTbufferDamage d;
        BLTdamageReset(&d, c.buffers, c.w, c.h);
        BLTviewState st;
        BLTsetViews(&st, views, c.filter);
        st.name = 1;
        std::vector<Rect> damage, scratch;
        int commits = 0, skipped = 0;
        for (int frame = 0; frame < 40; ++frame) {
            // Some frames change a few blocks, some nothing.
            const int changes = frame == 0 ? 0 : static_cast<int>(rng() % 4);
            for (int k = 0; k < changes; ++k) {
                const int32_t x = static_cast<int32_t>(rng() % 600), y = static_cast<int32_t>(rng() % 440);
                const uint32_t v = rng();
                for (int32_t j = y; j < y + 40; ++j)
                    for (int32_t i = x; i < x + 40; ++i) back.at(i, j) = v;
            }
            // The compositor lets go of buffers at random, and for a few frames of each ten of none.
            for (size_t b = 0; b < held.size(); ++b)
                if (held[b] && frame % 10 < 7 && rng() % 3 != 0) held[b] = false;
            // A free buffer, the latest first (it needs no copying); none: the frame waits.
            int32_t pick = d.latest >= 0 && !held[static_cast<size_t>(d.latest)] ? d.latest : -1;
            for (int32_t b = 0; pick < 0 && b < c.buffers; ++b)
                if (!held[static_cast<size_t>(b)]) pick = b;
            BLTviewsRenderReference(views, c.filter, tw, &back.s);
            if (pick < 0) {
                ++skipped;
                continue;
            }
            if (!BLTrenderTurn(&d, &st, buffers.data(), pick, &back.s, &damage, &scratch)) {
                // Nothing new: what the compositor shows is the picture already.
                ASSERT_EQ(screen, want) << c.what << " frame " << frame;
                continue;
            }
            const Pixels& mine = memory[static_cast<size_t>(pick)];
            ASSERT_EQ(mine, want) << c.what << " frame " << frame << ": the buffer handed over";
            for (const Rect& r : damage) {
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h) << c.what;
                for (int32_t j = r.y; j < r.y + r.h; ++j)
                    for (int32_t i = r.x; i < r.x + r.w; ++i)
                        screen[static_cast<size_t>(j) * c.w + i] = mine[static_cast<size_t>(j) * c.w + i];
            }
            ASSERT_EQ(screen, want) << c.what << " frame " << frame << ": the screen after the damage";
            held[static_cast<size_t>(pick)] = true;
            ++commits;
        }
        EXPECT_GT(commits, 10) << c.what;
        EXPECT_GT(skipped, 0) << c.what << ": some frames found every buffer held";
    }
}
}  // namespace
