// chars_animals.cpp - snow animals: rabbit, owl, cat, bear, fox, bird, deer, dog.
#include <cmath>
#include "chars.h"

namespace {
// Half the 336 canvas width. The figures place their parts sideways from this axis, while heights
// are plain y values for a canvas 480 high.
constexpr float kCx = 168.0f;
constexpr PGrgb kBark = PGhex(0x6B4A33);
constexpr PGrgb kPink = PGhex(0xF2A0B0);
constexpr PGrgb kInk = PGhex(0x2A2632);

// A pointed snow ear from its base centre, leaning by `angle` (0 straight up), with a pink inner.
void snowEar(PGimage& img, const FGlight& L, float x, float y, float angle, float len, float width, bool inner,
             uint32_t seed) {
    // Sine and minus cosine form the unit step from base to tip, because y grows downwards. A
    // positive angle therefore leans to the right.
    float ca = std::cos(angle), sa = std::sin(angle);
    // The factor k shrinks the outline towards the base centre, so one path serves both the snow
    // ear and its smaller pink inside.
    auto path = [&](cairo_t* cr, float k) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -width * 0.5f * k, 0);
        cairo_curve_to(cr, -width * 0.45f * k, -len * 0.5f * k, -width * 0.15f * k, -len * 0.95f * k, 0, -len * k);
        cairo_curve_to(cr, width * 0.15f * k, -len * 0.95f * k, width * 0.45f * k, -len * 0.5f * k, width * 0.5f * k, 0);
        cairo_close_path(cr);
        // Cairo keeps path points already transformed, so restoring here leaves the outline turned
        // in place and only resets the context before the fill.
        cairo_restore(cr);
        cairo_fill(cr);
    };
    // The centre passed along lies 40 percent of the way up the leaning ear. For length 46 and
    // angle 0.45 that is about 8 to the right of the base and 16.6 above it.
    FGsnowShape(img, L, x + sa * len * 0.4f, y - ca * len * 0.4f, width * 0.7f, len * 0.7f, seed,
                [&](cairo_t* cr) { path(cr, 1.0f); });
    if (!inner) return;
    PGmask in = PGshape(img.w, img.h, [&](cairo_t* cr) {
        // The inner ear is shifted 8 percent up the axis and scaled to 0.68, so the pink stops at
        // 76 percent of the length and leaves a rim of snow and a white tip.
        cairo_translate(cr, sa * len * 0.08f, -ca * len * 0.08f);
        path(cr, 0.68f);
    });
    PGblur(in, 1.2f);
    PGatop(img, in, [&](float, float) { return PGwith(kPink, 0.75f); });
}

// A round snout or paw: a small shaded ball.
PGmask knob(PGimage& img, const FGlight& L, float x, float y, float rx, float ry, uint32_t seed) {
    return FGball(img, L, x, y, rx, ry, seed);
}

void catMouth(PGimage& img, float x, float y, float s) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, s * 0.22f);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x - s, y);
        cairo_curve_to(cr, x - s * 0.8f, y + s * 0.6f, x - s * 0.1f, y + s * 0.6f, x, y);
        cairo_curve_to(cr, x + s * 0.1f, y + s * 0.6f, x + s * 0.8f, y + s * 0.6f, x + s, y);
        cairo_stroke(cr);
    });
    PGpaint(img, m, [&](float, float) { return PGwith(kInk); });
}

// Draws a rounded triangle, 2r wide with its tip 0.7r below y, and then a small white glint at the
// upper left. The glint has to come second or the nose would cover it.
void nose(PGimage& img, float x, float y, float r, PGrgb c) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, x - r, y - r * 0.5f);
        cairo_curve_to(cr, x - r * 0.4f, y - r * 0.9f, x + r * 0.4f, y - r * 0.9f, x + r, y - r * 0.5f);
        cairo_curve_to(cr, x + r * 0.6f, y + r * 0.4f, x + r * 0.2f, y + r * 0.7f, x, y + r * 0.7f);
        cairo_curve_to(cr, x - r * 0.2f, y + r * 0.7f, x - r * 0.6f, y + r * 0.4f, x - r, y - r * 0.5f);
        cairo_fill(cr);
    });
    // The colour is 1.2 times brighter at y - r and reaches its plain value at y + r, as if lit
    // from above. A radius of zero would divide by zero.
    PGpaint(img, m, [&](float, float py) { return PGwith(PGmix(PGscale(c, 1.2f), c, PGclamp01((py - y + r) / (2 * r)))); });
    PGmask g = PGshape(img.w, img.h, [&](cairo_t* cr) { cairo_arc(cr, x - r * 0.35f, y - r * 0.3f, r * 0.22f, 0, 6.3); cairo_fill(cr); });
    PGpaint(img, g, [&](float, float) { return PGwith(PGhex(0xFFFFFF), 0.7f); });
}

