// bg_dawn.cpp - morning scenes: dawn over the snowfields, noon on the frozen lake, the high range.
#include <cmath>
#include "bg_scenes.h"
#include "fig_parts.h"

// Dawn over the snowfields: rose and peach sky, the sun just clear of a lavender range.
void PGscene211(PGimage& img) {
    // Paints four daytime landscapes into the caller's image, working from the sky towards the
    // viewer and closing each with a vignette. Most layers come from shared painters fed with
    // parameter blocks, while the thaw scene also computes its meadow, snow and stream pixel by
    // pixel. Each layer covers what is already there, so moving a call changes what hides what.
    // Random variation starts from fixed seeds held in each scene, and no state passes between
    // scenes.
    const PGrgb sky[] = {PGhex(0x2E3A6E), PGhex(0x5F5E9A), PGhex(0xB38AB0), PGhex(0xF0B3A8), PGhex(0xFCD9B0)};
    PGskyGradient(img, sky, 5, 0, 300);
    // The glow shares its centre, 430 by 262, with the sun disc below; move both together.
    PGlightGlow(img, 430, 262, 26, 160, PGhex(0xFFE2B0), 0.9f, 0.35f);
    PGcloudParams cl{40, 230, 190, 26, 0.42f, 0.22f, PGhex(0xFFC8B8), PGhex(0x8C78A8), 0.75f, 40, 45, 2111};
    PGclouds(img, cl);
    // Drawn after the clouds so they do not cover the disc, and before the ranges so that the
    // ridges can.
    PGsunDisc(img, 430, 262, 13, PGhex(0xFFF4DA));
    PGrangeParams far{300, 110, 2.2f, 0.8f, PGhex(0xF7C9C0), PGhex(0x9A8DBE), PGhex(0x6E6590), 0.35f,
                      PGhex(0xE2B8C0), 0.62f, 0.85f, -1.0f, 2112};
    PGmountainRange(img, far);
    PGrangeParams near{322, 60, 3.0f, 0.6f, PGhex(0xFAD4C8), PGhex(0x8E86BC), PGhex(0x5C5580), 0.5f,
                       PGhex(0xD4AECA), 0.3f, 0.75f, -1.0f, 2113};
    PGmountainRange(img, near);
    PGfogBand(img, 280, 318, 345, PGhex(0xE9C3C8), 0.55f, 2114);
    PGdriftParams d1{334, 6, 3.0f, PGhex(0xFFE6D8), PGhex(0xF2D2D2), PGhex(0xA7A3D2), 5, 0.0f, PGhex(0xFFFFFF), -1, 2115};
    PGsnowDrift(img, d1);
    PGdriftParams d2{360, 10, 2.2f, PGhex(0xFFEDE2), PGhex(0xF1D9DA), PGhex(0x9C9BD0), 9, 0.3f, PGhex(0xFFF8F0), -1, 2116};
    PGsnowDrift(img, d2);
    PGdriftParams d3{405, 16, 1.6f, PGhex(0xFFF2EA), PGhex(0xEDDDE2), PGhex(0x8F92CC), 16, 0.6f, PGhex(0xFFFFFF), -1, 2117};
    PGsnowDrift(img, d3);
    PGdriftParams d4{455, 14, 1.2f, PGhex(0xFFF5EE), PGhex(0xEAE0E8), PGhex(0x8A8FCC), 22, 1.0f, PGhex(0xFFFFFF), -1, 2118};
    PGsnowDrift(img, d4);
    // The first snowdrops, pushing up through the drift in the near corner.
    const float drops[][3] = {{58, 470, 17}, {76, 466, 20}, {92, 472, 16}, {44, 476, 14}, {110, 474, 13}, {586, 474, 14}, {602, 470, 16}};
    // One seed per flower, counting up from here.
    uint32_t seed = 2119;
    for (const auto& d : drops) {
        // Leans take five values from -0.24 to 0.24: seed 2119 leaves remainder 4 and gives 0.24,
        // 2120 leaves 0 and gives -0.24. The cast to int comes before the subtraction because an
        // unsigned 0 - 2 would wrap to a huge number.
        float lean = float(int(seed % 5) - 2) * 0.12f;
        FGsnowdrop(img, d[0], d[1], d[2], lean, 0.7f, seed++);
    }
    PGvignette(img, 0.35f, PGhex(0x2A2A55));
}

