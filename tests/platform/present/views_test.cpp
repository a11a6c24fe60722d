// views_test.cpp - the window split by monitors (span, each, primary) with each view placed by the
// scaling choice, and the views rendered by change against the plain per-pixel rendering.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/present/views.h"
#include "tests/support/test_back.h"

namespace {
bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Two 1920x1080 monitors side by side (the right one primary), as the RandR tests set them up.
const std::vector<BLTmonitor> kPair = {{Rect{0, 0, 1920, 1080}, false}, {Rect{1920, 0, 1920, 1080}, true}};

TEST(Views, MonitorChoicesSplitTheWindow) {
    struct Case {
        const char* what;
        int32_t w, h;
        std::vector<BLTmonitor> monitors;
        PresentMonitors choice;
        PresentScaling scaling;
        std::vector<BLTview> want;
    };
    const Case cases[] = {
        {"span stretches over the bounding box", 3840, 1080, kPair, MONITORS_SPAN, SCALE_STRETCH,
         {{Rect{0, 0, 3840, 1080}, Rect{0, 0, 3840, 1080}}}},
        {"span fit: one picture centred over both", 3840, 1080, kPair, MONITORS_SPAN, SCALE_FIT,
         {{Rect{0, 0, 3840, 1080}, Rect{1200, 0, 1440, 1080}}}},
        {"each: a copy per monitor", 3840, 1080, kPair, MONITORS_EACH, SCALE_FIT,
         {{Rect{0, 0, 1920, 1080}, Rect{240, 0, 1440, 1080}}, {Rect{1920, 0, 1920, 1080}, Rect{2160, 0, 1440, 1080}}}},
        {"each fill crops within each monitor", 3840, 1080, kPair, MONITORS_EACH, SCALE_FILL,
         {{Rect{0, 0, 1920, 1080}, Rect{0, -180, 1920, 1440}}, {Rect{1920, 0, 1920, 1080}, Rect{1920, -180, 1920, 1440}}}},
        {"primary: the marked monitor only", 3840, 1080, kPair, MONITORS_PRIMARY, SCALE_INTEGER,
         {{Rect{1920, 0, 1920, 1080}, Rect{2240, 60, 1280, 960}}}},
        {"primary without a mark: the first", 3840, 1080, {{Rect{0, 0, 1920, 1080}, false}, {Rect{1920, 0, 1920, 1080}, false}},
         MONITORS_PRIMARY, SCALE_CENTRE, {{Rect{0, 0, 1920, 1080}, Rect{640, 300, 640, 480}}}},
        {"no monitors: the window is one", 1366, 768, {}, MONITORS_EACH, SCALE_STRETCH,
         {{Rect{0, 0, 1366, 768}, Rect{0, 0, 1366, 768}}}},
        // A daemon's window over part of the desktop: monitors are clipped to it, the others dropped.
        {"a window over one and a half monitors", 2880, 1080,
         {{Rect{-960, 0, 1920, 1080}, false}, {Rect{960, 0, 1920, 1080}, true}, {Rect{2880, 0, 1920, 1080}, false}}, MONITORS_EACH,
         SCALE_STRETCH, {{Rect{0, 0, 960, 1080}, Rect{0, 0, 960, 1080}}, {Rect{960, 0, 1920, 1080}, Rect{960, 0, 1920, 1080}}}},
        {"monitors of different sizes, portrait beside landscape", 3000, 1920,
         {{Rect{0, 0, 1080, 1920}, true}, {Rect{1080, 0, 1920, 1080}, false}}, MONITORS_EACH, SCALE_FIT,
         {{Rect{0, 0, 1080, 1920}, Rect{0, 555, 1080, 810}}, {Rect{1080, 0, 1920, 1080}, Rect{1320, 0, 1440, 1080}}}},
        {"span over monitors with a gap below one", 3000, 1920,
         {{Rect{0, 0, 1080, 1920}, true}, {Rect{1080, 0, 1920, 1080}, false}}, MONITORS_SPAN, SCALE_STRETCH,
         {{Rect{0, 0, 3000, 1920}, Rect{0, 0, 3000, 1920}}}},
    };
    for (const Case& c : cases) {
        const std::vector<BLTview> got = BLTlayout(c.w, c.h, c.monitors, c.choice, c.scaling);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(same(got[i].area, c.want[i].area)) << c.what << " view " << i << " area " << got[i].area.x << ","
                                                            << got[i].area.y << " " << got[i].area.w << "x" << got[i].area.h;
            EXPECT_TRUE(same(got[i].dest, c.want[i].dest)) << c.what << " view " << i << " dest " << got[i].dest.x << ","
                                                            << got[i].dest.y << " " << got[i].dest.w << "x" << got[i].dest.h;
        }
    }
    EXPECT_TRUE(BLTlayout(0, 768, kPair, MONITORS_EACH, SCALE_FIT).empty());
}