// The sign of dir chooses the side: -1 sweeps left and 1 sweeps right. The three hairs start 4
// apart and end 10 apart, with tips at y - 8, y + 2 and y + 12.
void whiskers(PGimage& img, float x, float y, float len, float dir) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, x, y + float(i) * 4);
            cairo_curve_to(cr, x + dir * len * 0.4f, y + float(i) * 5 - 2, x + dir * len * 0.7f, y + float(i) * 8,
                           x + dir * len, y + float(i) * 10 + 2);
        }
        cairo_stroke(cr);
    });
    PGpaint(img, m, [&](float, float) { return PGwith(PGhex(0x5A4636), 0.85f); });
}
}  // namespace

// Variant 1 gives the flop-eared rabbit with its head shifted 8 to the right, happy eyes and a
// snowdrop; other values give the upright one. Parts are painted from back to front, so the order
// of the calls decides what hides what, and the face hangs on hx and hy to follow the head.
void FGsnowRabbit(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool flop = variant == 1;
    float tilt = flop ? 0.12f : 0.0f;
    float hx = kCx + (flop ? 8.0f : 0.0f), hy = 262;
    FGmound(img, L, kCx, 436, 140, 1200);
    FGgroundShadow(img, L, kCx, 450, 88, 13);
    // The tail goes before the body, which then hides most of it: the tail reaches x 280 and the
    // body 258, so about 22 pixels stick out.
    knob(img, L, kCx + 86, 404, 26, 24, 1201);   // the round tail
    PGmask body = FGball(img, L, kCx, 370, 90, 76, 1202);
    // The ellipse has the head's own centre and radii, though the head is painted later. Changing
    // the size of the head means changing it here as well.
    FGcontactShadow(img, body, L, hx, hy, 62, 54, 0.5f);
    // Long ears of green leaves, as snow rabbits are made.
    PGrgb leaf = PGhex(0x3F7F46), vein = PGhex(0x9CCB7C);
    // Leaf angles count from the x axis, so -1.5708 points straight up, unlike snowEar, where 0
    // does. The leaves start 40 above the head's centre, inside its radius of 54, and the head
    // painted after them hides their stems.
    FGleaf(img, hx - 20, hy - 40, -1.5708f - 0.22f + tilt, 118, 42, leaf, vein);
    // At -0.35 the flopped ear lies only about 20 degrees above the horizontal and points right.
    if (flop) FGleaf(img, hx + 22, hy - 40, -0.35f, 104, 40, leaf, vein);
    else FGleaf(img, hx + 20, hy - 40, -1.5708f + 0.2f, 116, 42, leaf, vein);
    FGball(img, L, hx, hy, 62, 54, 1203);
    FGknit scarf{PGhex(0x8EC6E6), PGhex(0xFFFFFF), PGhex(0x40709A), 10};
    FGscarf(img, scarf, kCx, 306, 52, 18, 1, 62, flop ? 12.0f : 0.0f, 1204);
    knob(img, L, kCx - 40, 420, 22, 17, 1205);   // front paws
    knob(img, L, kCx + 36, 421, 22, 17, 1206);
    FGeye e = flop ? FG_EYE_HAPPY : FG_EYE_OPEN;
    FGberryEye(img, hx - 22, hy - 6, 7.5f, e);
    // The right eye sits one pixel higher than the left, and the blush does the same, so the face
    // isn't an exact mirror image.
    FGberryEye(img, hx + 22, hy - 7, 7.5f, e);
    nose(img, hx, hy + 10, 5, PGhex(0xE27C90));
    catMouth(img, hx, hy + 16, 6);
    FGblush(img, hx - 36, hy + 10, 11, kPink, 0.5f);
    FGblush(img, hx + 36, hy + 9, 11, kPink, 0.5f);
    if (flop) FGsnowdrop(img, kCx + 42, 414, 20, 0.3f, 0.8f, 1207);
}

