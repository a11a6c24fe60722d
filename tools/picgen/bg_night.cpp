// bg_night.cpp - night and blue-hour scenes: aurora, moonlit clearing, icefall, village, mountain lake.
#include <cmath>
#include <vector>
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
    // The lake starts at 276, just under the hills and the shore firs, and is painted after them.
    // The drift and the near firs follow because they have to stand over the ice.
    PGlakeParams lake{276, 480, PGhex(0x1A3048), PGhex(0x0C1828), 0.9f, 5, 0.25f, PGhex(0x34506A), 0.5f, 2156};
    PGfrozenLake(img, lake);
    PGdriftParams front{430, 12, 1.4f, PGhex(0x9AD8C8), PGhex(0x5A7E96), PGhex(0x24344E), 12, 0.3f, PGhex(0xC8FFF0), -1, 2157};
    PGsnowDrift(img, front);
    PGforestParams near{3, 560, 660, 470, 6, 170, 260, 0.38f, PGhex(0x060C10), PGhex(0x3E6070), 0.5f, PGhex(0x0A1420), 0.0f,
                        -1.0f, 2158};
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
    // Moon and glow share the centre 470, 90, and the shadow slant below uses the same 470. Moving
    // the moon means changing all three places.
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
        // Shadows of the forest edge: ragged tongues of varied length, wider as they come near.
        for (int i = 0; i < 22; ++i) {
            // Starting points run past both sides of the picture, so that shadows of trees outside
            // the view can also lean into it.
            float x = rng.range(-60, 700), w = rng.range(6, 22);
            float len = rng.range(40, 190);
            // The 188 is the distance from the forest edge at 292 to the bottom at 480, so t is
            // the share of the clearing that this shadow crosses.
            float t = len / 188.0f;
            // The tip moves away from the moon's column and also drifts left. With x = 270 and len
            // = 94, t is 0.5 and the tip lands at 270 - 90 - 60 = 120; with x = 570 it lands at
            // 570 + 45 - 60 = 555.
            float ex = x - (470 - x) * 0.9f * t - 120 * t;
            cairo_move_to(cr, x - w * 0.5f, 292);
            // The outline runs down the left side, round the tip and back up the right. It is w
            // wide at the forest edge and swells towards the viewer before closing in a blunt end.
            cairo_curve_to(cr, x - w, 292 + len * 0.4f, ex - w * 2.0f, 292 + len * 0.8f, ex - w * 0.6f, 292 + len);
            cairo_curve_to(cr, ex, 292 + len + 6, ex + w * 0.6f, 292 + len, ex + w * 0.6f, 292 + len);
            cairo_curve_to(cr, ex + w * 2.0f, 292 + len * 0.8f, x + w, 292 + len * 0.4f, x + w * 0.5f, 292);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    });
    PGblur(sh, 3.0f);
    // The fade from 292 to 330 hides the straight upper ends of the tongues at the foot of the
    // forest.
    PGpaint(img, sh, [&](float, float y) { return PGwith(PGhex(0x2E3E78), 0.38f * PGsmooth(292, 330, y)); });
    PGbareTreeParams t{520, 452, 300, 1.0f, 12, PGhex(0x141C30), PGhex(0xDCE6FF), 0.6f, 2167};
    PGbareTree(img, t);
    // The last drift comes after the bare tree, whose foot at 452 lies below the drift's 440, so
    // that snow can bank up against the trunk.
    PGdriftParams g3{440, 14, 1.2f, PGhex(0xDCE6FF), PGhex(0xA0B4E4), PGhex(0x4A5C98), 14, 0.6f, PGhex(0xFFFFFF), 1, 2168};
    PGsnowDrift(img, g3);
    PGvignette(img, 0.35f, PGhex(0x04081A));
}

