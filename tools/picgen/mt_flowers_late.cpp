// mt_flowers_late.cpp - hellebores, squills and a pussy-willow branch in the snow.
#include <cmath>
#include <vector>
#include "mt_common.h"
#include "mt_flowers.h"

namespace {
// Builds three snow scenes from shaded ellipses, petals and tapering stems. The helpers paint one
// leaf, flower or catkin at a given point and keep no state, while the entry functions hold the
// plant tables, the light and the seeds. Each scene starts with the drift and ends with the heap,
// and what is painted later lies in front. The variant picks the colour or the stage of bloom, and
// for hellebores and willow also the light.
constexpr float kPi = 3.14159265f;

// Paints an ellipse with a slanted gradient to make it look round. Both radii are divisors in the
// shading, so they must not be zero.
void disc(PGimage& img, float x, float y, float rx, float ry, PGrgb lit, PGrgb dark) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 6.2832);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        // Brightness is 0.65 at the centre, 1 at the left edge, 0.3 at the right and 0.2 at the
        // bottom; the top clamps to 1.
        float l = PGclamp01(0.65f - (px - x) / rx * 0.35f - (py - y) / ry * 0.45f);
        return PGwith(PGmix(dark, lit, l));
    });
}

// A palmate leaf: leaflets fanning from one point.
void palmLeaf(PGimage& img, float x, float y, float angle, float len, PGrgb colour) {
    MTpetalLook look{PGscale(colour, 0.8f), PGscale(colour, 1.1f), PGscale(colour, 0.55f), PGscale(colour, 1.4f), 0.0f, 0.6f, false};
    for (int i = 0; i < 7; ++i) {
        // The seven leaflets stand 0.32 radians apart, 0.96 to either side of the middle one, a
        // fan of about 110 degrees.
        float a = angle + (float(i) - 3.0f) * 0.32f;
        // The outermost leaflets shrink to 0.64 of the length: 83 pixels for a leaf of 130.
        float l = len * (1.0f - std::fabs(float(i) - 3.0f) * 0.12f);
        MTpetal(img, MTray(x, y, a, l, (float(i) - 3.0f) * 3.0f), len * 0.2f, look);
        // The midrib.
        MTstem(img, MTray(x, y, a, l * 0.85f, (float(i) - 3.0f) * 2.5f), 1.6f, 0.6f, PGscale(colour, 1.5f));
    }
}

void helleboreFlower(PGimage& img, float x, float y, float r, float rot, bool pink, uint32_t seed) {
    PGrgb base = pink ? PGhex(0xC86A90) : PGhex(0xE8F0DC);
    PGrgb tip = pink ? PGhex(0xF2C2D4) : PGhex(0xFFFFFF);
    PGrgb shade = pink ? PGhex(0x8A3A60) : PGhex(0xB8C8B0);
    MTpetalLook look{base, tip, shade, pink ? PGhex(0xB05078) : PGhex(0xD4E0C8), 0.12f, 0.35f, true};
    // One generator serves petal bends, speckles and anthers in that order. The speckles draw from
    // it only when pink, so the same seed places the anthers differently in the two colours.
    PGrng rng(seed);
    for (int i = 0; i < 5; ++i) {
        float a = rot + float(i) * 2.0f * kPi / 5.0f;
        // The ray starts at the flower's centre, so only its other three points need squashing.
        // The speckles and the anther ring repeat the factor 0.86 and have to change with it.
        MTcurve c = MTray(x, y, a, r, rng.signedUnit() * 4.0f);
        // Flatten the flower a little: it faces us at a slant.
        c.y1 = y + (c.y1 - y) * 0.86f;
        c.y2 = y + (c.y2 - y) * 0.86f;
        c.y3 = y + (c.y3 - y) * 0.86f;
        MTpetal(img, c, r * 1.15f, look);
    }
    if (pink) {
        // Fine dark speckles near the centre.
        PGmask sp = PGshape(img.w, img.h, [&](cairo_t* cr) {
            for (int i = 0; i < 70; ++i) {
                float a = rng.range(0, 6.2832f), d = r * rng.range(0.3f, 0.6f);
                // Without a new subpath cairo would join each circle to the one before by a line,
                // and the fill would add slivers between the speckles.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + std::cos(a) * d, y + std::sin(a) * d * 0.86f, rng.range(0.7f, 1.4f), 0, 6.2832);
            }
            cairo_fill(cr);
        });
        PGpaint(img, sp, [&](float, float) { return PGwith(PGhex(0x7A2050), 0.7f); });
    }
    // Stamens: filaments with golden anthers in a ring, then the green carpels.
    PGmask fil = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < 40; ++i) {
            float a = float(i) / 40.0f * 6.2832f;
            cairo_move_to(cr, x + std::cos(a) * r * 0.1f, y + std::sin(a) * r * 0.09f);
            cairo_line_to(cr, x + std::cos(a) * r * 0.3f, y + std::sin(a) * r * 0.26f);
        }
        cairo_stroke(cr);
    });
    PGpaint(img, fil, [&](float, float) { return PGwith(PGhex(0xE8E0A0)); });
    // The filaments are 0.157 radians apart, so a jitter scaled by 0.05 keeps each anther near its
    // own. The radii of 0.27 to 0.34 straddle the filament ends at 0.3.
    for (int i = 0; i < 40; ++i) {
        float a = float(i) / 40.0f * 6.2832f + rng.signedUnit() * 0.05f;
        float d = r * rng.range(0.27f, 0.34f);
        disc(img, x + std::cos(a) * d, y + std::sin(a) * d * 0.86f, 2.6f, 2.2f, PGhex(0xFFE46A), PGhex(0xC89A20));
    }
    // The carpels come last and reach 0.14 of the radius sideways, which hides the inner filament
    // ends at 0.1.
    for (int i = 0; i < 6; ++i) {
        float a = float(i) / 6.0f * 6.2832f;
        disc(img, x + std::cos(a) * r * 0.07f, y + std::sin(a) * r * 0.06f, r * 0.07f, r * 0.09f, PGhex(0xB8E080), PGhex(0x4E8A3A));
    }
}