// Variant 1 is the sleeping owl, with night light in place of daylight, closed eyes and a cap
// tipped further to the side. The light is chosen first because the snow parts, the feather lines
// and the facial disc take their shades from it.
void FGsnowOwl(PGimage& img, int variant) {
    bool sleep = variant == 1;
    FGlight L = sleep ? FGnight() : FGdaylight();
    FGmound(img, L, kCx, 436, 140, 1300);
    FGgroundShadow(img, L, kCx, 450, 86, 13);
    // Ear tufts behind the body.
    snowEar(img, L, kCx - 52, 218, -0.45f, 46, 34, false, 1301);
    snowEar(img, L, kCx + 52, 218, 0.45f, 46, 34, false, 1302);
    // The outline is one closed loop from the crown at 196 down to 444 and back, with the left
    // half mirroring the right. Its mask is kept for clipping the feather lines below.
    PGmask body = FGsnowShape(img, L, kCx, 318, 98, 128, 1303, [&](cairo_t* cr) {
        cairo_move_to(cr, kCx, 196);
        cairo_curve_to(cr, kCx + 70, 196, kCx + 104, 250, kCx + 100, 330);
        cairo_curve_to(cr, kCx + 96, 410, kCx + 60, 444, kCx, 444);
        cairo_curve_to(cr, kCx - 60, 444, kCx - 96, 410, kCx - 100, 330);
        cairo_curve_to(cr, kCx - 104, 250, kCx - 70, 196, kCx, 196);
        cairo_fill(cr);
    });
    // Wings folded at the sides, feathered at their lower edge.
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying the sideways offsets by s mirrors the wing, so one set of numbers serves
        // both sides. The seed adds side + 1, which is 0 or 2 and so never negative before the
        // cast.
        float s = float(side);
        PGmask wing = FGsnowShape(img, L, kCx + s * 86, 340, 40, 90, 1304u + uint32_t(side + 1), [&](cairo_t* cr) {
            cairo_move_to(cr, kCx + s * 72, 262);
            cairo_curve_to(cr, kCx + s * 112, 290, kCx + s * 116, 372, kCx + s * 92, 420);
            cairo_curve_to(cr, kCx + s * 84, 410, kCx + s * 80, 414, kCx + s * 74, 402);
            cairo_curve_to(cr, kCx + s * 68, 400, kCx + s * 64, 392, kCx + s * 60, 380);
            cairo_curve_to(cr, kCx + s * 60, 330, kCx + s * 62, 290, kCx + s * 72, 262);
            cairo_fill(cr);
        });
        // The line along the wing's inner edge and four feather arcs, at y 300, 326, 352 and 378,
        // go into one mask so that they can be softened and clipped together.
        PGmask edge = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_set_line_width(cr, 2.2);
            cairo_move_to(cr, kCx + s * 72, 262);
            cairo_curve_to(cr, kCx + s * 62, 290, kCx + s * 60, 330, kCx + s * 60, 380);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                float y = 300 + float(i) * 26;
                cairo_move_to(cr, kCx + s * 70, y);
                cairo_curve_to(cr, kCx + s * 84, y + 6, kCx + s * 94, y + 6, kCx + s * 104, y - 2);
            }
            cairo_stroke(cr);
        });
        PGblur(edge, 1.0f);
        // The feather arcs can run past the snow, so the lines are cut to the area of wing and
        // body together. Clipping after the blur also removes what the blur has spread outside.
        edge = PGmaskMul(edge, PGmaskMax(wing, body));
        PGatop(img, edge, [&](float, float) { return PGwith(L.shade, 0.55f); });
    }
    // Chevron feathers on the breast.
    PGmask chev = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 2.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Even rows place chevrons at -2, 0 and 2 and odd rows at -1 and 1, so the rows are
        // staggered like overlapping feathers. One step is 14 pixels wide.
        for (int row = 0; row < 4; ++row)
            for (int i = -2 + (row & 1); i <= 2; i += 2) {
                float x = kCx + float(i) * 14, y = 330 + float(row) * 20;
                if (std::fabs(float(i)) * 14 > 44 - float(row) * 2) continue;
                cairo_move_to(cr, x - 5, y - 3);
                cairo_line_to(cr, x, y + 2);
                cairo_line_to(cr, x + 5, y - 3);
            }
        cairo_stroke(cr);
    });
    PGatop(img, chev, [&](float, float) { return PGwith(L.shade, 0.6f); });
    // The facial disc: two pale hollows around the eyes.
    for (int side = -1; side <= 1; side += 2) {
        // The hollows have radius 33 and centres 60 apart, so they meet in the middle of the face.
        // The eyes are painted later on the same centres with 22, which leaves a pale ring around
        // them.
        PGmask disc = PGshape(img.w, img.h, [&](cairo_t* cr) { cairo_arc(cr, kCx + float(side) * 30, 262, 33, 0, 6.3); cairo_fill(cr); });
        PGblur(disc, 3.0f);
        PGatop(img, disc, [&](float, float) { return PGwith(PGmix(L.lit, L.shade, 0.22f), 0.5f); });
    }
    FGeye e = sleep ? FG_EYE_CLOSED : FG_EYE_OPEN;
    FGirisEye(img, kCx - 30, 262, 22, PGhex(0xF2B030), e);
    FGirisEye(img, kCx + 30, 262, 22, PGhex(0xF2B030), e);
    FGbeak(img, kCx, 290, 15, PGhex(0x8E7E70), false);
    // Feet of twigs gripping the snow.
    for (int side = -1; side <= 1; side += 2)
        for (int t = -1; t <= 1; ++t)
            FGtwigArm(img, kCx + float(side) * 28, 440, 1.5708f + float(t) * 0.45f, 16, 4.0f, PGhex(0xB08A50), 1310u + uint32_t(t + 2),
                      false);
    FGknit cap{PGhex(0x4E9A6A), PGhex(0xE8F0D8), PGhex(0x1F4A32), 9};
    // The cap is the last part painted, because it has to cover the crown of the body and the
    // bases of the ear tufts.
    FGbobbleHat(img, cap, kCx + 4, 206, 74, 46, sleep ? 0.35f : 0.15f, PGhex(0xF2F6EE), 1320);
}

