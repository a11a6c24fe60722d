// bg_dusk.cpp - grey and golden scenes: forest in snowfall, village at dusk, sunset, birches in mist.
#include <cmath>
#include "bg_scenes.h"

// A fir forest in falling snow: layers of trees vanishing into the grey-blue.
void PGscene213(PGimage& img) {
    // The count 4 passed to the gradient repeats the number of colours here, so adding or dropping
    // a colour means changing both.
    const PGrgb sky[] = {PGhex(0x7C889E), PGhex(0x9EA8B8), PGhex(0xC4CAD4), PGhex(0xD8DCE2)};
    PGskyGradient(img, sky, 4, 0, 330);
    PGforestParams f1{60, -20, 660, 300, 8, 70, 130, 0.4f, PGhex(0x5A6A70), PGhex(0xD8DEE6), 0.6f,
                      PGhex(0xB8C0CC), 0.72f, -1.0f, 2131};
    // The scene is built from back to front, since later calls paint over earlier ones: the
    // forests stand at 300, 330 and about 470, and fog and drifts are laid between them to push
    // the farther trees back.
    PGforest(img, f1);
    PGfogBand(img, 250, 300, 330, PGhex(0xC8CED8), 0.6f, 2132);
    PGdriftParams g1{300, 3, 3.0f, PGhex(0xE8ECF2), PGhex(0xDCE2EA), PGhex(0xB4BECE), 4, 0.0f, PGhex(0xFFFFFF), -1, 2133};
    PGsnowDrift(img, g1);
    PGforestParams f2{26, -20, 660, 330, 10, 120, 210, 0.42f, PGhex(0x3E5052), PGhex(0xE4E8EE), 0.7f,
                      PGhex(0xB8C0CC), 0.45f, -1.0f, 2134};
    PGforest(img, f2);
    PGfogBand(img, 300, 340, 370, PGhex(0xD0D6DE), 0.45f, 2135);
    PGdriftParams g2{350, 6, 2.0f, PGhex(0xF2F4F8), PGhex(0xE6EAF0), PGhex(0xA8B4C8), 8, 0.1f, PGhex(0xFFFFFF), -1, 2136};
    PGsnowDrift(img, g2);
    // Two great firs close by frame the view.
    PGforestParams f3{1, 60, 61, 470, 0, 420, 420, 0.42f, PGhex(0x22343A), PGhex(0xF4F6FA), 0.85f,
                      PGhex(0xB8C0CC), 0.1f, -1.0f, 2137};
    PGforest(img, f3);
    // A count of 1 and a range from 590 to 591 pin this single fir to the right side, as 60 to 61
    // does for the one on the left. Widening the range would let it wander.
    PGforestParams f4{1, 590, 591, 476, 0, 460, 460, 0.4f, PGhex(0x1E3036), PGhex(0xF4F6FA), 0.85f,
                      PGhex(0xB8C0CC), 0.08f, -1.0f, 2138};
    PGforest(img, f4);
    PGdriftParams g3{440, 14, 1.5f, PGhex(0xFAFBFC), PGhex(0xEEF0F4), PGhex(0xA4B0C6), 14, 0.2f, PGhex(0xFFFFFF), -1, 2139};
    PGsnowDrift(img, g3);
    // Snowfall follows the last drift so that flakes also fall in front of the near firs and the
    // foreground. The vignette comes after it and darkens flakes and scene alike.
    PGsnowfallParams fall{900, 0.7f, 4.2f, PGhex(0xFBFCFF), 0.9f, 2.2f, 2140};
    PGsnowfall(img, fall);
    PGvignette(img, 0.3f, PGhex(0x3A4454));
}

