// mt_flowers.cpp - early-spring flowers in the snow: snowdrops, crocuses and winter aconites.
#include <cmath>
#include "chars.h"
#include "mt_common.h"
#include "mt_flowers.h"

namespace {
// Paints three of the snow scenes and picks among six by kind number. A scene lays down its drift,
// then for each plant the leaves, the stem and the head, and last a heap of snow. Later paint lies
// over earlier paint, so the order of calls is the depth order. The scene works out each stem tip
// from foot, height and lean, and passes a point derived from it to the head painter. Plant tables
// and generator seeds are fixed, so a variant comes out the same on each run.
constexpr float kPi = 3.14159265f;
// Only the snowdrops use these two greens; the other scenes give theirs inline.
constexpr PGrgb kStem = PGhex(0x6F9E4E), kLeaf = PGhex(0x4F8A50);

// A snowdrop's nodding head hanging from (hx, hy); open 0 (bud) .. 1 (wide).
void snowdropHead(PGimage& img, float hx, float hy, float size, float open, float sway) {
    float len = size * (0.9f + 0.12f * open);
    // Half the angle between the two front petals, in radians: a bud at open 0.12 gets 0.12, a
    // flower at open 1 gets 0.56, about 32 degrees to each side.
    float spread = 0.06f + 0.5f * open;
    MTpetalLook outer{PGhex(0xFFFFFF), PGhex(0xF6F9FF), PGhex(0xC2CCE2), PGhex(0xD8E6D0), 0.25f, 0.8f, false};
    MTpetalLook back = outer;
    back.base = PGhex(0xE2E8F4);
    back.tip = PGhex(0xD6DEEE);
    // The y axis runs down the canvas, so pi/2 points at the ground. A positive sway swings the
    // tip to the left, a negative one to the right.
    float down = kPi * 0.5f + sway;
    // The petal behind, the inner cup, then the two in front.
    MTpetal(img, MTray(hx, hy, down, len * 0.96f, 0), size * 0.5f, back);
    // The scene passes 0.12 or 1, so a bud skips the cup and its mark.
    if (open > 0.25f) {
        float cl = len * 0.58f;
        MTpetalLook inner{PGhex(0xF4F8F0), PGhex(0x7DB860), PGhex(0xA8C49C), PGhex(0x8EC070), 0.5f, 0.5f, true};
        MTpetal(img, MTray(hx, hy + size * 0.05f, down, cl, 0), size * 0.42f, inner);
        // The green mark at the cup's lip.
        PGmask mark = PGshape(img.w, img.h, [&](cairo_t* cr) {
            float tx = hx + std::cos(down) * cl * 0.9f, ty = hy + std::sin(down) * cl * 0.9f;
            // Two curves make a crescent. A curve rises to three quarters of its control height,
            // so the upper edge peaks at 0.09 of size and the lower at 0.0225, which leaves about
            // 5.5 pixels of green on a head of size 82.
            cairo_move_to(cr, tx - size * 0.13f, ty);
            cairo_curve_to(cr, tx - size * 0.05f, ty - size * 0.12f, tx + size * 0.05f, ty - size * 0.12f, tx + size * 0.13f, ty);
            cairo_curve_to(cr, tx + size * 0.05f, ty - size * 0.03f, tx - size * 0.05f, ty - size * 0.03f, tx - size * 0.13f, ty);
            cairo_fill(cr);
        });
        PGpaint(img, mark, [&](float, float) { return PGwith(PGhex(0x4E9A3A)); });
    }
    // The front pair comes after the cup so that it overlaps the cup's sides; the bends have
    // opposite signs to keep the two petals mirrored.
    MTpetal(img, MTray(hx, hy, down - spread, len, -size * 0.08f * open), size * 0.5f, outer);
    MTpetal(img, MTray(hx, hy, down + spread, len, size * 0.08f * open), size * 0.5f, outer);
    PGmask cap = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy - size * 0.04f);
        cairo_scale(cr, size * 0.14f, size * 0.17f);
        cairo_arc(cr, 0, 0, 1, 0, 6.2832);
        // Restoring before the fill drops only the scaling; the path keeps the points it was
        // given, so the unit circle still fills as an ellipse.
        cairo_restore(cr);
        cairo_fill(cr);
    });
    // Light green at the left turns dark at the right. At the cap's edge the offset is 0.14 of
    // size, so the mix runs from 0.08 to 0.92 and never reaches the clamp.
    PGpaint(img, cap, [&](float x, float) { return PGwith(PGmix(PGhex(0x8CC064), PGhex(0x4E8A3A), PGclamp01((x - hx) / size * 3 + 0.5f))); });
}

