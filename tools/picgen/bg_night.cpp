// bg_night.cpp - night and blue-hour scenes: aurora, moonlit clearing, icefall, village, mountain lake.
#include <cmath>
#include "bg_scenes.h"

// The aurora over a frozen lake, mirrored in the ice between dark firs.
void PGscene215(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x040818), PGhex(0x08142E), PGhex(0x0E2444), PGhex(0x1A3A58)};
    PGskyGradient(img, sky, 4, 0, 280);
    PGstarField st{700, 0, 280, 1.0f, PGhex(0xE8F0FF), 2151};
    PGstars(img, st);
    PGauroraParams au{150, 55, 70, 1.6f, PGhex(0x40FFB0), PGhex(0xA050D0), 0.55f, 2152};
    PGaurora(img, au);
    PGauroraParams au2{205, 30, 40, 2.4f, PGhex(0x50F0C0), PGhex(0x3070C0), 0.3f, 2153};
    PGaurora(img, au2);
    PGrangeParams hills{262, 60, 2.2f, 0.6f, PGhex(0x4C6A80), PGhex(0x1E2C48), PGhex(0x141C2C), 0.4f,
                        PGhex(0x1E3A50), 0.25f, 0.6f, -1.0f, 2154};
    PGmountainRange(img, hills);
    PGforestParams shore{60, -10, 650, 272, 4, 14, 44, 0.4f, PGhex(0x0A1418), PGhex(0x3A5A6A), 0.4f,
                         PGhex(0x14283A), 0.2f, -1.0f, 2155};
    PGforest(img, shore);
    PGlakeParams lake{276, 480, PGhex(0x1A3048), PGhex(0x0C1828), 0.9f, 5, 0.25f, PGhex(0x6A8AA0), 0.7f, 2156};
    PGfrozenLake(img, lake);
    PGdriftParams front{430, 12, 1.4f, PGhex(0x9AD8C8), PGhex(0x5A7E96), PGhex(0x24344E), 12, 0.3f, PGhex(0xC8FFF0), -1, 2157};
    PGsnowDrift(img, front);
    PGforestParams near{2, 0, 640, 480, 0, 300, 380, 0.36f, PGhex(0x060C10), PGhex(0x3E6070), 0.5f, PGhex(0x0A1420), 0.0f,
                        -1.0f, 2158};
    near.x0 = -30;
    near.x1 = 30;
    PGforest(img, near);
    PGvignette(img, 0.35f, PGhex(0x000008));
}

// A moonlit clearing: full moon and halo, blue snow, the forest's long shadows across it.
void PGscene216(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x0A1232), PGhex(0x18285A), PGhex(0x2E4A82), PGhex(0x4A6A9E)};
    PGskyGradient(img, sky, 4, 0, 300);
    PGstarField st{300, 0, 260, 0.8f, PGhex(0xE0E8FF), 2161};
    PGstars(img, st);
    PGlightGlow(img, 470, 90, 40, 170, PGhex(0xB8CCFF), 0.5f, 0.3f);
    PGmoon(img, 470, 90, 28, PGhex(0xFAF8EC), PGhex(0xB8BCC8), 0.0f, 2162);
    PGforestParams back{70, -20, 660, 290, 10, 60, 130, 0.4f, PGhex(0x0E1A2C), PGhex(0x6A84B8), 0.55f,
                        PGhex(0x2A4070), 0.3f, 1.0f, 2163};
    PGforest(img, back);
    PGdriftParams g1{292, 4, 2.5f, PGhex(0xC8D8FF), PGhex(0x8CA4D8), PGhex(0x4A5E98), 5, 0.0f, PGhex(0xFFFFFF), 1, 2164};
    PGsnowDrift(img, g1);
    PGdriftParams g2{360, 10, 1.8f, PGhex(0xD4E0FF), PGhex(0x98B0E0), PGhex(0x4C609C), 10, 0.4f, PGhex(0xF0F4FF), 1, 2165};
    PGsnowDrift(img, g2);
    // The trees' shadows stretch toward the viewer, away from the moon.
    PGrng rng(2166);
    PGmask sh = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (int i = 0; i < 14; ++i) {
            float x = rng.range(-40, 680), w = rng.range(8, 26);
            float ex = x - (470 - x) * 0.9f - 120;
            cairo_move_to(cr, x - w * 0.3f, 292);
            cairo_line_to(cr, x + w * 0.3f, 292);
            cairo_line_to(cr, ex + w * 2.5f, 480);
            cairo_line_to(cr, ex - w * 2.5f, 480);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    });
    PGblur(sh, 2.0f);
    PGpaint(img, sh, [&](float, float y) { return PGwith(PGhex(0x2E3E78), 0.45f * PGsmooth(292, 330, y)); });
    PGbareTreeParams t{520, 452, 300, 1.0f, 12, PGhex(0x141C30), PGhex(0xDCE6FF), 0.6f, 2167};
    PGbareTree(img, t);
    PGdriftParams g3{440, 14, 1.2f, PGhex(0xDCE6FF), PGhex(0xA0B4E4), PGhex(0x4A5C98), 14, 0.6f, PGhex(0xFFFFFF), 1, 2168};
    PGsnowDrift(img, g3);
    PGvignette(img, 0.35f, PGhex(0x04081A));
}