// Variant 1 is the contented cat with closed eyes and its tail raised behind; other values give
// open eyes and a tail laid across the front. The body's narrow top disappears under the head,
// which is painted after it.
void FGsnowCat(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool content = variant == 1;
    FGmound(img, L, kCx, 436, 140, 1400);
    FGgroundShadow(img, L, kCx, 450, 86, 13);
    // The tail: curled round the front, or raised in a question mark behind.
    auto tailPath = [&](cairo_t* cr) {
        // The tail is a thick stroke and not a filled outline: 26 is its thickness, and the round
        // caps give it a rounded tip.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 26);
        if (content) {
            cairo_move_to(cr, kCx + 70, 410);
            cairo_curve_to(cr, kCx + 140, 380, kCx + 130, 270, kCx + 100, 236);
            cairo_curve_to(cr, kCx + 84, 218, kCx + 64, 232, kCx + 72, 246);
        } else {
            cairo_move_to(cr, kCx + 70, 420);
            cairo_curve_to(cr, kCx + 40, 446, kCx - 70, 446, kCx - 96, 420);
        }
        cairo_stroke(cr);
    };
    // The same path is painted at one of two moments. A raised tail goes before the body so that
    // its root is hidden, and a curled one goes after the body so that it lies over it. Only one
    // is drawn, so both calls can use the same seed.
    if (content) FGsnowShape(img, L, kCx + 100, 320, 40, 110, 1401, tailPath);
    PGmask body = FGsnowShape(img, L, kCx, 356, 88, 104, 1402, [&](cairo_t* cr) {
        cairo_move_to(cr, kCx, 262);
        cairo_curve_to(cr, kCx + 56, 262, kCx + 96, 360, kCx + 88, 420);
        cairo_curve_to(cr, kCx + 80, 446, kCx - 80, 446, kCx - 88, 420);
        cairo_curve_to(cr, kCx - 96, 360, kCx - 56, 262, kCx, 262);
        cairo_fill(cr);
    });
    if (!content) FGsnowShape(img, L, kCx, 430, 110, 30, 1401, tailPath);
    FGcontactShadow(img, body, L, kCx, 232, 66, 56, 0.45f);
    // The ear bases at y 206 lie about 15 below the head's outline at that point, so the head
    // painted next covers them and the ears seem to grow out of it.
    snowEar(img, L, kCx - 40, 206, -0.35f, 52, 44, true, 1403);
    snowEar(img, L, kCx + 40, 206, 0.35f, 52, 44, true, 1404);
    FGball(img, L, kCx, 236, 66, 56, 1405);
    FGknit scarf{PGhex(0x8A4AA8), PGhex(0xF0C0E0), PGhex(0x3E1E5A), 0};
    // The scarf sits at 284, between the top of the body at 262 and the bottom of the head at 292,
    // and so hides the join. It must come after both.
    FGscarf(img, scarf, kCx, 284, 50, 17, -1, 56, -4.0f, 1406);
    knob(img, L, kCx - 30, 428, 19, 14, 1407);
    knob(img, L, kCx + 30, 428, 19, 14, 1408);
    FGeye e = content ? FG_EYE_CLOSED : FG_EYE_OPEN;
    FGirisEye(img, kCx - 26, 230, 10, PGhex(0x7CC060), e);
    FGirisEye(img, kCx + 26, 229, 10, PGhex(0x7CC060), e);
    nose(img, kCx, 248, 5, PGhex(0xE47C92));
    catMouth(img, kCx, 254, 7);
    // The whiskers start 26 from the middle and are 40 long, so their tips end 66 out, which is
    // the half width of the head.
    whiskers(img, kCx - 26, 254, 40, -1);
    whiskers(img, kCx + 26, 254, 40, 1);
    FGblush(img, kCx - 40, 250, 10, kPink, 0.4f);
    FGblush(img, kCx + 40, 249, 10, kPink, 0.4f);
}