void squillFlower(PGimage& img, float x, float y, float r, bool open, float nod) {
    MTpetalLook look{PGhex(0x4C78E8), PGhex(0x3658C8), PGhex(0x1E2E8A), PGhex(0x1A2A80), 0.0f, 0.5f, false};
    if (!open) {
        for (int i = -1; i <= 1; ++i) MTpetal(img, MTray(x, y, kPi / 2 + nod + float(i) * 0.22f, r * 1.2f, 0), r * 0.65f, look);
        return;
    }
    // A nodding star: six petals, the lower ones longer in the view from below.
    for (int i = 0; i < 6; ++i) {
        // Petal 0 hangs straight down when nod is 0; the rest follow every 60 degrees.
        float a = nod + kPi / 2 + float(i) * kPi / 3.0f;
        // The sine is 1 for a petal pointing down and -1 for one pointing up, so a radius of 34
        // gives 37.4 and 20.4 pixels.
        float l = r * (0.85f + 0.25f * std::sin(a));
        MTpetal(img, MTray(x, y, a, l, 0), r * 0.5f, look);
        // The dark stripe follows its own petal at once, so the next petal can overlap it.
        MTstem(img, MTray(x, y, a, l * 0.8f, 0), 1.6f, 0.4f, PGhex(0x1A2878));
    }
    disc(img, x, y, r * 0.2f, r * 0.2f, PGhex(0xD8E4FF), PGhex(0x6A80D0));
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * kPi / 3.0f;
        disc(img, x + std::cos(a) * r * 0.17f, y + std::sin(a) * r * 0.17f, 1.8f, 1.8f, PGhex(0x7A8CF0), PGhex(0x3040A0));
    }
}

