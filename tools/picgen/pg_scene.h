// pg_scene.h - the landscape toolkit the background scenes are built from.
#pragma once
#include <cstdint>
#include "pg_image.h"
#include "pg_noise.h"

// ---- sky (pg_sky.cpp)
// Vertical gradient through evenly spaced stops from y0 (first stop) to y1 (last stop).
void PGskyGradient(PGimage& img, const PGrgb* stops, int count, float y0, float y1);
// Additive light: a core of radius `r` falling off like a Gaussian and a wide halo of radius `halo`.
void PGlightGlow(PGimage& img, float cx, float cy, float r, float halo, PGrgb colour, float core, float wide);
// Elliptical additive glow, limited to rows above `floorY` (for glows that sit on a horizon).
void PGhorizonGlow(PGimage& img, float cx, float cy, float rx, float ry, PGrgb colour, float strength);
void PGsunDisc(PGimage& img, float cx, float cy, float r, PGrgb colour);
// A moon with soft limb, faint maria; phase 0 full, otherwise the lit fraction's shadow offset.
void PGmoon(PGimage& img, float cx, float cy, float r, PGrgb lit, PGrgb dark, float phase, uint32_t seed);
struct PGstarField {
    int count;
    float y0, y1;         // band of the sky, stars fading out toward y1
    float brightness;     // overall multiplier
    PGrgb tint;
    uint32_t seed;
};
void PGstars(PGimage& img, const PGstarField& f);
struct PGauroraParams {
    float baseY, amplitude, height;   // the lower edge of the curtain and how far its glow reaches up
    float frequency;                  // waves of the curtain across the picture
    PGrgb lower, upper;               // colour at the lower edge and in the upper glow
    float strength;
    uint32_t seed;
};
void PGaurora(PGimage& img, const PGauroraParams& p);
struct PGcloudParams {
    float y0, y1;          // band
    float scaleX, scaleY;  // feature size in pixels
    float cover;           // 0..1, how much of the band is cloud
    float softness;
    PGrgb lit, shade;
    float opacity;
    float lightX, lightY;  // direction toward the light, in pixels
    uint32_t seed;
};
void PGclouds(PGimage& img, const PGcloudParams& p);

// ---- land (pg_land.cpp)
struct PGrangeParams {
    float baseY;          // lowest ridge line (valleys)
    float height;         // how far peaks rise above baseY
    float frequency;      // peaks across the picture
    float sharpness;      // 0 rounded hills .. 1 sharp ridges
    PGrgb snowLit, snowShade, rock;
    float rockAmount;     // 0..1
    PGrgb fog;            // atmospheric colour
    float fogTop, fogBottom;   // fog amount at the ridge and at the foot of the range
    float light;          // +1 light from the left, -1 from the right
    uint32_t seed;
};
void PGmountainRange(PGimage& img, const PGrangeParams& p);

struct PGdriftParams {
    float baseY, amplitude, frequency;   // crest line
    PGrgb crest, body, shadow;           // lit crest, open snow, blue hollow below the crest
    float shadowDepth;                   // pixels below the crest where the hollow is deepest
    float sparkle;                       // 0..1 density of glints
    PGrgb sparkleColour;
    float light;                         // +1 from the left, -1 from the right
    uint32_t seed;
};
// A band of snow whose upper edge is a rolling crest; it fills everything below the crest.
void PGsnowDrift(PGimage& img, const PGdriftParams& p);

struct PGlakeParams {
    float top, bottom;   // shore line and lowest row of the ice
    PGrgb ice, iceDeep;  // tint of the ice and its darker, clear patches
    float reflect;       // strength of the mirrored sky
    float blur;          // softness of the reflection, rows
    float snow;          // 0..1 snow patches on the ice
    PGrgb snowColour;
    float cracks;        // 0..1
    uint32_t seed;
};
// Mirrors what is above `top` onto a frozen surface below it.
void PGfrozenLake(PGimage& img, const PGlakeParams& p);

// ---- trees (pg_trees.cpp)
struct PGforestParams {
    int count;
    float x0, x1;            // span of trunks
    float baseY, baseJitter; // ground line of the trunks
    float minH, maxH;        // tree heights
    float widthRatio;        // width / height
    PGrgb needles, snow;     // colour of the fir and of the snow on its boughs
    float snowAmount;        // 0..1
    PGrgb fog;
    float fogAmount;
    float light;             // +1 lit from the left
    uint32_t seed;
};
void PGforest(PGimage& img, const PGforestParams& p);
// One fir into masks (body and snow on the boughs), for scenes that place trees one by one.
void PGfirShape(cairo_t* cr, float x, float baseY, float h, float w, uint32_t seed);
void PGfirSnowShape(cairo_t* cr, float x, float baseY, float h, float w, float amount, uint32_t seed);
struct PGbareTreeParams {
    float x, baseY, height, spread;
    float trunkWidth;
    PGrgb bark, snow;
    float snowAmount;
    uint32_t seed;
};
void PGbareTree(PGimage& img, const PGbareTreeParams& p);
void PGbirch(PGimage& img, float x, float baseY, float height, float width, PGrgb bark, PGrgb dark, PGrgb fog,
             float fogAmount, uint32_t seed);

// ---- village (pg_village.cpp)
struct PGhouseParams {
    float x, baseY, width, height, roofHeight;
    PGrgb wall, wallShade, roofSnow, roofShade, window, trim;
    float windowLight;   // 0 dark .. 1 brightly lit
    int windows;
    bool chimney;
    float fogAmount;
    PGrgb fog;
    uint32_t seed;
};
void PGhouse(PGimage& img, const PGhouseParams& p);
// Lit-window glow and the soft light they throw on the snow in front of them.
void PGwindowGlow(PGimage& img, float x, float y, float r, PGrgb colour, float strength);
void PGsmoke(PGimage& img, float x, float y, float height, PGrgb colour, float opacity, uint32_t seed);

// ---- weather and finish (pg_weather.cpp)
struct PGsnowfallParams {
    int count;
    float minR, maxR;      // flake radius range; large ones are near and soft
    PGrgb colour;
    float opacity;
    float blurBig;         // blur radius for the largest flakes
    uint32_t seed;
};
void PGsnowfall(PGimage& img, const PGsnowfallParams& p);
void PGfogBand(PGimage& img, float y0, float y1, float y2, PGrgb colour, float amount, uint32_t seed);
void PGvignette(PGimage& img, float strength, PGrgb tint);
// Tiny ice glints on snow (a few scattered bright dots) inside the box below `fromY`.
void PGglints(PGimage& img, float fromY, int count, PGrgb colour, uint32_t seed);