// Noon on the frozen lake: clear blue sky, white range, a dark forest shore mirrored in the ice.
void PGscene212(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x2F66B8), PGhex(0x5A92D8), PGhex(0x9CC6EE), PGhex(0xD6ECFA)};
    PGskyGradient(img, sky, 4, 0, 250);
    PGcloudParams cir{30, 170, 260, 16, 0.38f, 0.25f, PGhex(0xFFFFFF), PGhex(0xB8D0EC), 0.6f, -30, -20, 2121};
    PGclouds(img, cir);
    PGlightGlow(img, 120, 40, 60, 260, PGhex(0xFFF8E8), 0.25f, 0.18f);
    PGrangeParams far{232, 120, 2.0f, 0.9f, PGhex(0xFFFFFF), PGhex(0x8AA6D6), PGhex(0x5A6E92), 0.4f,
                      PGhex(0xC4DCF2), 0.35f, 0.75f, 1.0f, 2122};
    PGmountainRange(img, far);
    PGrangeParams near{250, 50, 3.5f, 0.5f, PGhex(0xF4F8FF), PGhex(0x7E96C8), PGhex(0x4E5E80), 0.6f,
                       PGhex(0xBCD4EE), 0.2f, 0.6f, 1.0f, 2123};
    PGmountainRange(img, near);
    PGforestParams shore{70, -10, 650, 262, 4, 16, 40, 0.42f, PGhex(0x2C4A48), PGhex(0xE8F0FA), 0.5f,
                         PGhex(0x9AB8DA), 0.45f, 1.0f, 2124};
    PGforest(img, shore);
    PGdriftParams bank{262, 2, 4.0f, PGhex(0xFFFFFF), PGhex(0xEEF4FC), PGhex(0xB4C8E8), 2, 0.0f, PGhex(0xFFFFFF), 1, 2125};
    PGsnowDrift(img, bank);
    // PGfrozenLake receives only the image and these parameters, so whatever is to be mirrored
    // must be painted before it. The front drift follows and covers the near ice.
    PGlakeParams lake{266, 480, PGhex(0xA8CCE8), PGhex(0x5E8EC0), 0.75f, 6, 0.35f, PGhex(0xF2F8FF), 0.8f, 2126};
    PGfrozenLake(img, lake);
    PGdriftParams front{440, 12, 1.3f, PGhex(0xFFFFFF), PGhex(0xF0F5FC), PGhex(0x9CB4DE), 12, 0.5f, PGhex(0xFFFFFF), 1, 2127};
    PGsnowDrift(img, front);
    const float drops[][3] = {{520, 472, 15}, {536, 468, 18}, {552, 474, 14}, {80, 476, 12}};
    uint32_t seed = 2128;
    for (const auto& d : drops) {
        // Same lean rule as in the dawn scene; seeds 2128 to 2131 give 0.12, 0.24, -0.24 and
        // -0.12.
        float lean = float(int(seed % 5) - 2) * 0.12f;
        FGsnowdrop(img, d[0], d[1], d[2], lean, 0.5f, seed++);
    }
    PGvignette(img, 0.25f, PGhex(0x1E3460));
}