void snowdrops(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    MTdrift(img, L, 404, 6000);
    // Variant 0 is the bud; any other value opens the flowers.
    float open = variant == 0 ? 0.12f : 1.0f;
    // lean is the sideways shift per pixel of height, and it is also added to the leaf angles as
    // radians.
    struct Plant {
        float x, h, lean, size;
    };
    const Plant plants[] = {{230, 250, -0.10f, 70}, {300, 320, 0.02f, 82}, {380, 262, 0.12f, 74},
                            {150, 170, -0.22f, 58}, {450, 184, 0.22f, 60}};
    PGrng rng(6001);
    for (const Plant& p : plants) {
        // One draw per plant, in table order, so inserting a plant moves the feet of those after
        // it.
        float by = 436 + rng.range(-6, 6);
        MTstrapLeaf(img, MTray(p.x - 7, by, -kPi / 2 - 0.22f + p.lean, p.h * 0.62f, -10), 20, kLeaf, 0.25f);
        MTstrapLeaf(img, MTray(p.x + 7, by, -kPi / 2 + 0.2f + p.lean, p.h * 0.55f, 8), 18, PGscale(kLeaf, 0.9f), 0.25f);
        // For the plant at 300 with height 320, lean 0.02 and size 82, a foot at 436 puts the tip
        // at (306.4, 116) and the head's anchor at about (343, 132).
        float tx = p.x + p.lean * p.h, ty = by - p.h;
        // The stem arches over at the top into the short pedicel.
        float hx = tx + p.size * 0.45f * (p.lean >= 0 ? 1.0f : -1.0f), hy = ty + p.size * 0.2f;
        // The control points stand straight above the foot and straight below the tip, and the
        // pedicel's first one straight above the tip, so the two strokes join without a kink.
        MTstem(img, {p.x, by, p.x, by - p.h * 0.5f, tx, ty + p.h * 0.15f, tx, ty}, 8, 6, kStem);
        MTstem(img, {tx, ty, tx, ty - p.size * 0.2f, hx, hy - p.size * 0.3f, hx, hy}, 5, 3.5f, kStem);
        // The head starts 0.05 of size below the pedicel's end and its cap sits 0.04 higher again,
        // so the cap covers the join. The sway turns the head outwards, to the side the pedicel
        // leans.
        snowdropHead(img, hx, hy + p.size * 0.05f, p.size, open, (p.lean >= 0 ? -0.12f : 0.12f));
    }
    MTheap(img, L, 300, 420, 190, 6002);
}

