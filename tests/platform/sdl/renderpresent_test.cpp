// renderpresent_test.cpp - the renderer presentation on SDL's dummy video driver (its software
// renderer): only changed rows are uploaded, nothing is presented when nothing changed, what it draws
// is the plain rendering of the views, and the read-back tolerance.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/renderpresent.h"
#include "tests/support/test_back.h"

namespace {
struct DummyVideo {
    SDL_Window* window = nullptr;
    DummyVideo(int w, int h) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO) == 0) window = SDL_CreateWindow("t", 0, 0, w, h, 0);
    }
    ~DummyVideo() {
        SDLrenderClose();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void readBack(std::vector<uint32_t>* out, int w, int h) {
    // The dummy driver's renderer draws into the window surface: that is what was presented.
    out->assign(static_cast<size_t>(w) * h, 0);
    SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    ASSERT_NE(s, nullptr);
    SDL_ConvertPixels(w, h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888, out->data(), w * 4);
}

TEST(RenderPresent, ChangedRowsOnlyAndNoPresentWithoutChange) {
    DummyVideo v(1280, 960);
    ASSERT_NE(v.window, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDLrenderOpen({SDLrenderWindow{v.window, 0, 0}}));
    int32_t w = 0, h = 0;
    const std::vector<BLTmonitor> m = SDLrenderMonitors(&w, &h);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 960);
    const std::vector<BLTview> views = BLTlayout(w, h, m, MONITORS_SPAN, SCALE_INTEGER);
    SDLrenderSetViews(views, FILTER_SHARP);
    Back back(640, 480, 5);
    uint64_t rows = 0;
    uint32_t presents = 0;

    SDLrenderPresent(&back.s, true);
    EXPECT_TRUE(SDLrenderFlush());
    // The first frame: every row differs from the black texture it starts from.
    SDLrenderCounts(&rows, &presents);
    EXPECT_EQ(rows, 480u);
    EXPECT_EQ(presents, 1u);
    std::vector<uint32_t> got, want(static_cast<size_t>(w) * h, 0);
    readBack(&got, w, h);
    BLTtarget t{reinterpret_cast<uint8_t*>(want.data()), w * 4, w, h, w, h};
    BLTviewsRenderReference(views, FILTER_SHARP, t, &back.s);
    EXPECT_TRUE(SDLrenderWithinTolerance(got.data(), want.data(), w, h, true, false)) << "2x nearest is exact";

    // The same buffer again: nothing uploaded, nothing presented.
    SDLrenderPresent(&back.s, false);
    EXPECT_FALSE(SDLrenderFlush());
    SDLrenderCounts(&rows, &presents);
    EXPECT_EQ(rows, 480u);
    EXPECT_EQ(presents, 1u);

    // Two rows change: those two are uploaded.
    back.at(3, 10) ^= 0xFF;
    back.at(600, 479) ^= 0xFF00;
    SDLrenderPresent(&back.s, false);
    EXPECT_TRUE(SDLrenderFlush());
    SDLrenderCounts(&rows, &presents);
    EXPECT_EQ(rows, 482u);
    EXPECT_EQ(presents, 2u);
    readBack(&got, w, h);
    BLTviewsRenderReference(views, FILTER_SHARP, t, &back.s);
    EXPECT_TRUE(SDLrenderWithinTolerance(got.data(), want.data(), w, h, true, false));

    // An exposure repaints without uploading.
    SDLrenderExposed();
    EXPECT_TRUE(SDLrenderFlush());
    SDLrenderCounts(&rows, &presents);
    EXPECT_EQ(rows, 482u);
}

TEST(RenderPresent, Tolerance) {
    // A 4x1 strip: want is a step, got the same step one pixel late (a tie rounded the other way).
    const uint32_t want[4] = {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF};
    const uint32_t late[4] = {0x000000, 0x000000, 0x000000, 0xFFFFFF};
    const uint32_t wrong[4] = {0x000000, 0x00FF00, 0xFFFFFF, 0xFFFFFF};
    EXPECT_TRUE(SDLrenderWithinTolerance(want, want, 4, 1, true, false));
    EXPECT_FALSE(SDLrenderWithinTolerance(late, want, 4, 1, true, false)) << "exact: no shift allowed";
    EXPECT_TRUE(SDLrenderWithinTolerance(late, want, 4, 1, false, false)) << "sharp: a neighbour's value";
    EXPECT_FALSE(SDLrenderWithinTolerance(wrong, want, 4, 1, false, false)) << "a colour found nowhere near";
    // Smooth: each channel within the tolerance of the plain smooth rendering at the same place.
    const uint32_t blend[4] = {0x404040, 0x808080, 0xC0C0C0, 0x102030};
    uint32_t close[4], far[4];
    for (int i = 0; i < 4; ++i) close[i] = blend[i] + 0x010000u * RP_SMOOTH_TOLERANCE, far[i] = blend[i];
    far[3] += RP_SMOOTH_TOLERANCE + 1;   // blue one step too far
    EXPECT_TRUE(SDLrenderWithinTolerance(close, blend, 4, 1, false, true));
    EXPECT_FALSE(SDLrenderWithinTolerance(far, blend, 4, 1, false, true));
    EXPECT_FALSE(SDLrenderWithinTolerance(late, want, 4, 1, false, true)) << "smooth allows no shift";
}
}  // namespace
