// rectmerge_test.cpp - the written rectangles of a present joined into copy boxes: every written
// pixel stays covered, the pixels copied beyond them stay within the budget of the copies saved.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/present/rectmerge.h"
#include "platform/present/views.h"
#include "tests/support/test_back.h"

namespace {
int64_t areaOf(const std::vector<Rect>& rects) {
    int64_t a = 0;
    for (const Rect& r : rects) a += int64_t{r.w} * r.h;
    return a;
}

TEST(RectMerge, JoinsWherePaid) {
    struct Case {
        const char* what;
        std::vector<Rect> in;
        int64_t perCopy;
        std::vector<Rect> want;
    };
    const Case cases[] = {
        {"rows of one column run become one box at no cost", {{10, 0, 20, 4}, {10, 4, 20, 4}, {10, 8, 20, 4}}, 0, {{10, 0, 20, 12}}},
        {"side by side in one band", {{0, 0, 16, 8}, {16, 0, 16, 8}}, 0, {{0, 0, 32, 8}}},
        {"a small gap is worth one copy", {{0, 0, 16, 8}, {20, 0, 16, 8}}, 32, {{0, 0, 36, 8}}},
        {"a wider gap is not", {{0, 0, 16, 8}, {20, 0, 16, 8}}, 31, {{0, 0, 16, 8}, {20, 0, 16, 8}}},
        {"far corners stay apart", {{0, 0, 8, 8}, {600, 400, 8, 8}}, 1024, {{0, 0, 8, 8}, {600, 400, 8, 8}}},
        {"empty rectangles are dropped", {{0, 0, 0, 8}, {5, 5, 4, -1}, {3, 3, 2, 2}}, 0, {{3, 3, 2, 2}}},
        {"order does not matter", {{16, 0, 16, 8}, {0, 8, 32, 8}, {0, 0, 16, 8}}, 0, {{0, 0, 32, 16}}},
    };
    for (const Case& c : cases) {
        std::vector<Rect> rects = c.in;
        BLTmergeRects(&rects, c.perCopy);
        ASSERT_EQ(rects.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect &g = rects[i], &w = c.want[i];
            EXPECT_TRUE(g.x == w.x && g.y == w.y && g.w == w.w && g.h == w.h)
                << c.what << ": box " << i << " is " << g.x << "," << g.y << " " << g.w << "x" << g.h;
        }
    }
}

// Random changes as a present by change reports them: 16-pixel chunks of rows, grown downwards.
TEST(RectMerge, RandomPresentsStayCoveredAndWithinBudget) {
    std::mt19937 rng(7);
    constexpr int32_t W = 1024, H = 768;
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> in;
        std::vector<uint8_t> written(static_cast<size_t>(W) * H, 0);
        const int n = 1 + static_cast<int>(rng() % 400);
        for (int i = 0; i < n; ++i) {
            const int32_t x = static_cast<int32_t>(rng() % (W / 16)) * 16, y = static_cast<int32_t>(rng() % H);
            const int32_t w = 16 * (1 + static_cast<int32_t>(rng() % 4)), h = 1 + static_cast<int32_t>(rng() % 24);
            const Rect r{x, y, std::min(w, W - x), std::min(h, H - y)};
            bool clear = true;   // a present writes each pixel once: keep the rectangles apart
            for (int32_t yy = r.y; yy < r.y + r.h && clear; ++yy)
                for (int32_t xx = r.x; xx < r.x + r.w; ++xx) clear = clear && !written[static_cast<size_t>(yy) * W + xx];
            if (!clear) continue;
            for (int32_t yy = r.y; yy < r.y + r.h; ++yy)
                for (int32_t xx = r.x; xx < r.x + r.w; ++xx) written[static_cast<size_t>(yy) * W + xx] = 1;
            in.push_back(r);
        }
        const int64_t perCopy = int64_t{1} << (rng() % 12);
        std::vector<Rect> out = in;
        BLTmergeRects(&out, perCopy);
        ASSERT_LE(out.size(), in.size());
        std::vector<uint8_t> copied(written.size(), 0);
        for (const Rect& r : out) {
            ASSERT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= W && r.y + r.h <= H);
            for (int32_t yy = r.y; yy < r.y + r.h; ++yy)
                for (int32_t xx = r.x; xx < r.x + r.w; ++xx) copied[static_cast<size_t>(yy) * W + xx] = 1;
        }
        for (size_t i = 0; i < written.size(); ++i)
            ASSERT_TRUE(!written[i] || copied[i]) << "round " << round << ": pixel " << i % W << "," << i / W << " lost";
        const int64_t saved = static_cast<int64_t>(in.size() - out.size());
        EXPECT_LE(areaOf(out), areaOf(in) + saved * perCopy) << "round " << round;
    }
}
// The Windows scaled full screen: a window that receives only the joined boxes of each frame's
// present by change shows exactly the plain rendering, frame after frame.
TEST(RectMerge, JoinedCopiesShowThePlainRendering) {
    constexpr int32_t W = 1024, H = 768;
    std::mt19937 rng(5);
    for (const int64_t perCopy : {int64_t{1024}, int64_t{1} << 20}) {
        Back back(640, 480, 9);
        const std::vector<BLTview> views = BLTlayout(W, H, {}, MONITORS_SPAN, SCALE_FIT);
        std::vector<uint32_t> image(static_cast<size_t>(W) * H, 0), screen(image.size(), 0), want(image.size(), 0);
        BLTtarget ti{reinterpret_cast<uint8_t*>(image.data()), W * 4, W, H, W, H}, tw = ti;
        tw.pixels = reinterpret_cast<uint8_t*>(want.data());
        BLTviewState st;
        BLTsetViews(&st, views, FILTER_SMOOTH);
        size_t written = 0, copies = 0;
        for (int frame = 0; frame < 16; ++frame) {
            for (int n = 0; frame > 0 && n < 1 + frame % 5; ++n) {   // scattered changes, a few a frame
                const int32_t x = static_cast<int32_t>(rng() % 620), y = static_cast<int32_t>(rng() % 460);
                const uint32_t v = rng();
                for (int32_t j = y; j < y + 1 + static_cast<int32_t>(rng() % 20); ++j)
                    for (int32_t i = x; i < x + 1 + static_cast<int32_t>(rng() % 20); ++i) back.at(i, j) = v;
            }
            std::vector<Rect> out;
            BLTviewsRender(&st, ti, &back.s, &out);
            written += out.size();
            BLTmergeRects(&out, perCopy);
            copies += out.size();
            for (const Rect& r : out) {
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= W && r.y + r.h <= H);
                for (int32_t j = r.y; j < r.y + r.h; ++j)
                    for (int32_t i = r.x; i < r.x + r.w; ++i) screen[static_cast<size_t>(j) * W + i] = image[static_cast<size_t>(j) * W + i];
            }
            BLTviewsRenderReference(views, FILTER_SMOOTH, tw, &back.s);
            ASSERT_EQ(screen, want) << "frame " << frame << ", " << perCopy << " pixels a copy";
        }
        EXPECT_LT(copies, written) << perCopy << " pixels a copy: nothing was joined";
    }
}
}  // namespace