// A crocus: a closed goblet or an open star with the orange stigma.
void crocusHead(PGimage& img, float x, float y, float size, bool open, PGrgb colour, float lean) {
    MTpetalLook look{PGmix(colour, PGhex(0x3A2060), 0.25f), PGmix(colour, PGhex(0xFFFFFF), 0.3f),
                     PGmix(colour, PGhex(0x201040), 0.5f), PGmix(colour, PGhex(0x2A1050), 0.6f), 0.5f, 0.7f, false};
    MTpetalLook back = look;
    // Darker copies of the same colours set the rear petals apart from the front ones.
    back.base = PGscale(look.base, 0.78f);
    back.tip = PGscale(look.tip, 0.82f);
    float up = -kPi / 2 + lean;
    if (!open) {
        float len = size * 1.5f;
        MTpetal(img, MTray(x, y, up - 0.2f, len * 0.96f, 3), size * 0.78f, back);
        MTpetal(img, MTray(x, y, up + 0.2f, len * 0.96f, -3), size * 0.78f, back);
        MTpetal(img, MTray(x - 2, y, up - 0.1f, len, -2), size * 0.8f, look);
        MTpetal(img, MTray(x + 2, y, up + 0.12f, len * 0.98f, 2), size * 0.72f, look);
        return;
    }
    float len = size * 1.35f;
    // The rear petals stand at -0.5, 0.5 and 1.5 radians from the axis and the front ones at
    // -1.05, 0 and 1.05, so the rear ones show in the gaps.
    for (int i = 0; i < 3; ++i) MTpetal(img, MTray(x, y, up + (float(i) - 1.0f) * 1.0f + 0.5f, len * 0.95f, 0), size * 1.0f, back);
    // Orange stigma and golden anthers in the cup.
    for (int i = 0; i < 3; ++i)
        MTstem(img, MTray(x, y, up + (float(i) - 1.0f) * 0.35f, size * 0.75f, 2), 2.5f, 5.0f, PGhex(0xF07818));
    for (int i = 0; i < 3; ++i)
        MTpetal(img, MTray(x, y, up + (float(i) - 1.0f) * 0.25f, size * 0.55f, 0), size * 0.18f,
                {PGhex(0xE8B020), PGhex(0xFFE060), PGhex(0xB07810), PGhex(0xC08010), 0.0f, 0.4f, true});
    for (int i = 0; i < 3; ++i) MTpetal(img, MTray(x, y, up + (float(i) - 1.0f) * 1.05f, len, 0), size * 1.0f, look);
}

void crocuses(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    MTdrift(img, L, 404, 6100);
    // Only variant 1 opens the flowers, unlike the snowdrops, where any value but 0 does.
    bool open = variant == 1;
    struct Plant {
        float x, h, lean, size;
        PGrgb colour;
    };
    const Plant plants[] = {{170, 150, -0.18f, 54, PGhex(0x9A6AD8)}, {262, 230, -0.04f, 64, PGhex(0x8050C8)},
                            {360, 196, 0.08f, 60, PGhex(0xB48AE6)}, {448, 140, 0.2f, 52, PGhex(0x7C4CC0)},
                            {314, 110, 0.02f, 46, PGhex(0xF0ECF8)}};
    PGrng rng(6101);
    for (const Plant& p : plants) {
        float by = 438 + rng.range(-5, 5);
        // The step of 2 makes k just -1 and 1: one leaf to each side.
        for (int k = -1; k <= 1; k += 2)
            MTstrapLeaf(img, MTray(p.x + float(k) * 5, by, -kPi / 2 + float(k) * 0.2f + p.lean, p.h * 0.8f, float(k) * 6), 10,
                        PGhex(0x3E7A40), 0.8f);
        float tx = p.x + p.lean * p.h, ty = by - p.h;
        MTstem(img, {p.x, by, p.x, by - p.h * 0.5f, tx, ty + p.h * 0.3f, tx, ty}, 12, 10, PGhex(0xE8ECE0));
        // Dropping the head 4 pixels below the tip lets the petals hide the stem's end.
        crocusHead(img, tx, ty + 4, p.size, open, p.colour, p.lean);
    }
    MTheap(img, L, 300, 424, 180, 6102);
}

