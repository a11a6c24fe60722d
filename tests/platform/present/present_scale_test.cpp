// present_scale_test.cpp - presenting a scaled picture by change: after every frame of random changes
// the window image equals the picture rendered whole, the rectangles reported are enough to carry it
// to the screen, the bars are black, and an unchanged frame reports nothing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/test_back.h"
#include "engine/graphics/scaling.h"
#include "platform/headless/headless.h"
#include "platform/present/presentdiff.h"

namespace {
struct Image {
    int32_t w, h;
    std::vector<uint32_t> px;
    Image(int32_t w_, int32_t h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0xDEADBEEF) {}
    BLTtarget target() { return BLTtarget{reinterpret_cast<uint8_t*>(px.data()), w * 4, w, h, w, h}; }
};

// The picture rendered whole, the plain way: black outside dest, the plain twin (or plain nearest) inside.
std::vector<uint32_t> reference(int32_t w, int32_t h, Rect dest, PresentFilter f, const Surface* back) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    BLTscalePlan plan;
    BLTbuildScalePlan(&plan, w, h, dest, back->width, back->height, f);
    BLTscaleReference(plan, back, reinterpret_cast<uint8_t*>(out.data()), w * 4, Rect{0, 0, w, h});
    return out;
}

TEST(PresentScale, ByChangeEqualsWholeRendering) {
    std::mt19937 rng(11);
    struct Case {
        int32_t w, h;
        PresentScaling scaling;
        PresentFilter filter;
    } cases[] = {
        {1920, 1080, SCALE_FIT, FILTER_SMOOTH},   {1366, 768, SCALE_FILL, FILTER_SMOOTH},
        {1920, 1080, SCALE_FIT, FILTER_SHARP_SMOOTH}, {1280, 1024, SCALE_STRETCH, FILTER_SMOOTH},
        {1920, 1080, SCALE_INTEGER, FILTER_SHARP}, {1366, 768, SCALE_FIT, FILTER_SHARP},
        {1080, 1920, SCALE_CENTRE, FILTER_SMOOTH}, {1366, 768, SCALE_FILL, FILTER_SHARP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " scaling " << c.scaling << " filter " << c.filter);
        Back back(640, 480, 5);
        Image image(c.w, c.h), screen(c.w, c.h);
        BLTshown st;
        const Rect dest = WGLscaleRect(c.scaling, c.w, c.h);
        for (int frame = 0; frame < 8; ++frame) {
            // A few sprite-sized blocks, one single pixel at an edge, or nothing at all.
            if (frame == 3) {
                back.at(639, 479) ^= 0x00FFFFFF;
            } else if (frame != 5) {
                for (int n = 0; n < 4; ++n) {
                    const int32_t x = static_cast<int32_t>(rng() % 600), y = static_cast<int32_t>(rng() % 440);
                    for (int32_t j = y; j < y + 40; ++j)
                        for (int32_t i = x; i < x + 1 + static_cast<int32_t>(rng() % 40); ++i) back.at(i, j) = rng();
                }
            }
            std::vector<Rect> rects;
            BLTscaleByChange(&st, image.target(), &back.s, dest, c.filter, &rects);
            if (frame == 5) {
                EXPECT_TRUE(rects.empty());
            }
            for (const Rect& r : rects) {
                ASSERT_GE(r.x, 0);
                ASSERT_GE(r.y, 0);
                ASSERT_LE(r.x + r.w, c.w);
                ASSERT_LE(r.y + r.h, c.h);
                for (int32_t y = r.y; y < r.y + r.h; ++y)
                    for (int32_t x = r.x; x < r.x + r.w; ++x) screen.px[static_cast<size_t>(y * c.w + x)] = image.px[static_cast<size_t>(y * c.w + x)];
            }
            const std::vector<uint32_t> want = reference(c.w, c.h, dest, c.filter, &back.s);
            ASSERT_TRUE(image.px == want) << "frame " << frame;
            ASSERT_TRUE(screen.px == want) << "frame " << frame;
        }
    }
}

// Sharp at a whole factor is nearest with whole blocks; the bars are black even over an image that
// held something else, and a new rectangle (another scaling) repaints them.
TEST(PresentScale, SharpBlocksAndBars) {
    Back back(640, 480, 9);
    Image image(1920, 1080);
    BLTshown st;
    std::vector<Rect> rects;
    const Rect dest = WGLscaleRect(SCALE_INTEGER, 1920, 1080);   // (320, 60, 1280, 960)
    BLTscaleByChange(&st, image.target(), &back.s, dest, FILTER_SHARP, &rects);
    for (int32_t y : {60, 61, 500, 1019})
        for (int32_t x : {320, 321, 1000, 1599}) EXPECT_EQ(image.px[static_cast<size_t>(y * 1920 + x)], back.at((x - 320) / 2, (y - 60) / 2));
    for (int32_t p : {0, 1920 * 59 + 1919, 1920 * 500 + 319, 1920 * 500 + 1600, 1920 * 1079})
        EXPECT_EQ(image.px[static_cast<size_t>(p)], 0u) << p;
    std::fill(image.px.begin(), image.px.end(), 0xFFFFFFFF);
    BLTforgetShown(&st);
    rects.clear();
    const Rect fit = WGLscaleRect(SCALE_FIT, 1920, 1080);   // (240, 0, 1440, 1080)
    BLTscaleByChange(&st, image.target(), &back.s, fit, FILTER_SMOOTH, &rects);
    EXPECT_EQ(image.px[500 * 1920 + 239], 0u);
    EXPECT_EQ(image.px[500 * 1920 + 1680], 0u);
    EXPECT_EQ(image.px[240], back.at(0, 0));   // the corner is held
}
// The headless window by the choices: the enlarged stretch and a full screen whose switch the choices
// refuse both show the scaled picture; the small window and the default choices keep their forms.
TEST(PresentScale, HeadlessWindowByChoices) {
    Back back(640, 480, 21);
    HeadlessConfig config;
    config.desktopWidth = config.windowWidth = 1920;
    config.desktopHeight = config.windowHeight = 1080;
    config.choice.scaling = SCALE_FIT;
    config.choice.filter = FILTER_SMOOTH;
    config.choice.modeSwitch = 0;
    HLinstall(config);
    const std::vector<uint32_t> want = reference(1920, 1080, WGLscaleRect(SCALE_FIT, 1920, 1080), FILTER_SMOOTH, &back.s);
    platformVideo->windowStretch(&back.s, 1920, 1080);
    EXPECT_TRUE(HLwindowPixels() == want);

    HLinstall(config);
    platformVideo->changeMode(640, 480, 0);
    EXPECT_EQ(HLevents().back().kind, "mode-refused");
    EXPECT_EQ(HLcurrentMode().width, 1920);
    for (int32_t r = 0; r < 12; ++r) platformVideo->windowCopy(&back.s, Rect{0, 40 * r, 640, 40}, 0, 40 * r);
    EXPECT_TRUE(HLwindowPixels() == want);
    platformVideo->changeMode(1920, 1080, 32);   // the release's restore
    EXPECT_EQ(HLevents().back().kind, "mode");

    // The defaults: today's stretch, nearest over the whole window.
    config.choice = PRESENT_CHOICE_DEFAULT;
    HLinstall(config);
    platformVideo->windowStretch(&back.s, 1920, 1080);
    EXPECT_EQ(HLwindowPixels()[1079 * 1920 + 1919], back.at(639, 479));
    EXPECT_EQ(HLwindowPixels()[0], back.at(0, 0));
    platformVideo->changeMode(640, 480, 0);
    EXPECT_EQ(HLevents().back().kind, "mode");
}
}  // namespace