// The village at dusk: snow roofs, lit windows and smoke under a violet sky with an orange rim.
void PGscene214(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x1C2150), PGhex(0x3E3A78), PGhex(0x7A5C96), PGhex(0xD88A8A), PGhex(0xF4B27A)};
    PGskyGradient(img, sky, 5, 0, 290);
    PGstarField st{120, 0, 160, 0.8f, PGhex(0xF0F0FF), 2141};
    PGstars(img, st);
    PGhorizonGlow(img, 180, 290, 360, 70, PGhex(0xFFB070), 0.35f);
    PGrangeParams hills{290, 70, 1.8f, 0.2f, PGhex(0x8A7AAE), PGhex(0x4E4A80), PGhex(0x3A3660), 0.3f,
                        PGhex(0x9E80A8), 0.45f, 0.8f, -1.0f, 2142};
    PGmountainRange(img, hills);
    PGforestParams back{40, -10, 650, 300, 6, 30, 60, 0.4f, PGhex(0x2A2C4A), PGhex(0x8C88B8), 0.45f,
                        PGhex(0x6A5C8E), 0.45f, -1.0f, 2143};
    PGforest(img, back);
    PGdriftParams g1{300, 4, 3.0f, PGhex(0xB8B0D8), PGhex(0x9C98C8), PGhex(0x6E6CA4), 4, 0.0f, PGhex(0xFFFFFF), -1, 2144};
    PGsnowDrift(img, g1);
    // Here x is the left side, base the y of the foot, h the wall height and roof the height above
    // the walls. A light of 0 means that no glow is laid on the snow before that house.
    struct H {
        float x, base, w, h, roof;
        int windows;
        float light;
    };
    const H houses[] = {{40, 332, 120, 46, 38, 2, 0.9f}, {196, 326, 96, 40, 32, 1, 0.0f}, {300, 340, 140, 54, 44, 2, 1.0f},
                        {470, 330, 110, 44, 36, 2, 0.8f}};
    // A house takes two seeds, one for itself and one for its smoke, so inserting an entry in the
    // middle of the array changes the look of the houses after it, and their wall colours too.
    uint32_t seed = 2145;
    // Painted walls: barn red, ochre, slate blue, timber.
    const PGrgb walls[4][2] = {{PGhex(0x8A4A48), PGhex(0x553040)}, {PGhex(0x9A7A4A), PGhex(0x5E4A40)},
                               {PGhex(0x5A6488), PGhex(0x3A3C5A)}, {PGhex(0x7A5A48), PGhex(0x4A3840)}};
    int wi = 0;
    for (const H& h : houses) {
        const PGrgb* wall = walls[wi++ % 4];
        PGhouseParams p{h.x, h.base, h.w, h.h, h.roof, wall[0], wall[1], PGhex(0xC8C4E8), PGhex(0x8E8AC0),
                        PGhex(0xFFC468), PGhex(0x3A2C30), h.light, h.windows, true, 0.15f, PGhex(0x6A5C8E), seed++};
        PGhouse(img, p);
        // The smoke starts at 0.6025 of the width and just above the roof, so it follows a house
        // that is moved or resized. The first house gives x = 40 + 33 + 35.1 + 4.2 = 112.3 and y =
        // 332 - 46 - 41.8 = 244.2.
        PGsmoke(img, h.x + h.w * 0.55f * 0.5f + h.w * 0.45f * 0.65f + h.w * 0.035f, h.base - h.h - h.roof * 1.1f, 90,
                PGhex(0xB8A8C8), 0.35f, seed++);
    }
    // This drift must come before the window light, which it would otherwise cover where the two
    // meet.
    PGdriftParams g2{352, 6, 2.2f, PGhex(0xC8C0E4), PGhex(0xA8A4D4), PGhex(0x6A68A4), 8, 0.0f, PGhex(0xFFFFFF), -1, 2150};
    PGsnowDrift(img, g2);
    // Window light spilling out on the snow.
    for (const H& h : houses)
        if (h.light > 0) PGwindowGlow(img, h.x + h.w * 0.7f, h.base + 8, 30, PGhex(0xFFB060), 0.22f * h.light);
    PGforestParams near{3, 560, 640, 470, 8, 150, 230, 0.42f, PGhex(0x1C1E38), PGhex(0xA8A4D0), 0.7f,
                        PGhex(0x5A4E80), 0.05f, -1.0f, 2151};
    PGforest(img, near);
    PGdriftParams g3{430, 14, 1.5f, PGhex(0xD4CCEC), PGhex(0xB4B0DC), PGhex(0x6C6AA8), 14, 0.2f, PGhex(0xFFE8D0), -1, 2152};
    PGsnowDrift(img, g3);
    PGvignette(img, 0.35f, PGhex(0x141430));
}