// A frozen waterfall: a cascade of blue ice down a dark cliff, icicles along the ledges.
void PGscene221(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x3A5A7A), PGhex(0x7AA4C0), PGhex(0xC4DCE4)};
    PGskyGradient(img, sky, 3, 0, 200);
    // The cliff: dark rock with snow on its ledges.
    PGpaintAll(img, [&](float x, float y) {
        float edge = 60 + 30 * PGfbm1(x / 160.0f, 3, 2211);
        float a = PGclamp01(y - edge + 0.5f);
        float rock = PGfbm2(x / 40.0f, y / 16.0f, 5, 2212) * 0.5f + 0.5f;
        float ledge = PGsmooth(0.6f, 0.64f, PGfbm2(x / 90.0f, y / 9.0f, 3, 2213) * 0.5f + 0.5f);
        PGrgb c = PGmix(PGhex(0x2A3444), PGhex(0x5A6678), rock);
        c = PGmix(c, PGhex(0xE8F0F8), ledge * 0.9f);
        return PGwith(c, a);
    });
    // The ice: wide fluted columns, brightest down their middles.
    PGpaintBox(img, {180, 40, 470, 420}, [&](float x, float y) {
        float cx = 320 + 18 * std::sin(y / 60.0f);
        float half = 95 + 30 * (y / 420.0f) + 10 * PGfbm1(y / 40.0f, 2, 2214);
        float d = (x - cx) / half;
        float a = PGclamp01((1.0f - std::fabs(d)) * half / 2.0f);
        if (a <= 0) return PGcol{0, 0, 0, 0};
        float flutes = 0.5f + 0.5f * std::sin(x / 7.0f + PGfbm2(x / 30.0f, y / 80.0f, 2, 2215) * 4.0f);
        float depth = PGfbm2(x / 25.0f, y / 90.0f, 3, 2216) * 0.5f + 0.5f;
        PGrgb c = PGmix(PGhex(0x3A8CB8), PGhex(0xCFF2FF), PGclamp01(flutes * 0.6f + depth * 0.5f - std::fabs(d) * 0.3f));
        return PGwith(c, a);
    });
    PGrng rng(2217);
    PGmask ic = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (int i = 0; i < 60; ++i) {
            float x = rng.range(0, 640), y = rng.range(70, 200), l = rng.range(20, 90), w = rng.range(2, 6);
            if (x > 200 && x < 440) continue;
            cairo_move_to(cr, x - w, y);
            cairo_line_to(cr, x + w, y);
            cairo_line_to(cr, x + rng.signedUnit(), y + l);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    });
    PGpaint(img, ic, [&](float x, float) { return PGwith(PGmix(PGhex(0xBFE6F6), PGhex(0x6AA8CC), PGclamp01(std::fmod(x, 6.0f) / 6.0f))); });
    PGdriftParams g{400, 14, 1.5f, PGhex(0xFFFFFF), PGhex(0xE4EEF6), PGhex(0x8AAACC), 14, 0.5f, PGhex(0xFFFFFF), -1, 2218};
    PGsnowDrift(img, g);
    PGfogBand(img, 340, 400, 430, PGhex(0xDDEEF6), 0.4f, 2219);
    PGvignette(img, 0.3f, PGhex(0x0A1420));
}