// The high range at noon: three ridges fading into blue haze over a fog-filled valley.
void PGscene217(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x1E4E9E), PGhex(0x4C82CC), PGhex(0x8AB8E6), PGhex(0xC8E2F6)};
    PGskyGradient(img, sky, 4, 0, 300);
    PGrangeParams r1{250, 170, 1.6f, 1.0f, PGhex(0xFFFFFF), PGhex(0x98B4E0), PGhex(0x6A7EA8), 0.45f,
                     PGhex(0xB4D0EE), 0.45f, 0.8f, -1.0f, 2171};
    PGmountainRange(img, r1);
    // This cloud band goes between the first and second ridge, so the second stands in front of
    // it.
    PGcloudParams band{170, 260, 120, 18, 0.5f, 0.25f, PGhex(0xFFFFFF), PGhex(0xB6CCE8), 0.7f, 20, -15, 2172};
    PGclouds(img, band);
    PGrangeParams r2{300, 110, 2.4f, 0.85f, PGhex(0xFAFCFF), PGhex(0x7F9CCC), PGhex(0x4C5C82), 0.6f,
                     PGhex(0xA8C6EA), 0.2f, 0.6f, -1.0f, 2173};
    PGmountainRange(img, r2);
    // Fog goes over the first two ridges but under the third, which separates the near ridge from
    // the far ones.
    PGfogBand(img, 270, 306, 340, PGhex(0xD8E8F8), 0.8f, 2174);
    PGrangeParams r3{372, 44, 1.2f, 0.1f, PGhex(0xFAFCFF), PGhex(0x9CB2DC), PGhex(0x3C4868), 0.0f,
                     PGhex(0xB4CCEA), 0.0f, 0.1f, -1.0f, 2175};
    PGmountainRange(img, r3);
    PGforestParams firs{34, 330, 680, 380, 16, 30, 90, 0.38f, PGhex(0x243C3A), PGhex(0xF4F8FF), 0.7f,
                        PGhex(0x8EACD6), 0.12f, -1.0f, 2176};
    PGforest(img, firs);
    PGdriftParams d1{392, 10, 2.0f, PGhex(0xFFFFFF), PGhex(0xEEF3FB), PGhex(0x9AB0DC), 8, 0.3f, PGhex(0xFFFFFF), -1, 2177};
    PGsnowDrift(img, d1);
    PGdriftParams d2{440, 16, 1.4f, PGhex(0xFFFFFF), PGhex(0xF2F6FC), PGhex(0x94AADA), 16, 0.6f, PGhex(0xFFFFFF), -1, 2178};
    PGsnowDrift(img, d2);
    PGvignette(img, 0.25f, PGhex(0x142850));
}