// Variant 1 raises the right-hand arm and gives happy eyes and an open mouth; other values let the
// arm hang. Body and arms come first, then ears, head, earmuffs and scarf, and finally the muzzle
// with the features that sit on it.
void FGsnowBear(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool wave = variant == 1;
    FGmound(img, L, kCx, 436, 140, 1500);
    FGgroundShadow(img, L, kCx, 450, 92, 13);
    PGmask body = FGball(img, L, kCx, 362, 96, 84, 1501);
    // Arms: stubby snow paws, one raised in a wave.
    FGsnowShape(img, L, kCx - 86, 350, 26, 44, 1502, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 40);
        cairo_move_to(cr, kCx - 70, 316);
        cairo_line_to(cr, kCx - 94, 376);
        cairo_stroke(cr);
    });
    // At rest the paw is at 262, 376 and mirrors the left arm. When waving it moves to 286, 246,
    // which is above the shoulder at 316.
    float ax = wave ? kCx + 118 : kCx + 94, ay = wave ? 246 : 376;
    // The centre passed is the midpoint between shoulder and paw, so it follows the pose: 262, 281
    // when waving and 250, 346 at rest.
    FGsnowShape(img, L, (kCx + 70 + ax) * 0.5f, (316 + ay) * 0.5f, 30, 44, 1503, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 40);
        cairo_move_to(cr, kCx + 70, 316);
        cairo_line_to(cr, ax, ay);
        cairo_stroke(cr);
    });
    FGcontactShadow(img, body, L, kCx, 236, 66, 60, 0.5f);
    for (int side = -1; side <= 1; side += 2) {
        float ex = kCx + float(side) * 50, ey = 188;
        // The ears are painted before the head, which covers their lower inner part and makes them
        // look attached.
        FGball(img, L, ex, ey, 22, 21, 1504u + uint32_t(side + 1));
        PGmask in = PGshape(img.w, img.h, [&](cairo_t* cr) { cairo_arc(cr, ex, ey + 2, 11, 0, 6.3); cairo_fill(cr); });
        PGblur(in, 2.0f);
        PGatop(img, in, [&](float, float) { return PGwith(PGmix(L.shade, kPink, 0.4f), 0.5f); });
    }
    FGball(img, L, kCx, 240, 68, 62, 1506);
    FGearmuffs(img, kCx, 226, 64, 20, PGhex(0xF4A6C0), PGhex(0xB0507A));
    FGknit scarf{PGhex(0xF2E8D8), PGhex(0xE26A7A), PGhex(0x9A7A6A), 9};
    FGscarf(img, scarf, kCx, 292, 56, 18, 1, 60, wave ? 10.0f : 2.0f, 1507);
    // The muzzle spans y 237 to 279 and goes over the head and scarf. Nose and mouth come after it
    // or it would cover them; the open mouth at 266 still fits inside.
    knob(img, L, kCx, 258, 28, 21, 1508);   // the muzzle
    nose(img, kCx, 250, 8, PGhex(0x2C2832));
    FGeye e = wave ? FG_EYE_HAPPY : FG_EYE_OPEN;
    FGcoalEye(img, kCx - 26, 228, 6, e);
    FGcoalEye(img, kCx + 26, 227, 6, e);
    if (wave) FGopenMouth(img, kCx, 266, 16, 10, PGhex(0x9E3040));
    else catMouth(img, kCx, 262, 7);
    FGblush(img, kCx - 44, 252, 11, kPink, 0.45f);
    FGblush(img, kCx + 44, 251, 11, kPink, 0.45f);
}