// Sunset on the snowfield: a low golden sun, a row of bare trees throwing long shadows.
void PGscene218(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x3A3C7A), PGhex(0x8A5A8E), PGhex(0xE88A78), PGhex(0xFCC070), PGhex(0xFFE0A0)};
    PGskyGradient(img, sky, 5, 0, 300);
    PGcloudParams cl{60, 250, 220, 20, 0.42f, 0.2f, PGhex(0xFFB080), PGhex(0x7A4A78), 0.8f, 0, 30, 2181};
    PGclouds(img, cl);
    PGlightGlow(img, 320, 292, 30, 200, PGhex(0xFFD890), 1.0f, 0.45f);
    // Glow and disc share the centre 320, 292, and the disc goes on top to stay crisp. It reaches
    // from y 274 to 310, so the hills and the drift painted next can hide its lower rim.
    PGsunDisc(img, 320, 292, 18, PGhex(0xFFF4D0));
    PGrangeParams hills{304, 26, 2.0f, 0.1f, PGhex(0xD08A8A), PGhex(0x7A5A8A), PGhex(0x5A4470), 0.2f,
                        PGhex(0xE8A088), 0.55f, 0.8f, 1.0f, 2182};
    PGmountainRange(img, hills);
    PGdriftParams g1{306, 4, 3.0f, PGhex(0xFFD8A8), PGhex(0xF0B89A), PGhex(0xA884A8), 5, 0.0f, PGhex(0xFFFFFF), 1, 2183};
    PGsnowDrift(img, g1);
    // Long shadows of the trees run from their foot toward the viewer, away from the sun.
    const float trees[][3] = {{90, 330, 150}, {170, 324, 120}, {470, 328, 140}, {560, 334, 170}, {400, 320, 90}};
    PGmask shadows = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (const auto& t : trees) {
            // The 320 is the sun's x, so shadows fan out to both sides of it. The tree at 90 has
            // dx = -230 and its shadow ends at 90 - 414 = -324, outside the picture, while the one
            // at 400 ends at 544.
            float dx = t[0] - 320, sx = t[0] + dx * 1.8f;
            cairo_move_to(cr, t[0] - 2, t[1]);
            cairo_line_to(cr, t[0] + 2, t[1]);
            cairo_line_to(cr, sx + 10, 480);
            cairo_line_to(cr, sx - 10, 480);
            cairo_close_path(cr);
        }
        // One fill for all the shadows, which are wound the same way, merges overlaps into a
        // single even shade.
        cairo_fill(cr);
    });
    PGdriftParams g2{360, 8, 2.0f, PGhex(0xFFE0B0), PGhex(0xF6C8A4), PGhex(0x9A80B0), 9, 0.3f, PGhex(0xFFF0D0), 1, 2184};
    PGsnowDrift(img, g2);
    PGdriftParams g3{420, 14, 1.5f, PGhex(0xFFE6C0), PGhex(0xF4CCAE), PGhex(0x9080B4), 14, 0.6f, PGhex(0xFFF4E0), 1, 2185};
    PGsnowDrift(img, g3);
    PGblur(shadows, 1.5f);
    // The shadows are painted only now, after both drifts, or the snow would bury them. Their
    // strength climbs from 0 at y 320 through 0.225 at 340 to 0.45 from 360 down.
    PGpaint(img, shadows, [&](float, float y) { return PGwith(PGhex(0x7A6AA8), 0.45f * PGsmooth(320, 360, y)); });
    uint32_t seed = 2186;
    for (const auto& t : trees) {
        PGbareTreeParams p{t[0], t[1], t[2], 1.0f, t[2] * 0.05f, PGhex(0x3A2838), PGhex(0xFFD0A0), 0.4f, seed++};
        PGbareTree(img, p);
    }
    PGvignette(img, 0.3f, PGhex(0x301828));
}

// A birch grove at dawn: white trunks at every depth, dissolving in golden mist.
void PGscene220(PGimage& img) {
    const PGrgb sky[] = {PGhex(0xA8B4CC), PGhex(0xD8D0D4), PGhex(0xF4E0C8), PGhex(0xF8EAD4)};
    PGskyGradient(img, sky, 4, 0, 340);
    PGlightGlow(img, 380, 250, 60, 260, PGhex(0xFFE8C0), 0.55f, 0.35f);
    PGdriftParams g0{330, 3, 2.0f, PGhex(0xF6EEE4), PGhex(0xEAE2DC), PGhex(0xC4C0D0), 5, 0.0f, PGhex(0xFFFFFF), -1, 2201};
    PGsnowDrift(img, g0);
    // One generator feeds all four layers, so an extra draw anywhere moves every trunk after it.
    PGrng rng(2202);
    const float fogs[] = {0.78f, 0.6f, 0.4f, 0.15f};
    const PGrgb fogColour = PGhex(0xF0E2D0);
    for (int layer = 0; layer < 4; ++layer) {
        // Nearer layers hold fewer but thicker trunks: 14, 11, 8 and 5, with widths starting at 4,
        // 8, 12 and 16.
        int n = 14 - layer * 3;
        float base = 330.0f + float(layer) * 38.0f;
        for (int i = 0; i < n; ++i) {
            float x = rng.range(-10, 650);
            // The height is larger than the foot's y, so the trunks run out of the top of the
            // picture: base 330 with 40 added and a foot at 342 still ends at y -28.
            float h = base + rng.range(40, 120);
            float w = 4.0f + float(layer) * 4.0f + rng.range(0, 3);
            float foot = base + rng.range(0, 12);
            uint32_t seed = rng.next();
            PGbirch(img, x, foot, h, w, PGhex(0xF4F0EA), PGhex(0x2E2A2C), fogColour, fogs[layer], seed);
        }
        // Lying 16 below the layer's base, the drift meets the trunk feet, which stand at most 12
        // below it.
        PGdriftParams g{base + 16, 5.0f + float(layer) * 3.0f, 2.0f, PGhex(0xFFF4E8), PGhex(0xF2EAE2), PGhex(0xB8B4D0),
                        6.0f + float(layer) * 3.0f, 0.1f * float(layer), PGhex(0xFFFFFF), -1, 2210u + uint32_t(layer)};
        PGsnowDrift(img, g);
        if (layer < 3) PGfogBand(img, base - 60, base, base + 30, fogColour, 0.35f, 2220u + uint32_t(layer));
    }
    PGvignette(img, 0.25f, PGhex(0x403440));
}
