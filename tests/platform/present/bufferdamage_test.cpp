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
    BLTdamageWritten(&d, 1, {Rect{10, 10, 5, 5}, Rect{90, 40, 20, 20}});
    EXPECT_EQ(d.latest, 1);
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].w, 10) << "clipped to the buffer";
    EXPECT_EQ(copy[1].h, 10);
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    EXPECT_TRUE(copy.empty()) << "caught up once is enough";
    BLTdamageWritten(&d, 0, {});
    ASSERT_TRUE(BLTdamageCatchUp(&d, 0, &copy));
    EXPECT_TRUE(copy.empty()) << "the latest lacks nothing";
    // Many rectangles: their bounding box.
    for (int i = 0; i < 100; ++i) BLTdamageWritten(&d, 0, {Rect{i % 50, i % 30, 2, 2}});
    ASSERT_TRUE(BLTdamageCatchUp(&d, 1, &copy));
    ASSERT_LE(copy.size(), BLT_LACKING_MAX);
    int32_t x1 = 0, y1 = 0;
    for (const Rect& r : copy) x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    EXPECT_EQ(x1, 51);
    EXPECT_EQ(y1, 31);
    // Out of range: nothing happens.
    EXPECT_FALSE(BLTdamageCatchUp(&d, 2, &copy));
    BLTdamageWritten(&d, -1, {Rect{0, 0, 1, 1}});
    EXPECT_EQ(d.latest, 0);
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