// The fox is lit for dusk in both variants. Variant 1 has closed eyes and the tail wrapped round
// the paws; other values give sleepy eyes and a tail standing at the side.
void FGsnowFox(PGimage& img, int variant) {
    FGlight L = FGdusk();
    bool curl = variant == 1;
    FGmound(img, L, kCx, 436, 140, 1600);
    FGgroundShadow(img, L, kCx, 450, 86, 13);
    // The brush: a big tail with a pale tip, up at the side or wrapped round the paws.
    auto tail = [&](cairo_t* cr) {
        // Unlike the cat's tail this one is a filled outline, with one curve for each side, so
        // that it can be thick in the middle and taper to a point.
        if (curl) {
            cairo_move_to(cr, kCx + 60, 400);
            cairo_curve_to(cr, kCx + 120, 420, kCx + 60, 462, kCx - 30, 448);
            cairo_curve_to(cr, kCx - 90, 440, kCx - 112, 420, kCx - 104, 398);
            cairo_curve_to(cr, kCx - 70, 420, kCx - 10, 426, kCx + 40, 410);
        } else {
            cairo_move_to(cr, kCx + 50, 420);
            cairo_curve_to(cr, kCx + 150, 420, kCx + 150, 300, kCx + 120, 240);
            cairo_curve_to(cr, kCx + 110, 280, kCx + 90, 330, kCx + 60, 360);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // A standing tail is painted here, behind the body, and a wrapped one only after the body
    // further down. Swapping the two would hide the wrapped tail or lay the root of the other over
    // the back.
    if (!curl) FGsnowShape(img, L, kCx + 110, 340, 50, 100, 1601, tail);
    PGmask body = FGsnowShape(img, L, kCx, 350, 80, 104, 1602, [&](cairo_t* cr) {
        cairo_move_to(cr, kCx, 256);
        cairo_curve_to(cr, kCx + 50, 256, kCx + 88, 360, kCx + 80, 420);
        cairo_curve_to(cr, kCx + 74, 446, kCx - 74, 446, kCx - 80, 420);
        cairo_curve_to(cr, kCx - 88, 360, kCx - 50, 256, kCx, 256);
        cairo_fill(cr);
    });
    if (curl) FGsnowShape(img, L, kCx, 425, 110, 30, 1601, tail);
    FGcontactShadow(img, body, L, kCx, 226, 62, 52, 0.45f);
    snowEar(img, L, kCx - 36, 196, -0.3f, 66, 40, true, 1603);
    snowEar(img, L, kCx + 36, 196, 0.3f, 66, 40, true, 1604);
    // Head and the pointed snout.
    FGsnowShape(img, L, kCx, 232, 66, 58, 1605, [&](cairo_t* cr) {
        // The outline is widest at the brow, 64 to each side at y 214, and narrows to 8 at y 272,
        // with a rounded tip at about 275. The nose at 266 sits just inside that tip.
        cairo_move_to(cr, kCx - 64, 214);
        cairo_curve_to(cr, kCx - 64, 170, kCx + 64, 170, kCx + 64, 214);
        cairo_curve_to(cr, kCx + 62, 240, kCx + 30, 256, kCx + 8, 272);
        cairo_curve_to(cr, kCx + 3, 276, kCx - 3, 276, kCx - 8, 272);
        cairo_curve_to(cr, kCx - 30, 256, kCx - 62, 240, kCx - 64, 214);
        cairo_fill(cr);
    });
    FGknit scarf{PGhex(0xE07A30), PGhex(0xFFE0B0), PGhex(0x7A3010), 12};
    FGscarf(img, scarf, kCx, 276, 46, 17, -1, 60, curl ? 0.0f : -6.0f, 1606);
    // The nose comes after the scarf, which hangs at almost the same height and could otherwise
    // cover it.
    nose(img, kCx, 266, 6, PGhex(0x2C2832));
    FGeye e = curl ? FG_EYE_CLOSED : FG_EYE_SLEEPY;
    FGcoalEye(img, kCx - 24, 222, 6, e);
    FGcoalEye(img, kCx + 24, 221, 6, e);
    FGblush(img, kCx - 40, 238, 10, PGhex(0xF0A080), 0.45f);
    FGblush(img, kCx + 40, 237, 10, PGhex(0xF0A080), 0.45f);
}

// Variant 1 is the singing bird: the face turns slightly about the body's centre, the wings lift,
// the beak opens and a snow crystal appears. Stump, snow and tail are painted before the round
// body, and the wings, scarf and face go on top of it.
void FGsnowBird(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool sing = variant == 1;
    float tilt = sing ? -0.12f : 0.0f;
    // A snowy stump to perch on.
    PGmask stump = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, kCx - 70, 480);
        cairo_line_to(cr, kCx - 62, 392);
        cairo_curve_to(cr, kCx - 30, 384, kCx + 30, 384, kCx + 62, 392);
        cairo_line_to(cr, kCx + 70, 480);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, stump, [&](float x, float y) {
        // The value runs from 0 at the left foot of the stump to 1 at the right, 140 pixels on, so
        // the wood darkens to the right as a round trunk would.
        float t = PGclamp01((x - kCx) / 140.0f + 0.5f);
        // Noise ten times longer along y than along x gives upright streaks of bark that change
        // the brightness by roughly 15 percent.
        float grain = PGfbm2(x / 3.0f, y / 30.0f, 3, 1701) * 0.15f;
        return PGwith(PGscale(PGmix(PGhex(0x8A6446), PGhex(0x4A3426), t), 1.0f + grain));
    });
    FGmound(img, L, kCx, 446, 150, 1700);
    FGsnowShape(img, L, kCx, 392, 70, 14, 1702, [&](cairo_t* cr) {
        cairo_move_to(cr, kCx - 72, 396);
        cairo_curve_to(cr, kCx - 60, 372, kCx + 60, 372, kCx + 72, 396);
        cairo_curve_to(cr, kCx + 40, 404, kCx - 40, 404, kCx - 72, 396);
        cairo_fill(cr);
    });
    // The long tail, dark with pale edges, reaching down behind the stump.
    // Two long tail feathers, black with white outer vanes.
    for (int f = 0; f < 2; ++f) {
        // The second feather starts 16 further right, but its offset shrinks to 9.6 and then 6.4
        // on the way down, so the two draw together at the tip.
        float o = float(f) * 16.0f;
        PGmask tail = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_move_to(cr, kCx + 34 + o, 344);
            cairo_curve_to(cr, kCx + 80 + o, 380, kCx + 104 + o * 0.6f, 424, kCx + 112 + o * 0.4f, 470);
            cairo_line_to(cr, kCx + 98 + o * 0.4f, 472);
            cairo_curve_to(cr, kCx + 88 + o * 0.6f, 428, kCx + 62 + o, 390, kCx + 22 + o, 358);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        // The colour depends on the distance across the feather. The start line moves 0.6 to the
        // right for each pixel down to follow the slant, and over 18 pixels dark turns to pale
        // between 0.55 and 0.8.
        PGpaint(img, tail, [&](float x, float y) {
            // Across the feather: white rim on the outer side, black shaft side.
            float t = PGclamp01((x - (kCx + 22 + o) - (y - 344) * 0.6f) / 18.0f);
            return PGwith(PGmix(PGhex(0x26222C), PGhex(0xE8E8F0), PGsmooth(0.55f, 0.8f, t)));
        });
    }
    float bx = kCx, by = 300;
    // The body covers the roots of the tail feathers, so it has to be painted after them and
    // before the wings that lie over it.
    PGmask body = FGball(img, L, bx, by, 100, 90, 1703);
    // Wings of snow with a grey feathered edge, lifted a little when singing.
    for (int side = -1; side <= 1; side += 2) {
        float s = float(side);
        // Spread pushes the outer edge of the wing 12 outwards and lift raises the shoulder by 10.
        // The tip keeps its height at y 400, so the wing opens without leaving the body.
        float spread = sing ? 12.0f : 0.0f;
        float lift = sing ? -10.0f : 0.0f;
        PGmask wing = FGsnowShape(img, L, bx + s * 86, 350, 30, 50, 1710u + uint32_t(side + 1), [&](cairo_t* cr) {
            cairo_move_to(cr, bx + s * 66, 300 + lift);
            cairo_curve_to(cr, bx + s * (106 + spread), 318 + lift, bx + s * (112 + spread), 370, bx + s * (90 + spread), 400);
            cairo_curve_to(cr, bx + s * 80, 394, bx + s * 64, 380, bx + s * 60, 360);
            cairo_curve_to(cr, bx + s * 56, 336, bx + s * 58, 316, bx + s * 66, 300 + lift);
            cairo_fill(cr);
        });
        PGmask edge = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_set_line_width(cr, 2.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                float y = 348 + float(i) * 15;
                cairo_move_to(cr, bx + s * 66, y);
                cairo_curve_to(cr, bx + s * 80, y + 8, bx + s * (94 + spread * 0.6f), y + 6, bx + s * (104 + spread), y - 6);
            }
            cairo_stroke(cr);
        });
        PGblur(edge, 1.0f);
        // Here the feather lines are cut to the wing alone, because their outer ends can reach
        // past its edge.
        edge = PGmaskMul(edge, wing);
        PGatop(img, edge, [&](float, float) { return PGwith(PGhex(0x6A6878), 0.55f); });
    }
    FGknit scarf{PGhex(0xD8384A), PGhex(0xFFFFFF), PGhex(0x781828), 0};
    FGscarf(img, scarf, bx, 318, 62, 15, 1, 40, 0.0f, 1704);
    float ex = 36, ey = by - 22;
    // Turns an offset from the body's centre by tilt, so that eyes and beak move as one face. With
    // tilt -0.12 the left eye goes from 132, 278 to about 129.6, 282.5 and the right one from 204,
    // 278 to about 201.1, 273.9.
    auto rotp = [&](float dx, float dy) {
        return std::pair<float, float>{bx + dx * std::cos(tilt) - dy * std::sin(tilt), by + dx * std::sin(tilt) + dy * std::cos(tilt)};
    };
    auto [lx, ly] = rotp(-ex, ey - by);
    auto [rx, ry] = rotp(ex, ey - by);
    // The beak lies 20 below the eye line and so only 2 above the centre of the turn, which is why
    // the tilt hardly moves it.
    auto [kx, ky] = rotp(0, ey - by + 20);
    FGeye e = sing ? FG_EYE_HAPPY : FG_EYE_OPEN;
    FGcoalEye(img, lx, ly, 7, e);
    FGcoalEye(img, rx, ry, 7, e);
    FGbeak(img, kx, ky, 11, PGhex(0x3A3440), sing);
    // The blush is measured from the turned eyes and follows the tilt without being turned itself.
    FGblush(img, lx - 16, ly + 18, 12, kPink, 0.4f);
    FGblush(img, rx + 16, ry + 18, 12, kPink, 0.4f);
    if (sing) {
        // A snow crystal drifting by the song.
        PGmask fl = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Three full diameters, each turned by a further 60 degrees, make the six arms of the
            // crystal. Its centre at 250, 150 is fixed and does not follow the bird.
            for (int i = 0; i < 3; ++i) {
                float a = float(i) * 1.0472f;
                cairo_move_to(cr, 250 - std::cos(a) * 13, 150 - std::sin(a) * 13);
                cairo_line_to(cr, 250 + std::cos(a) * 13, 150 + std::sin(a) * 13);
            }
            cairo_stroke(cr);
        });
        PGpaint(img, fl, [&](float, float) { return PGwith(PGhex(0xE8F2FF)); });
    }
}