// (x, y) is the base on the branch; the body's centre lies half a length along the angle. Halo,
// body, dots and bud scale are painted in that order, each over the last.
void catkin(PGimage& img, float x, float y, float angle, float len, bool bloom, uint32_t seed) {
    float ca = std::cos(angle), sa = std::sin(angle);
    float cx = x + ca * len * 0.5f, cy = y + sa * len * 0.5f;
    if (bloom) {
        // Pollen-laden stamens stand out as a golden fuzz round the silver.
        PGmask halo = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // Cairo applies the last transform to the path first: the circle is stretched, then
            // turned, then moved. Scaling before rotating would skew the catkin.
            cairo_rotate(cr, angle);
            cairo_scale(cr, len * 0.62f, len * 0.42f);
            cairo_arc(cr, 0, 0, 1, 0, 6.2832);
            cairo_restore(cr);
            cairo_fill(cr);
        });
        PGblur(halo, 2.0f);
        PGpaint(img, halo, [&](float, float) { return PGwith(PGhex(0xF4D040), 0.85f); });
    }
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        cairo_scale(cr, len * 0.5f, len * 0.3f);
        cairo_arc(cr, 0, 0, 1, 0, 6.2832);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        // Turns the pixel into the catkin's own axes, u along and v across, each reaching 1 at the
        // edge, so d is 0 at the centre and 1 on the rim.
        float u = ((px - cx) * ca + (py - cy) * sa) / (len * 0.5f), v = (-(px - cx) * sa + (py - cy) * ca) / (len * 0.3f);
        float d = std::sqrt(u * u + v * v);
        float fur = PGfbm2(px / 1.2f, py / 1.2f, 2, seed) * 0.1f;
        // The rim is paler than the core, and the v term brightens one flank, the left one on a
        // catkin that points straight up. That flank turns with the catkin.
        PGrgb c = PGmix(PGhex(0x9A96A4), PGhex(0xF4F2F8), PGsmooth(0.2f, 0.95f, d + 0.25f * (-v)));
        // Gold gathers towards the rim at no more than 0.8, so the core stays silver.
        if (bloom) c = PGmix(c, PGhex(0xF8D848), PGsmooth(0.5f, 0.95f, d) * 0.8f);
        return PGwith(PGscale(c, 1.0f + fur));
    });
    if (bloom) {
        PGrng rng(seed);
        PGmask dots = PGshape(img.w, img.h, [&](cairo_t* cr) {
            for (int i = 0; i < 26; ++i) {
                // Both ranges exceed the body's half axes of 0.5 and 0.3, so some dots can land
                // out on the halo.
                float u = rng.signedUnit() * 0.55f, v = rng.signedUnit() * 0.38f;
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + (u * ca - v * sa) * len, cy + (u * sa + v * ca) * len, 1.5, 0, 6.2832);
            }
            cairo_fill(cr);
        });
        PGpaint(img, dots, [&](float, float) { return PGwith(PGhex(0xFFE880)); });
    }
    // The brown bud scale it broke out of.
    PGmask scale = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, x + ca * 2, y + sa * 2);
        cairo_rotate(cr, angle);
        cairo_scale(cr, 5.0, 4.0);
        cairo_arc(cr, 0, 0, 1, 0, 6.2832);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGpaint(img, scale, [&](float, float) { return PGwith(PGhex(0x6A3A24)); });
}
}  // namespace

void MThellebores(PGimage& img, int variant) {
    // Variant 0 is white by day and variant 1 pink at dusk.
    FGlight L = variant == 0 ? FGdaylight() : FGdusk();
    MTdrift(img, L, 404, 6300);
    bool pink = variant == 1;
    palmLeaf(img, 190, 430, -kPi / 2 - 0.7f, 130, PGhex(0x2E5A36));
    palmLeaf(img, 420, 432, -kPi / 2 + 0.6f, 140, PGhex(0x2A5432));
    struct Fl {
        float x, y, r, rot, sx;
    };
    const Fl fl[] = {{200, 250, 72, 0.3f, 230}, {338, 178, 84, -0.1f, 320}, {446, 286, 66, 0.6f, 400}};
    // All the stems are done before the first flower, so none crosses a bloom. Each ends 10 pixels
    // below its flower's centre, where the petals cover it.
    for (const Fl& f : fl) MTstem(img, {f.sx, 440, f.sx, 380, f.x, f.y + 90, f.x, f.y + 10}, 9, 7, PGhex(0x5E7A48));
    // A seed for each flower, 6310 to 6312, keeps their petals from bending alike.
    uint32_t seed = 6310;
    for (const Fl& f : fl) helleboreFlower(img, f.x, f.y, f.r, f.rot, pink, seed++);
    MTheap(img, L, 300, 426, 190, 6302);
}