// Thaw: a meltwater stream through the last snow, crocuses and snowdrops on its banks.
void PGscene219(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x7EAEDC), PGhex(0xB4D6EE), PGhex(0xE2F0F0), PGhex(0xF6F2E0)};
    PGskyGradient(img, sky, 4, 0, 250);
    PGlightGlow(img, 470, 150, 40, 220, PGhex(0xFFF0C8), 0.4f, 0.25f);
    PGcloudParams cl{40, 200, 180, 28, 0.38f, 0.25f, PGhex(0xFFFFFF), PGhex(0xC0D0E0), 0.7f, 30, -30, 2191};
    PGclouds(img, cl);
    PGrangeParams hills{250, 55, 1.6f, 0.1f, PGhex(0xE8F0E8), PGhex(0xA8BCC8), PGhex(0x7C8C6C), 0.9f,
                        PGhex(0xCADCE4), 0.5f, 0.75f, -1.0f, 2192};
    PGmountainRange(img, hills);
    // Steps of 72 plus a shift of 0 to 22 keep the birches in order from left to right while
    // breaking the even spacing: i = 0, 1, 2 land at x = 30, 116, 179, and the last at 626.
    for (int i = 0; i < 9; ++i)
        PGbirch(img, 30.0f + float(i) * 72.0f + float((i * 37) % 23), 262, 120.0f + float((i * 53) % 40), 5, PGhex(0xF0EEE6),
                PGhex(0x4A4440), PGhex(0xC4D6DE), 0.55f, 2193u + uint32_t(i));
    // Meadow: green-brown grass where the snow has gone.
    PGpaintBox(img, {0, 255, 640, 480}, [&](float x, float y) {
        // Dividing x by 50 but y by 12 stretches the noise sideways, as flat ground looks from a
        // low viewpoint.
        float g = PGfbm2(x / 50.0f, y / 12.0f, 4, 2194) * 0.5f + 0.5f;
        PGrgb grass = PGmix(PGhex(0x8A9A5A), PGhex(0x5E7A40), g);
        // Haze weighs 0.54 at y = 255 and reaches 0 at y = 300.
        grass = PGmix(grass, PGhex(0xC4D2C8), PGclamp01((300.0f - y) / 50.0f) * 0.6f);
        return PGwith(grass);
    });
    // Snow patches, thinning away where the stream runs.
    PGpaintBox(img, {0, 255, 640, 480}, [&](float x, float y) {
        float depth = (y - 255.0f) / 225.0f;
        // The divisors grow from 40 by 8 at the far edge to 100 by 38 at the bottom, so near
        // patches are larger.
        float n = PGfbm2(x / (40.0f + 60.0f * depth), y / (8.0f + 30.0f * depth), 5, 2195) * 0.5f + 0.5f;
        float a = PGsmooth(0.42f, 0.48f, n);
        // Shading starts at 0.48, where the coverage above is complete, so patch edges stay bluish
        // and only their middles turn white.
        float shade = PGsmooth(0.48f, 0.7f, n);
        return PGwith(PGmix(PGhex(0xC8D6EC), PGhex(0xFCFCF8), shade), a);
    });
    // The stream: a winding band of dark water that mirrors the sky.
    PGpaintBox(img, {0, 262, 640, 480}, [&](float x, float y) {
        float depth = (y - 262.0f) / 218.0f;
        // The centre line starts at x = 330 and swings wider with depth. At depth 0.5 it lies near
        // 369, and at depth 1 near 280.
        float cx = 330 + 90 * std::sin(depth * 4.2f + 0.6f) * depth + 40 * depth;
        // Half the width of the stream: 4 at the far end, 24.5 at depth 0.5 and 80 at the bottom.
        float half = 4 + 70 * depth * depth + 6 * depth;
        float d = std::fabs(x - cx);
        // Softens the bank over 1.5 pixels: full cover up to 0.75 inside the edge, half on it,
        // none from 0.75 outside.
        float a = PGclamp01((half - d) / 1.5f + 0.5f);
        // Leaves pixels beyond the bank untouched and spares them the noise calculation.
        if (a <= 0) return PGcol{0, 0, 0, 0};
        float ripple = PGfbm2(x / 30.0f, y / 2.5f, 2, 2196) * 0.5f + 0.5f;
        // Calm water at ripple 0.5 takes 0.6 of the light colour in the distance and 0.4 in front,
        // so the near stream is darker.
        PGrgb water = PGmix(PGhex(0x4A6E86), PGhex(0xB8D6EC), PGclamp01(0.35f + ripple * 0.5f - depth * 0.2f));
        // Only ripples above 0.78 catch a highlight, with a weight of at most 0.6.
        water = PGmix(water, PGhex(0xF4FAFF), PGsmooth(0.78f, 0.9f, ripple) * 0.6f);
        return PGwith(water, a);
    });
    PGglints(img, 300, 60, PGhex(0xFFFFFF), 2197);
    // Flowers on the banks, small in the distance and larger in front.
    PGrng rng(2198);
    for (int i = 0; i < 26; ++i) {
        float y = rng.range(330, 470), depth = (y - 262.0f) / 218.0f;
        // This and the next line repeat the stream's own centre and width formulas. Change both
        // places together, or the flowers end up in the water.
        float cx = 330 + 90 * std::sin(depth * 4.2f + 0.6f) * depth + 40 * depth;
        float half = 4 + 70 * depth * depth + 6 * depth;
        float side = rng.uniform() < 0.5f ? -1.0f : 1.0f;
        // Places the flower outside the bank on the chosen side. At depth 0.5 that is 32.5 to 68.5
        // from the centre line: 24.5 of water, a margin of 4, and 4 to 40 of random distance.
        float x = cx + side * (half + rng.range(8, 80) * depth + 4);
        // A flower too near the side edges is dropped, not moved, so fewer than 26 may appear. It
        // also skips the lean draw below, so changing this test shifts the random values of the
        // flowers after it.
        if (x < 5 || x > 635) continue;
        // Size grows with depth, from about 9 at y = 330 to about 15.5 at y = 470.
        FGsnowdrop(img, x, y, 6.0f + 10.0f * depth, rng.signedUnit() * 0.3f, 0.8f, 2199u + uint32_t(i));
    }
    PGvignette(img, 0.22f, PGhex(0x304030));
}