// Variant 1 moves the head 6 to the left, closes the eyes and hangs berries in the antlers. The
// face, ears and antlers are placed from hx and hy, while body and scarf stay on the canvas axis.
void FGsnowDeer(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool tilt = variant == 1;
    float hx = kCx + (tilt ? -6.0f : 0.0f), hy = 226;
    FGmound(img, L, kCx, 436, 140, 1800);
    FGgroundShadow(img, L, kCx, 450, 88, 13);
    // Antlers of forked twigs.
    FGtwigArm(img, hx - 28, hy - 40, -1.5708f - 0.5f + (tilt ? -0.15f : 0.0f), 86, 6.5f, kBark, 1801);
    // The antlers splay 0.5 to either side of straight up. The tilted pose adds the same -0.15 to
    // both, so they lean together as one head would, and the head painted later hides their lower
    // ends.
    FGtwigArm(img, hx + 28, hy - 40, -1.5708f + 0.5f + (tilt ? -0.15f : 0.0f), 86, 6.5f, kBark, 1802);
    PGmask body = FGball(img, L, kCx, 360, 88, 80, 1803);
    FGcontactShadow(img, body, L, hx, hy, 56, 62, 0.5f);
    // Ears: flat leaf-shaped snow sticking out sideways.
    snowEar(img, L, hx - 50, hy - 20, -1.15f + (tilt ? -0.2f : 0.0f), 44, 28, true, 1804);
    // An angle of 1.15 is about 66 degrees from upright, so the ears stick out sideways. Both get
    // the same extra -0.2 in the tilted pose, which lowers the left one and raises the right.
    snowEar(img, L, hx + 50, hy - 20, 1.15f + (tilt ? -0.2f : 0.0f), 44, 28, true, 1805);
    FGball(img, L, hx, hy, 56, 62, 1806);
    knob(img, L, hx, hy + 34, 30, 22, 1807);   // muzzle
    FGknit scarf{PGhex(0x2E7050), PGhex(0xD84050), PGhex(0x123826), 12};
    FGscarf(img, scarf, kCx, 286, 48, 18, 1, 70, tilt ? 8.0f : 0.0f, 1808);
    // The nose borrows the berry eye and must stay FG_EYE_OPEN even when the eyes are closed, so
    // it doesn't take its state from e.
    FGberryEye(img, hx, hy + 26, 8, FG_EYE_OPEN);   // the red nose
    FGeye e = tilt ? FG_EYE_CLOSED : FG_EYE_OPEN;
    FGcoalEye(img, hx - 22, hy - 4, 6, e);
    FGcoalEye(img, hx + 22, hy - 5, 6, e);
    catMouth(img, hx, hy + 42, 6);
    FGblush(img, hx - 38, hy + 16, 10, kPink, 0.4f);
    FGblush(img, hx + 38, hy + 15, 10, kPink, 0.4f);
    if (tilt) {
        // Red berries caught in the antlers.
        const float bxy[][2] = {{-62, -104}, {-50, -118}, {58, -110}, {70, -96}, {44, -122}};
        // The berries are offsets from the head's centre, so they shift with it: the first lands
        // at 162 - 62 = 100 and 226 - 104 = 122. If the antlers change, these pairs have to be
        // adjusted by hand.
        for (const auto& b : bxy) FGberryEye(img, hx + b[0], hy + b[1], 5, FG_EYE_OPEN);
    }
}

