// rect_test.cpp - the window rectangle of every scaling choice over a table of screens: today's and
// tomorrow's monitors, portrait, ultra-wide, a preview smaller than the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/graphics/scaling.h"

namespace {
struct Expect {
    int32_t x, y, w, h;
};

struct Screen {
    int32_t width, height;
    Expect stretch, fit, fill, integer, centre;
};

constexpr Screen kScreens[] = {
    // width x height    stretch              fit                      fill                         integer                 centre
    {1366, 768, {0, 0, 1366, 768}, {171, 0, 1024, 768}, {0, -129, 1366, 1025}, {363, 144, 640, 480}, {363, 144, 640, 480}},
    {1920, 1080, {0, 0, 1920, 1080}, {240, 0, 1440, 1080}, {0, -180, 1920, 1440}, {320, 60, 1280, 960}, {640, 300, 640, 480}},
    {3840, 2160, {0, 0, 3840, 2160}, {480, 0, 2880, 2160}, {0, -360, 3840, 2880}, {640, 120, 2560, 1920}, {1600, 840, 640, 480}},
    {1080, 1920, {0, 0, 1080, 1920}, {0, 555, 1080, 810}, {-740, 0, 2560, 1920}, {220, 720, 640, 480}, {220, 720, 640, 480}},
    {3440, 1440, {0, 0, 3440, 1440}, {760, 0, 1920, 1440}, {0, -570, 3440, 2580}, {760, 0, 1920, 1440}, {1400, 480, 640, 480}},
    {1280, 1024, {0, 0, 1280, 1024}, {0, 32, 1280, 960}, {-43, 0, 1365, 1024}, {0, 32, 1280, 960}, {320, 272, 640, 480}},
    {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},
    {1920, 1440, {0, 0, 1920, 1440}, {0, 0, 1920, 1440}, {0, 0, 1920, 1440}, {0, 0, 1920, 1440}, {640, 480, 640, 480}},
    // A preview: whole divisors below 1:1; 1:1 crops.
    {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}, {0, 0, 320, 240}, {0, 0, 320, 240}, {-160, -120, 640, 480}},
    {200, 100, {0, 0, 200, 100}, {33, 0, 133, 100}, {0, -25, 200, 150}, {36, 2, 128, 96}, {-220, -190, 640, 480}},
    {1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {-320, -240, 640, 480}},
};

void expectRect(Rect r, Expect e) {
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.w, e.w);
    EXPECT_EQ(r.h, e.h);
}

TEST(ScaleRect, EveryChoiceOverScreens) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const Expect* want[SCALE_COUNT] = {&s.stretch, &s.fit, &s.fill, &s.integer, &s.centre};
        for (int32_t k = 0; k < SCALE_COUNT; ++k) {
            SCOPED_TRACE(k);
            const Rect r = WGLscaleRect(static_cast<PresentScaling>(k), s.width, s.height);
            expectRect(r, *want[k]);
            // Fit, integer and stretch stay inside the window; fill covers it; fit and fill keep 4:3
            // to within the rounding of one pixel.
            if (k == SCALE_FIT || k == SCALE_INTEGER || k == SCALE_STRETCH) {
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.w, s.width);
                EXPECT_LE(r.y + r.h, s.height);
            }
            if (k == SCALE_FILL) {
                EXPECT_LE(r.x, 0);
                EXPECT_LE(r.y, 0);
                EXPECT_GE(r.x + r.w, s.width);
                EXPECT_GE(r.y + r.h, s.height);
            }
            if (k == SCALE_FIT || k == SCALE_FILL) {
                EXPECT_LE(std::abs(int64_t{r.w} * 3 - int64_t{r.h} * 4), 4);
            }
        }
    }
}

TEST(ScaleRect, NoAreaAndExtremes) {
    for (int32_t k = 0; k < SCALE_COUNT; ++k) {
        SCOPED_TRACE(k);
        const auto scaling = static_cast<PresentScaling>(k);
        expectRect(WGLscaleRect(scaling, 0, 1080), {0, 0, 0, 0});
        expectRect(WGLscaleRect(scaling, 1920, -1), {0, 0, 0, 0});
        expectRect(WGLscaleRect(scaling, 1920, 1080, 0, 480), {0, 0, 0, 0});
        // A window far thinner than 4:3: the fill is held at the 32-bit limit, nothing wraps.
        const Rect r = WGLscaleRect(scaling, 1, INT32_MAX);
        EXPECT_GE(r.w, 1);
        EXPECT_GE(r.h, 1);
    }
    // Another logical size: the same rules.
    expectRect(WGLscaleRect(SCALE_INTEGER, 1920, 1080, 320, 240), {320, 60, 1280, 960});
}
}  // namespace