// Winter aconite: a yellow cup on a collar of fine green leaves.
void aconiteHead(PGimage& img, float x, float y, float size, bool open) {
    MTpetalLook ruff{PGhex(0x3C7A36), PGhex(0x7CB850), PGhex(0x2A5228), PGhex(0x9AD070), 0.2f, 0.3f, false};
    // The collar lies almost flat under the cup: a fan seen from the side, longest at its ends.
    for (int i = 0; i < 13; ++i) {
        // Thirteen leaves run from just above the right horizontal, down through the front, to
        // just above the left.
        float a = -0.15f + float(i) / 12.0f * (kPi + 0.3f);
        float dx = std::cos(a), dy = std::sin(a) * 0.38f;
        // The angle is taken again after the flattening: a direction of 45 degrees becomes about
        // 21. The end leaves reach about 1.35 times size, the middle one 1.0.
        float ang = std::atan2(dy, dx);
        float len = size * (1.0f + 0.35f * std::fabs(dx));
        MTpetal(img, MTray(x, y - size * 0.05f, ang, len, (i % 2 ? 5.0f : -5.0f)), size * 0.26f, ruff);
    }
    MTpetalLook sep{PGhex(0xE8A80C), PGhex(0xFFE24A), PGhex(0xB0740A), PGhex(0xF0C020), 0.35f, 0.6f, true};
    float up = -kPi / 2;
    if (!open) {
        PGmask ball = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, x, y - size * 0.35f);
            cairo_scale(cr, size * 0.55f, size * 0.6f);
            cairo_arc(cr, 0, 0, 1, 0, 6.2832);
            cairo_restore(cr);
            cairo_fill(cr);
        });
        PGpaint(img, ball, [&](float px, float py) {
            float dx = (px - x) / size, dy = (py - y + size * 0.35f) / size;
            // Lit from the upper left: the centre gets 0.7, a point 0.3 of size right and below
            // gets 0.31, and its opposite clamps to 1.
            float l = PGclamp01(0.7f - dx * 0.6f - dy * 0.7f);
            return PGwith(PGmix(PGhex(0xC88408), PGhex(0xFFE870), l));
        });
        for (int i = -1; i <= 1; ++i) MTpetal(img, MTray(x + float(i) * size * 0.1f, y, up + float(i) * 0.3f, size * 1.0f, 0), size * 0.5f, sep);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        MTpetalLook b = sep;
        b.base = PGscale(sep.base, 0.85f);
        b.tip = PGscale(sep.tip, 0.85f);
        MTpetal(img, MTray(x, y, up + (float(i) - 1.0f) * 0.75f, size * 0.95f, 0), size * 0.65f, b);
    }
    // Stamens: a cluster of small golden dots.
    PGrng rng(uint32_t(x * 7 + y));
    for (int i = 0; i < 22; ++i) {
        // The square root spreads the dots evenly over the disc; a plain uniform radius would
        // crowd them at the centre.
        float a = rng.range(0, 6.2832f), r = size * 0.22f * std::sqrt(rng.uniform());
        float sx = x + std::cos(a) * r * 1.3f, sy = y - size * 0.35f + std::sin(a) * r * 0.7f;
        PGmask d = PGshape(img.w, img.h, [&](cairo_t* cr) { cairo_arc(cr, sx, sy, size * 0.05f, 0, 6.2832); cairo_fill(cr); });
        PGpaint(img, d, [&](float, float) { return PGwith(PGhex(0xFFD030)); });
    }
    for (int i = 0; i < 3; ++i) MTpetal(img, MTray(x, y, up + (float(i) - 1.0f) * 0.95f, size * 0.9f, 0), size * 0.62f, sep);
}

void aconites(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    MTdrift(img, L, 404, 6200);
    struct Plant {
        float x, h, size;
    };
    const Plant plants[] = {{160, 86, 52}, {262, 150, 62}, {372, 120, 58}, {462, 70, 50}, {318, 52, 46}};
    PGrng rng(6201);
    for (const Plant& p : plants) {
        float by = 440 + rng.range(-5, 5);
        // Lean is drawn here instead of tabled, so each plant takes two draws, foot first. The
        // tallest plant shifts by at most 12 pixels.
        float lean = rng.range(-0.08f, 0.08f);
        float tx = p.x + lean * p.h, ty = by - p.h;
        MTstem(img, {p.x, by, p.x, by - p.h * 0.5f, tx, ty + p.h * 0.3f, tx, ty}, 9, 8, PGhex(0x7A8A4A));
        aconiteHead(img, tx, ty, p.size, variant == 1);
    }
    MTheap(img, L, 300, 426, 180, 6202);
}
}  // namespace

// Kinds 3 to 5 are drawn by the functions in mt_flowers.h, and any number outside 0 to 4 gives the
// willow. Scene positions are fixed pixels and don't scale with the canvas.
void MTflower(PGimage& img, int kind, int variant) {
    switch (kind) {
        case 0: snowdrops(img, variant); break;
        case 1: crocuses(img, variant); break;
        case 2: aconites(img, variant); break;
        case 3: MThellebores(img, variant); break;
        case 4: MTsquills(img, variant); break;
        default: MTwillow(img, variant); break;
    }
}