// Variant 1 is the happy dog, with a higher tail, more upright ears, happy eyes and an open mouth.
// The tail is painted before the body and the ears before the head, so that their inner parts are
// covered.
void FGsnowDog(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool happy = variant == 1;
    FGmound(img, L, kCx, 436, 140, 1900);
    FGgroundShadow(img, L, kCx, 450, 86, 13);
    // The curled tail ball on the back.
    FGsnowShape(img, L, kCx + 84, 330, 32, 32, 1901, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 24);
        // The arc covers 5.2 of the 6.28 radians of a full turn, so a gap remains and the tail
        // reads as a curl. With radius 20 and thickness 24 it reaches 32 from its centre and
        // leaves a hole of radius 8.
        cairo_arc(cr, kCx + 84, happy ? 316 : 336, 20, 3.4, 3.4 + 5.2);
        cairo_stroke(cr);
    });
    PGmask body = FGball(img, L, kCx, 366, 84, 76, 1902);
    FGcontactShadow(img, body, L, kCx, 240, 64, 56, 0.5f);
    // One lean value serves both ears, negated for the left. The smaller 0.28 stands them up more,
    // and 0.5 lets them spread outwards.
    float ear = happy ? 0.28f : 0.5f;
    snowEar(img, L, kCx - 40, 204, -ear, 46, 42, true, 1903);
    snowEar(img, L, kCx + 40, 204, ear, 46, 42, true, 1904);
    FGball(img, L, kCx, 240, 64, 56, 1905);
    // The muzzle covers y 240 to 284 of the finished head. Nose and mouth are placed on it and
    // must come later; the open mouth at 268 ends at about 282, just inside.
    knob(img, L, kCx, 262, 32, 22, 1906);   // muzzle
    knob(img, L, kCx - 30, 428, 20, 15, 1907);
    knob(img, L, kCx + 30, 428, 20, 15, 1908);
    FGknit scarf{PGhex(0xC83A34), PGhex(0xF6E6D0), PGhex(0x6A1818), 0};
    FGscarf(img, scarf, kCx, 290, 50, 17, 1, 58, happy ? 14.0f : 3.0f, 1909);
    nose(img, kCx, 254, 7, PGhex(0x2C2832));
    FGeye e = happy ? FG_EYE_HAPPY : FG_EYE_OPEN;
    FGcoalEye(img, kCx - 24, 230, 6, e);
    FGcoalEye(img, kCx + 24, 229, 6, e);
    if (happy) FGopenMouth(img, kCx, 268, 18, 14, PGhex(0x9E3040));
    else catMouth(img, kCx, 264, 7);
    FGblush(img, kCx - 42, 254, 10, kPink, 0.45f);
    FGblush(img, kCx + 42, 253, 10, kPink, 0.45f);
}