// The stretch view over the whole window is the enlarged display: the same pixels as BLTstretch.
TEST(Views, WholeWindowStretchIsTheEnlargedDisplay) {
    Back back(640, 480, 7);
    for (auto [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{800, 600}}) {
        std::vector<uint32_t> a(static_cast<size_t>(w) * h, 0), b(a.size(), 0);
        BLTtarget ta{reinterpret_cast<uint8_t*>(a.data()), w * 4, w, h, w, h}, tb = ta;
        tb.pixels = reinterpret_cast<uint8_t*>(b.data());
        BLTviewState st;
        BLTsetViews(&st, BLTlayout(w, h, {}, MONITORS_SPAN, SCALE_STRETCH), FILTER_SHARP);
        std::vector<Rect> out;
        BLTviewsRender(&st, ta, &back.s, &out);
        BLTstretch(tb, &back.s, w, h);
        EXPECT_EQ(a, b) << w << "x" << h;
    }
}

// Every layout, rendered by change over a run of changing frames, equals the plain rendering, and a
// screen that only receives the reported rectangles shows it too.
TEST(Views, ByChangeMatchesThePlainRendering) {
    struct Case {
        int32_t w, h;
        std::vector<BLTmonitor> monitors;
        PresentMonitors choice;
        PresentScaling scaling;
        PresentFilter filter = FILTER_SHARP;
    };
    const Case cases[] = {
        {1280, 540, {{Rect{0, 0, 640, 540}, false}, {Rect{640, 0, 640, 540}, true}}, MONITORS_EACH, SCALE_FILL},
        {1280, 540, {{Rect{0, 0, 640, 540}, false}, {Rect{640, 0, 640, 540}, true}}, MONITORS_PRIMARY, SCALE_FIT},
        {1000, 700, {{Rect{0, 0, 300, 700}, true}, {Rect{300, 100, 700, 500}, false}}, MONITORS_EACH, SCALE_INTEGER},
        {1366, 768, {}, MONITORS_SPAN, SCALE_CENTRE},
        {500, 400, {}, MONITORS_SPAN, SCALE_CENTRE},   // smaller than the picture: its middle, cropped
        // The smooth filters per monitor: the fast scaler against its plain twin, also cropped.
        {1280, 540, {{Rect{0, 0, 640, 540}, false}, {Rect{640, 0, 640, 540}, true}}, MONITORS_EACH, SCALE_FILL, FILTER_SMOOTH},
        {2000, 1080, {{Rect{0, 0, 1920, 1080}, true}, {Rect{1920, 0, 80, 1080}, false}}, MONITORS_EACH, SCALE_FIT,
         FILTER_SHARP_SMOOTH},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        Back back(640, 480, 11);
        const std::vector<BLTview> views = BLTlayout(c.w, c.h, c.monitors, c.choice, c.scaling);
        std::vector<uint32_t> image(static_cast<size_t>(c.w) * c.h, 0), screen(image.size(), 0), want(image.size(), 0);
        BLTtarget ti{reinterpret_cast<uint8_t*>(image.data()), c.w * 4, c.w, c.h, c.w, c.h}, tw = ti;
        tw.pixels = reinterpret_cast<uint8_t*>(want.data());
        BLTviewState st;
        BLTsetViews(&st, views, c.filter);
        for (int frame = 0; frame < 12; ++frame) {
            for (int n = 0; frame > 0 && n < 3; ++n) {
                    const int32_t x = static_cast<int32_t>(rng() % 600), y = static_cast<int32_t>(rng() % 440);
                    const uint32_t v = rng();
                    for (int32_t j = y; j < y + 40; ++j)
                        for (int32_t i = x; i < x + 40; ++i) back.at(i, j) = v;
            }
            std::vector<Rect> out;
            BLTviewsRender(&st, ti, &back.s, &out);
            for (const Rect& r : out) {
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h);
                for (int32_t j = r.y; j < r.y + r.h; ++j)
                    for (int32_t i = r.x; i < r.x + r.w; ++i) screen[static_cast<size_t>(j) * c.w + i] = image[static_cast<size_t>(j) * c.w + i];
            }
            BLTviewsRenderReference(views, c.filter, tw, &back.s);
            ASSERT_EQ(image, want) << c.w << "x" << c.h << " frame " << frame;
            ASSERT_EQ(screen, want) << c.w << "x" << c.h << " frame " << frame;
        }
        // Outside every view the window stays black.
        if (c.choice == MONITORS_PRIMARY) {
            EXPECT_EQ(image[0], 0u);
        }
    }
}
}  // namespace
