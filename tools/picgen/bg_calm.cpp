// bg_calm.cpp - the quiet backgrounds behind the characters: low contrast, an open middle.
#include <cmath>
#include "bg_scenes.h"

// Pale dawn: a soft rose sky over a wide, gentle snowfield.
void PGscene300(PGimage& img) {
    // Paints three quiet scenes into the caller's image, each from back to front: sky gradient
    // first, then distant layers, then the ground, with a vignette over everything at the end.
    // Later layers go over earlier ones, so the order of the calls is part of the picture. The
    // scenes share no state and use fixed numbers throughout.
    const PGrgb sky[] = {PGhex(0x8C94C4), PGhex(0xB8B0D4), PGhex(0xE4C8D4), PGhex(0xF8E4D8)};
    // The colour count is passed separately and must match the length of sky.
    PGskyGradient(img, sky, 4, 0, 330);
    PGlightGlow(img, 320, 330, 80, 300, PGhex(0xFFE8D0), 0.25f, 0.2f);
    PGcloudParams cl{80, 260, 260, 30, 0.3f, 0.3f, PGhex(0xFFE4E0), PGhex(0xB4A4C8), 0.45f, 0, 30, 3001};
    PGclouds(img, cl);
    PGrangeParams hills{330, 40, 1.4f, 0.2f, PGhex(0xF4DCDC), PGhex(0xC4B4D0), PGhex(0xA898B8), 0.0f,
                        PGhex(0xE8D4DC), 0.55f, 0.8f, -1.0f, 3002};
    PGmountainRange(img, hills);
    PGdriftParams g1{350, 5, 1.8f, PGhex(0xFFF0EC), PGhex(0xF4E6EA), PGhex(0xCCC4DC), 8, 0.0f, PGhex(0xFFFFFF), -1, 3003};
    PGsnowDrift(img, g1);
    PGdriftParams g2{410, 8, 1.2f, PGhex(0xFFF4F0), PGhex(0xF2E8EE), PGhex(0xC4BEDC), 14, 0.2f, PGhex(0xFFFFFF), -1, 3004};
    PGsnowDrift(img, g2);
    PGvignette(img, 0.2f, PGhex(0x6A6090));
}

// Soft twilight: a quiet blue gradient, a few stars, a low dark line of forest.
void PGscene301(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x1E2A5A), PGhex(0x384C86), PGhex(0x6A78AC), PGhex(0xA49CC0)};
    PGskyGradient(img, sky, 4, 0, 330);
    // Stars come straight after the sky so that forest and snow are painted over them.
    PGstarField st{150, 0, 220, 0.6f, PGhex(0xE8ECFF), 3011};
    PGstars(img, st);
    PGforestParams back{90, -20, 660, 334, 6, 20, 50, 0.42f, PGhex(0x222C4E), PGhex(0x7C86B4), 0.4f,
                        PGhex(0x5A6496), 0.45f, -1.0f, 3012};
    PGforest(img, back);
    PGdriftParams g1{336, 3, 2.0f, PGhex(0xB4BCE0), PGhex(0x9CA4D0), PGhex(0x6C74A8), 5, 0.0f, PGhex(0xFFFFFF), -1, 3013};
    PGsnowDrift(img, g1);
    PGdriftParams g2{404, 8, 1.3f, PGhex(0xC4CCEC), PGhex(0xA8B0DA), PGhex(0x6A72A8), 14, 0.25f, PGhex(0xF0F4FF), -1, 3014};
    PGsnowDrift(img, g2);
    PGvignette(img, 0.25f, PGhex(0x0C1030));
}

// Spring morning: pale sky, a meadow where the snow is going, birches only at the edges.
void PGscene302(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x9CC4E4), PGhex(0xC4DEEE), PGhex(0xE8F0E4), PGhex(0xF6F0DC)};
    PGskyGradient(img, sky, 4, 0, 330);
    PGlightGlow(img, 420, 200, 60, 300, PGhex(0xFFF4D8), 0.3f, 0.2f);
    PGrangeParams hills{330, 36, 1.5f, 0.1f, PGhex(0xD8E4D0), PGhex(0xB4C8C4), PGhex(0x9CB090), 0.0f,
                        PGhex(0xD4E2DC), 0.5f, 0.75f, -1.0f, 3021};
    PGmountainRange(img, hills);
    // Nothing stands between x = 96 and x = 560, which keeps the middle of the 640-wide picture
    // open. The loop bound below must match this list.
    const float bx[] = {18, 52, 96, 560, 600, 630};
    // Remainders vary the trees without a random generator: i = 0, 1, 2 give 340, 346, 352 for the
    // first varied value and 200, 217, 234 for the second.
    for (int i = 0; i < 6; ++i)
        PGbirch(img, bx[i], 340.0f + float(i % 3) * 6, 200.0f + float(i * 17 % 40), 6, PGhex(0xF2F0EA), PGhex(0x4A4440),
                PGhex(0xD4E2DC), 0.45f, 3022u + uint32_t(i));
    PGpaintBox(img, {0, 330, 640, 480}, [&](float x, float y) {
        // Runs from 0 at the horizon, y = 330, to 1 at the bottom, so y = 405 gives 0.5.
        float depth = (y - 330.0f) / 150.0f;
        // The noise divisors grow from 60 by 10 at the horizon to 140 by 40 in front, so patches
        // look larger as they come nearer.
        float n = PGfbm2(x / (60.0f + 80.0f * depth), y / (10.0f + 30.0f * depth), 4, 3023) * 0.5f + 0.5f;
        PGrgb grass = PGmix(PGhex(0xB4C48C), PGhex(0x98B070), n);
        PGrgb snow = PGmix(PGhex(0xE0E8EC), PGhex(0xFCFCF6), PGsmooth(0.3f, 0.6f, n));
        // The same n also sets the grass tone and the snow brightness, so colour changes follow
        // the edges of the patches.
        float patch = PGsmooth(0.36f, 0.44f, n);
        PGrgb c = PGmix(grass, snow, patch);
        // Haze weighs 0.45 at the horizon and fades to 0 at the bottom edge.
        return PGwith(PGmix(c, PGhex(0xE4ECE4), (1.0f - depth) * 0.45f));
    });
    PGvignette(img, 0.2f, PGhex(0x4A5A48));
}