void MTsquills(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    MTdrift(img, L, 404, 6400);
    bool open = variant == 1;
    struct Plant {
        float x, h, lean;
    };
    const Plant plants[] = {{170, 200, -0.25f}, {250, 280, -0.08f}, {330, 240, 0.06f}, {410, 290, 0.16f}, {480, 190, 0.3f}};
    PGrng rng(6401);
    for (const Plant& p : plants) {
        float by = 438 + rng.range(-5, 5);
        for (int k = -1; k <= 1; k += 2)
            MTstrapLeaf(img, MTray(p.x + float(k) * 5, by, -kPi / 2 + float(k) * 0.3f + p.lean * 0.5f, p.h * 0.5f, float(k) * 8), 13,
                        PGhex(0x3E7A46), 0.0f);
        float tx = p.x + p.lean * p.h, ty = by - p.h;
        MTstem(img, {p.x, by, p.x, by - p.h * 0.5f, tx - p.lean * 20, ty + p.h * 0.2f, tx, ty}, 6, 4, PGhex(0x5A8A6A));
        // Flowers hang from the upper part of the stem on short stalks, alternating sides.
        for (int f = 0; f < 3; ++f) {
            // The flowers sit at 1.0, 0.78 and 0.56 of the height, from the top down.
            float t = 1.0f - float(f) * 0.22f;
            // Squaring t follows a stem that rises straight and bends late. For the plant at 250
            // with height 280 and lean -0.08, t = 0.78 gives x = 236.4 instead of 232.5 on a
            // straight line.
            float sx = p.x + (tx - p.x) * t * t, sy = by - p.h * t;
            float side = (f % 2) ? 1.0f : -1.0f;
            float fx = sx + side * 26, fy = sy + 18;
            MTstem(img, {sx, sy, sx + side * 10, sy - 6, fx, fy - 10, fx, fy}, 2.6f, 2.0f, PGhex(0x5A8A6A));
            // The comparison adds 1 for plants taller than 250, which open all three flowers; on
            // the others the lowest stays closed. Radii fall from 34 to 28 down the stem.
            squillFlower(img, fx, fy, 34.0f - float(f) * 3.0f, open && f < 2 + (p.h > 250), side * 0.25f);
        }
    }
    MTheap(img, L, 300, 426, 190, 6402);
}

void MTwillow(PGimage& img, int variant) {
    FGlight L = variant == 0 ? FGdaylight() : FGdusk();
    MTdrift(img, L, 404, 6500);
    bool bloom = variant == 1;
    PGrng rng(6501);
    struct Branch {
        float x0, y0, x1, y1, bend, w;
    };
    const Branch br[] = {{270, 440, 196, 40, -40, 14}, {310, 440, 390, 30, 30, 15}, {296, 440, 500, 150, 50, 11},
                         {282, 440, 100, 170, -30, 11}};
    PGrgb bark = PGhex(0x7A3A2A);
    uint32_t seed = 6510;
    for (const Branch& b : br) {
        // The bend shifts both inner control points sideways and leaves the ends in place. The
        // first branch gets its first one at (207.8, 308).
        MTcurve c{b.x0, b.y0, b.x0 + (b.x1 - b.x0) * 0.3f + b.bend, b.y0 + (b.y1 - b.y0) * 0.33f,
                  b.x0 + (b.x1 - b.x0) * 0.7f + b.bend, b.y0 + (b.y1 - b.y0) * 0.66f, b.x1, b.y1};
        MTstem(img, c, b.w, b.w * 0.35f, bark);
        // Catkins along the upper two thirds, on alternate sides of the branch.
        for (int i = 0; i < 9; ++i) {
            // t runs from 0.28 to 0.98, which leaves the foot of the branch bare.
            float t = 0.28f + 0.7f * float(i) / 8.0f;
            // Cubic Bezier weights, summing to 1, put the catkin's base on the very curve given to
            // MTstem; a change to one has to be made to both.
            float a = (1 - t) * (1 - t) * (1 - t), bb = 3 * (1 - t) * (1 - t) * t, cc = 3 * (1 - t) * t * t, d = t * t * t;
            float x = a * c.x0 + bb * c.x1 + cc * c.x2 + d * c.x3, y = a * c.y0 + bb * c.y1 + cc * c.y2 + d * c.y3;
            // The direction is that of the line from foot to tip, not of the curve at t, so
            // catkins on one side of a branch stay nearly parallel.
            float dir = std::atan2(c.y3 - c.y0, c.x3 - c.x0);
            float side = (i % 2) ? 0.7f : -0.7f;
            float ang = dir + side + rng.signedUnit() * 0.15f;
            // Catkins shrink towards the tip: a drawn length of 50 becomes 45.8 at the lowest
            // place and 35.3 at the highest.
            float len = rng.range(40, 50) * (1.0f - 0.3f * t);
            catkin(img, x, y, ang, len, bloom, seed++);
        }
    }
    MTheap(img, L, 300, 424, 160, 6502);
}