// The village at night in snowfall: warm windows and lanterns along a lane.
void PGscene222(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x0C1428), PGhex(0x1A2848), PGhex(0x2C3E62), PGhex(0x3E5274)};
    PGskyGradient(img, sky, 4, 0, 300);
    PGforestParams back{50, -10, 650, 290, 8, 50, 100, 0.42f, PGhex(0x101A2A), PGhex(0x5C6E90), 0.5f,
                        PGhex(0x2A3A5A), 0.4f, -1.0f, 2221};
    PGforest(img, back);
    PGdriftParams g1{296, 4, 2.5f, PGhex(0x8A9CC0), PGhex(0x6A7CA4), PGhex(0x3E4C74), 5, 0.0f, PGhex(0xFFFFFF), -1, 2222};
    PGsnowDrift(img, g1);
    struct H {
        float x, base, w, h, roof;
    };
    const H houses[] = {{20, 318, 110, 44, 36}, {150, 312, 90, 36, 30}, {390, 314, 100, 40, 32}, {510, 322, 120, 46, 38},
                        {250, 352, 150, 60, 48}};
    uint32_t seed = 2223;
    for (const H& h : houses) {
        PGhouseParams p{h.x, h.base, h.w, h.h, h.roof, PGhex(0x5A4A52), PGhex(0x34303E), PGhex(0xB4C0DC), PGhex(0x6A789E),
                        PGhex(0xFFC060), PGhex(0x2A2228), 1.0f, 2, true, 0.1f, PGhex(0x2A3A5A), seed++};
        PGhouse(img, p);
    }
    PGdriftParams g2{360, 6, 2.0f, PGhex(0x9AACD0), PGhex(0x7688B4), PGhex(0x3C4A78), 8, 0.0f, PGhex(0xFFFFFF), -1, 2230};
    PGsnowDrift(img, g2);
    for (const H& h : houses) {
        PGwindowGlow(img, h.x + h.w * 0.7f, h.base - h.h * 0.5f, 16, PGhex(0xFFB050), 0.4f);
        PGwindowGlow(img, h.x + h.w * 0.6f, h.base + 10, 40, PGhex(0xFFA040), 0.16f);
    }
    // Lantern posts along the lane.
    const float posts[][2] = {{120, 420}, {380, 400}, {600, 430}};
    for (const auto& p : posts) {
        PGmask post = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_rectangle(cr, p[0] - 2.5, p[1] - 90, 5, 90);
            cairo_fill(cr);
        });
        PGpaint(img, post, [&](float, float) { return PGwith(PGhex(0x1A1A24)); });
        PGwindowGlow(img, p[0], p[1] - 96, 14, PGhex(0xFFC870), 0.9f);
        PGwindowGlow(img, p[0], p[1] + 4, 50, PGhex(0xFFA050), 0.18f);
    }
    PGdriftParams g3{440, 10, 1.4f, PGhex(0xAABCE0), PGhex(0x8294C0), PGhex(0x3E4C7C), 12, 0.3f, PGhex(0xFFE0B0), -1, 2231};
    PGsnowDrift(img, g3);
    PGsnowfallParams fall{800, 0.7f, 4.0f, PGhex(0xDCE4F4), 0.85f, 2.4f, 2232};
    PGsnowfall(img, fall);
    PGvignette(img, 0.35f, PGhex(0x04060E));
}

// Blue hour over a mountain lake: a crescent moon and the first star, a cabin light on the shore.
void PGscene223(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x14245A), PGhex(0x2E4C8E), PGhex(0x6A88BE), PGhex(0xC8B4C8), PGhex(0xF0C8B4)};
    PGskyGradient(img, sky, 5, 0, 270);
    PGstarField st{60, 0, 150, 0.6f, PGhex(0xF0F4FF), 2233};
    PGstars(img, st);
    PGlightGlow(img, 150, 70, 8, 40, PGhex(0xFFFFF0), 0.9f, 0.12f);
    PGmoon(img, 500, 80, 16, PGhex(0xFFF6DC), PGhex(0x30406E), 0.28f, 2234);
    PGrangeParams r1{236, 120, 1.8f, 0.9f, PGhex(0x9AA8D8), PGhex(0x34427A), PGhex(0x2A3460), 0.4f,
                     PGhex(0x6678B0), 0.45f, 0.8f, -1.0f, 2235};
    PGmountainRange(img, r1);
    PGrangeParams r2{262, 60, 3.0f, 0.6f, PGhex(0x7E8CC4), PGhex(0x26305E), PGhex(0x1C2448), 0.5f,
                     PGhex(0x4E5C94), 0.2f, 0.6f, -1.0f, 2236};
    PGmountainRange(img, r2);
    PGforestParams shore{50, -10, 650, 270, 4, 12, 36, 0.42f, PGhex(0x10182C), PGhex(0x6A78A8), 0.4f,
                         PGhex(0x3A4878), 0.25f, -1.0f, 2237};
    PGforest(img, shore);
    PGhouseParams cabin{470, 276, 44, 18, 14, PGhex(0x4A3A42), PGhex(0x2A2434), PGhex(0xA4B0DA), PGhex(0x5A6898),
                        PGhex(0xFFC060), PGhex(0x1A1620), 1.0f, 1, true, 0.15f, PGhex(0x3A4878), 2238};
    PGhouse(img, cabin);
    PGwindowGlow(img, 488, 268, 10, PGhex(0xFFB060), 0.5f);
    PGlakeParams lake{278, 480, PGhex(0x34467A), PGhex(0x1E2A52), 0.85f, 3, 0.15f, PGhex(0x8C9CCC), 0.0f, 2239};
    PGfrozenLake(img, lake);
    PGdriftParams front{444, 10, 1.4f, PGhex(0xB8C4EC), PGhex(0x7C8CC4), PGhex(0x3A4680), 12, 0.3f, PGhex(0xFFFFFF), -1, 2240};
    PGsnowDrift(img, front);
    PGvignette(img, 0.3f, PGhex(0x080C20));
}