// A frozen waterfall: a fluted curtain of blue ice between dark cliffs, icicles under the ledges.
void PGscene221(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x2E4E6E), PGhex(0x6A96B4), PGhex(0xB8D8E4)};
    PGskyGradient(img, sky, 3, 0, 120);
    // The edges are functions of y with fixed noise seeds, so cliffs, ledges and ice curtain agree
    // on them without storing anything. Leaving the noise aside, the gap narrows from 196..452 at
    // the top to 220..432.8 at the bottom.
    auto leftEdge = [](float y) { return 196 + 34 * PGfbm1(y / 90.0f, 3, 2211) + 10 * PGfbm1(y / 20.0f, 2, 2212) + y * 0.05f; };
    auto rightEdge = [](float y) { return 452 + 34 * PGfbm1(y / 90.0f, 3, 2213) + 10 * PGfbm1(y / 20.0f, 2, 2214) - y * 0.04f; };
    auto topEdge = [](float x) { return 36 + 14 * PGfbm1(x / 70.0f, 3, 2215); };
    // The cliffs: layered rock with a cold light from the left.
    PGpaintAll(img, [&](float x, float y) {
        // The rock begins 10 above the ice's upper edge, so a rim of cliff stays visible over the
        // curtain.
        float top = topEdge(x) - 10;
        // Coverage climbs from 0 to 1 within one pixel around the edge, which smooths the outline.
        // Where it is 0 the early return leaves the sky alone and saves the noise work.
        float cov = PGclamp01(y - top + 0.5f);
        if (cov <= 0) return PGcol{0, 0, 0, 0};
        // The noise is stretched ten times as far along x as along y, which turns it into flat
        // layers of rock.
        float strata = PGfbm2(x / 70.0f, y / 7.0f, 4, 2216) * 0.5f + 0.5f;
        float crack = PGridged2(x / 30.0f, y / 60.0f, 3, 2217);
        PGrgb c = PGmix(PGhex(0x222A3A), PGhex(0x5C6A80), strata * 0.7f + 0.15f);
        c = PGscale(c, 1.0f - crack * 0.35f);
        // This measures the distance from the ice, 0 at its edge and 1 from 120 pixels outwards. A
        // point 60 pixels into either cliff gives 0.5.
        float lx = x < 320 ? PGclamp01((leftEdge(y) - x) / 120.0f) : PGclamp01((x - rightEdge(y)) / 120.0f);
        // Flipping the value on the right makes light fall from one side: the left cliff dims from
        // 1.15 to 0.85 towards the ice, while the right one is brightest beside the ice and dims
        // outwards.
        c = PGscale(c, 0.85f + 0.3f * (x < 320 ? lx : 1.0f - lx));
        float depth = PGclamp01(y / 480.0f);
        return PGwith(PGmix(c, PGhex(0x8AA8C0), 0.25f * (1.0f - depth)), cov);
    });
    // Snow ledges on the rock, each with icicles under it.
    PGrng rng(2218);
    struct Ledge {
        float x, y, w;
    };
    // The ledges are stored because two passes need the same ones, first the snow and then the
    // icicles under it.
    std::vector<Ledge> ledges;
    for (int i = 0; i < 16; ++i) {
        bool left = i % 2 == 0;
        float y = rng.range(70, 360);
        float edge = left ? leftEdge(y) : rightEdge(y);
        float w = rng.range(40, 110);
        // A left ledge may reach past the ice edge by up to 0.4 of its width and a right one by up
        // to 0.3. The curtain is painted later and covers what sticks out.
        float x = left ? rng.range(-20, edge - w * 0.6f) : rng.range(edge - w * 0.3f, 660 - w);
        ledges.push_back({x, y, w});
    }
    PGmask snow = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (const Ledge& l : ledges) {
            cairo_move_to(cr, l.x, l.y + 4);
            cairo_curve_to(cr, l.x + l.w * 0.1f, l.y - 5, l.x + l.w * 0.9f, l.y - 6, l.x + l.w, l.y + 3);
            cairo_curve_to(cr, l.x + l.w * 0.7f, l.y + 7, l.x + l.w * 0.3f, l.y + 8, l.x, l.y + 4);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    });
    PGpaint(img, snow, [&](float, float) { return PGwith(PGhex(0xE4EEF6)); });
    // Each call draws from the shared generator, so the order of the calls, ledges first and then
    // the lip, is part of the picture. It returns a mask so that the caller can choose the
    // colours.
    auto icicles = [&](float x0, float x1, float y, float maxLen, float spacing) {
        return PGshape(img.w, img.h, [&](cairo_t* cr) {
            // Spacing must be above zero or x would never reach x1. With 7 the steps vary from 4.2
            // to 9.8, and a range with x0 at or past x1 gives an empty mask.
            for (float x = x0; x < x1; x += spacing * rng.range(0.6f, 1.4f)) {
                // Longer icicles are also thicker: the width factor runs from 0.7 for the shortest
                // to 1.5 for the longest. The division needs a maxLen other than zero.
                float l = maxLen * rng.range(0.2f, 1.0f), w = rng.range(1.5f, 3.5f) * (0.5f + l / maxLen);
                cairo_move_to(cr, x - w, y);
                cairo_curve_to(cr, x - w * 0.6f, y + l * 0.5f, x - 0.4f, y + l * 0.9f, x, y + l);
                cairo_curve_to(cr, x + 0.4f, y + l * 0.9f, x + w * 0.6f, y + l * 0.5f, x + w, y);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
        });
    };
    for (const Ledge& l : ledges) {
        // The row is set in by 6 at both ends, so the narrowest ledge of 40 still has 28 to fill.
        // Its top at y + 5 lies inside the middle of the snow, whose underside sags to about y +
        // 6.5, so no gap shows there.
        PGmask ic = icicles(l.x + 6, l.x + l.w - 6, l.y + 5, 30, 7);
        PGpaint(img, ic, [&](float x, float) {
            return PGwith(PGmix(PGhex(0x9ACCE4), PGhex(0xE8F8FF), 0.5f + 0.5f * std::sin(x * 1.3f)));
        });
    }
    // The ice curtain, fluted and bulging, clearest in its grooves.
    PGpaintBox(img, {120, 20, 540, 480}, [&](float x, float y) {
        // The ice is 8 wider on each side than the cliff edges so that it overlaps the rock. With
        // noise between -1 and 1 it stays within 144 and 504, inside the box above; larger swings
        // would need a wider box.
        float l = leftEdge(y) - 8, r = rightEdge(y) + 8;
        float cov = PGclamp01(std::min(x - l, r - x) * 0.5f + 0.5f) * PGclamp01(y - topEdge(x) + 0.5f);
        if (cov <= 0) return PGcol{0, 0, 0, 0};
        // The warp shifts the grooves sideways by a few pixels and changes slowly along y, so the
        // flutes wander but stay nearly upright.
        float warp = PGfbm2(x / 40.0f, y / 120.0f, 3, 2219) * 7.0f;
        // One flute repeats about every 53 pixels and the broader bulge after it about every 145,
        // so their crests seldom meet and the curtain doesn't look like a regular grid.
        float flute = 0.5f + 0.5f * std::sin((x + warp) / 8.5f);
        float col2 = 0.5f + 0.5f * std::sin((x + warp * 1.7f) / 23.0f + 1.0f);
        float streak = PGfbm2(x / 6.0f, y / 70.0f, 2, 2220) * 0.5f + 0.5f;
        // The weights add up to 1.1 and 0.05 is taken off, so the sum can pass slightly beyond
        // both ends of 0..1 and the clamp is needed.
        float t = PGclamp01(flute * 0.45f + col2 * 0.35f + streak * 0.3f - 0.05f);
        PGrgb c = PGmix(PGhex(0x1E6A9A), PGhex(0xD8F4FF), t);
        // The outer 40 pixels darken towards the edge, where half the colour is the dark blue, and
        // this makes the curtain look round.
        float side = PGclamp01(std::min(x - l, r - x) / 40.0f);
        c = PGmix(PGhex(0x2A4A6A), c, 0.5f + 0.5f * side);
        // Only places where both waves are close to their crest pass 0.92, so the near-white gleam
        // stays rare.
        c = PGmix(c, PGhex(0xF4FCFF), PGsmooth(0.92f, 1.0f, flute * col2) * 0.6f);
        return PGwith(c, cov);
    });
    PGmask lip = icicles(210, 440, 40, 46, 6);
    PGpaint(img, lip, [&](float x, float) { return PGwith(PGmix(PGhex(0x7ABCDC), PGhex(0xF0FCFF), 0.5f + 0.5f * std::sin(x * 0.9f))); });
    // At the foot, the ice piles up in rounded bulges over the frozen pool.
    PGmask bulge = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (int i = 0; i < 14; ++i) {
            float x = rng.range(200, 450), y = rng.range(370, 420), r = rng.range(18, 40);
            // Without a new sub-path, cairo would join the end of one circle to the start of the
            // next with a line, and the fill would take in the slivers between them.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 6.2832);
        }
        cairo_fill(cr);
    });
    PGpaint(img, bulge, [&](float x, float y) {
        float n = PGfbm2(x / 18.0f, y / 12.0f, 3, 2221) * 0.5f + 0.5f;
        return PGwith(PGmix(PGhex(0x6AAED4), PGhex(0xE8F8FF), n));
    });
    // Fog and then the drift at 416 go over the lower part of the bulges, so the pile seems to
    // rise out of the snow.
    PGfogBand(img, 330, 400, 440, PGhex(0xCFE6F2), 0.5f, 2222);
    PGdriftParams g{416, 12, 1.6f, PGhex(0xFFFFFF), PGhex(0xE4EEF6), PGhex(0x8AAACC), 12, 0.5f, PGhex(0xFFFFFF), -1, 2223};
    PGsnowDrift(img, g);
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
    // The last house is the nearest and largest. It reaches x 400 and so overlaps the one starting
    // at 390, which is why it has to be painted last.
    const H houses[] = {{20, 318, 110, 44, 36}, {150, 312, 90, 36, 30}, {390, 314, 100, 40, 32}, {510, 322, 120, 46, 38},
                        {250, 352, 150, 60, 48}};
    uint32_t seed = 2223;
    const PGrgb walls[3][2] = {{PGhex(0x6A3E44), PGhex(0x3A2632)}, {PGhex(0x5A5A6E), PGhex(0x34344A)},
                               {PGhex(0x6E5A48), PGhex(0x3E3234)}};
    int wi = 0;
    for (const H& h : houses) {
        // Five houses share three wall colours, so the fourth and fifth repeat the first and
        // second. Reordering the array changes the colours as well as the overlap.
        const PGrgb* wall = walls[wi++ % 3];
        PGhouseParams p{h.x, h.base, h.w, h.h, h.roof, wall[0], wall[1], PGhex(0xB4C0DC), PGhex(0x6A789E),
                        PGhex(0xFFC060), PGhex(0x2A2228), 1.0f, 2, true, 0.1f, PGhex(0x2A3A5A), seed++};
        PGhouse(img, p);
    }
    PGdriftParams g2{360, 6, 2.0f, PGhex(0x9AACD0), PGhex(0x7688B4), PGhex(0x3C4A78), 8, 0.0f, PGhex(0xFFFFFF), -1, 2230};
    PGsnowDrift(img, g2);
    for (const H& h : houses) {
        // There are two glows to a house: a small strong one at half wall height and a wide faint
        // one 10 below the foot, on snow that is already painted.
        PGwindowGlow(img, h.x + h.w * 0.7f, h.base - h.h * 0.5f, 16, PGhex(0xFFB050), 0.4f);
        PGwindowGlow(img, h.x + h.w * 0.6f, h.base + 10, 40, PGhex(0xFFA040), 0.16f);
    }
    // Lantern posts along the lane.
    const float posts[][2] = {{120, 420}, {380, 400}, {600, 430}};
    for (const auto& p : posts) {
        PGmask post = PGshape(img.w, img.h, [&](cairo_t* cr) {
            // The second value of a post is its foot. For 120, 420 the pole covers x 117.5 to
            // 122.5 and y 330 to 420, the lamp glows at 324 just above it, and the pool of light
            // lies at 424.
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
    PGrangeParams r2{264, 48, 2.4f, 0.45f, PGhex(0x7E8CC4), PGhex(0x26305E), PGhex(0x1C2448), 0.5f,
                     PGhex(0x4E5C94), 0.2f, 0.6f, -1.0f, 2236};
    PGmountainRange(img, r2);
    PGforestParams shore{50, -10, 650, 270, 4, 12, 36, 0.42f, PGhex(0x10182C), PGhex(0x6A78A8), 0.4f,
                         PGhex(0x3A4878), 0.25f, -1.0f, 2237};
    PGforest(img, shore);
    // The cabin's foot at 276 ends just above the lake's edge at 278. The glow after it uses fixed
    // coordinates inside the wall, so it must be moved by hand together with the cabin.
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
