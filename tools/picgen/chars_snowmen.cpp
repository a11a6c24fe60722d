// chars_snowmen.cpp - the snowmen of the cast: the classic one, the child, the lantern keeper, the maiden.
#include <cmath>
#include "chars.h"

namespace {
// The figures' vertical axis, in pixels. Body parts are placed as offsets from it, so left and
// right features stay paired when it changes.
constexpr float kCx = 168.0f;
constexpr PGrgb kBark = PGhex(0x6B4A33);

// Mound, shadow and the stack of balls; returns the head ball's centre row.
struct Stack {
    // The Y values are centre rows and the R values horizontal radii. Vertical radii are derived
    // in snowStack: 0.88 of the base, 0.93 of the middle and 0.95 of the head.
    float headY, headR, midY, midR, baseY, baseR;
};
// Works from the ground up, because a later ball covers the one beneath it. It uses seed to seed +
// 3, one step per snow surface, so the lumps and grain differ between them.
void snowStack(PGimage& img, const FGlight& L, const Stack& s, uint32_t seed, bool three) {
    FGmound(img, L, kCx, 432, 150, seed);
    FGgroundShadow(img, L, kCx, 448, s.baseR * 1.05f, 14);
    PGmask base = FGball(img, L, kCx, s.baseY, s.baseR, s.baseR * 0.88f, seed + 1);
    PGmask mid;
    if (three) {
        // The shadow is clipped to the base and painted before the middle ball, which then hides
        // its core and leaves a soft rim at the joint.
        FGcontactShadow(img, base, L, kCx, s.midY, s.midR, s.midR * 0.93f, 0.5f);
        mid = FGball(img, L, kCx + 1, s.midY, s.midR, s.midR * 0.93f, seed + 2);
    } else {
        // With two balls the head rests directly on the base, so its shadow must be clipped to
        // that mask; midY and midR are then ignored.
        mid = base;
    }
    FGcontactShadow(img, mid, L, kCx, s.headY, s.headR, s.headR * 0.95f, 0.5f);
    FGball(img, L, kCx - 1, s.headY, s.headR, s.headR * 0.95f, seed + 3);
}
}  // namespace

// Variant 1 waves and smiles with closed eyes; other values give the resting pose. The order is
// back to front: arms, snow, buttons and scarf, hat, then face.
void FGsnowman(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    Stack s{186, 44, 276, 58, 380, 80};
    bool wave = variant == 1;
    // Arms behind the body's outline, so they seem pushed into the snow.
    FGtwigArm(img, kCx + 50, 272, wave ? -0.55f : -0.25f, 80, 5.5f, kBark, 11);
    // Angles are in radians with rows growing downward, as atan2 gives them in FGsnowChild. So
    // -2.35 points up and to the left, while 3.4 is nearly level, slightly raised.
    FGtwigArm(img, kCx - 50, 272, wave ? -2.35f : 3.4f, wave ? 88.0f : 80.0f, 5.5f, kBark, 12);
    snowStack(img, L, s, 100, true);
    // The uneven steps keep the coals clear of the joint: rows come out as 258, 288 and 346, two
    // on the middle ball and the last on the base.
    for (int i = 0; i < 3; ++i) FGcoal(img, kCx + 2, 258 + float(i) * 22 + (i == 2 ? 44 : 0) + (i == 1 ? 8 : 0), 5.2f, 40u + uint32_t(i));
    FGknit scarf{PGhex(0xC8323C), PGhex(0xF4EEE4), PGhex(0x7A1A2A), 14};
    FGscarf(img, scarf, kCx, 222, 42, 17, 1, 84, wave ? 26.0f : 4.0f, 7);
    FGtopHat(img, kCx + 2, 150, 98, 70, wave ? -0.2f : 0.06f, PGhex(0x2B2A33), PGhex(0xB8313A));
    FGeye eyes = wave ? FG_EYE_HAPPY : FG_EYE_OPEN;
    FGcoalEye(img, kCx - 16, 174, 5.2f, eyes);
    FGcoalEye(img, kCx + 14, 173, 5.2f, eyes);
    FGcarrot(img, kCx, 188, 38, 6.5f, wave ? 0.32f : 0.18f);
    FGblush(img, kCx - 28, 192, 9, PGhex(0xF29AA8), 0.35f);
    FGblush(img, kCx + 26, 191, 9, PGhex(0xF29AA8), 0.35f);
    if (wave) FGopenMouth(img, kCx, 204, 24, 11, PGhex(0x9E3040));
    else FGpebbleMouth(img, kCx, 203, 30, 5, 5, 2.6f);
}

// The mitten positions are chosen first and the arms are derived from them, so moving a hand turns
// and stretches its twig as well.
void FGsnowChild(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    bool up = variant == 1;
    FGknit mitt{PGhex(0xF0B43C), PGhex(0xFFFFFF), PGhex(0xA8641C), 0};
    // Arms with mittens: held out in front, or raised to the falling snow.
    float lx = up ? kCx - 118 : kCx - 104, ly = up ? 222 : 318;
    float rx = up ? kCx + 116 : kCx + 102, ry = up ? 218 : 318;
    // The twig covers 90% of the way from shoulder to mitten. At rest the hand is 46 pixels left
    // of the shoulder, giving a length of 41.4; raised, it is 60 left and 96 up, giving about 102.
    // The shoulder lies inside the body ball painted later, which hides the twig's start.
    FGtwigArm(img, kCx - 58, 318, std::atan2(ly - 318, lx - (kCx - 58)), std::hypot(ly - 318, lx - (kCx - 58)) * 0.9f,
              5.0f, kBark, 21, false);
    FGtwigArm(img, kCx + 58, 318, std::atan2(ry - 318, rx - (kCx + 58)), std::hypot(ry - 318, rx - (kCx + 58)) * 0.9f,
              5.0f, kBark, 22, false);
    FGmitten(img, lx, ly, 13, up ? -2.2f : 3.0f, mitt);
    FGmitten(img, rx, ry, 13, up ? -0.9f : 0.1f, mitt);
    FGmound(img, L, kCx, 436, 140, 300);
    FGgroundShadow(img, L, kCx, 450, 84, 14);
    PGmask body = FGball(img, L, kCx, 362, 84, 76, 301);
    FGcontactShadow(img, body, L, kCx, 246, 58, 56, 0.5f);
    FGball(img, L, kCx - 1, 246, 58, 56, 302);
    FGknit scarf{PGhex(0x3F6FC0), PGhex(0x9FC4F0), PGhex(0x1E3468), 0};
    // Painted after both balls to cover their joint: the body's top is near row 286 and the head's
    // bottom near 302, with the scarf at 294 between them.
    FGscarf(img, scarf, kCx, 294, 48, 20, -1, 96, up ? -10.0f : -3.0f, 23);
    FGcoal(img, kCx + 3, 344, 5, 24);
    FGcoal(img, kCx + 4, 372, 5, 25);
    FGknit hat{PGhex(0xF0B43C), PGhex(0xFFF4E0), PGhex(0x8A4A18), 13};
    FGbobbleHat(img, hat, kCx + 1, 212, 112, 66, up ? 0.12f : -0.05f, PGhex(0xFFF8EE), 26);
    // Looking up shifts the main glint in FGcoalEye by a fifth of the radius, here 1.3 pixels; the
    // eye itself stays put.
    float look = up ? -1.0f : 0.0f;
    FGcoalEye(img, kCx - 20, 240, 6.5f, up ? FG_EYE_WIDE : FG_EYE_OPEN, 0, look);
    FGcoalEye(img, kCx + 18, 239, 6.5f, up ? FG_EYE_WIDE : FG_EYE_OPEN, 0, look);
    FGblush(img, kCx - 34, 260, 11, PGhex(0xF28898), 0.45f);
    FGblush(img, kCx + 32, 259, 11, PGhex(0xF28898), 0.45f);
    FGcarrot(img, kCx - 1, 254, 20, 5.5f, up ? -0.2f : 0.25f);
    if (up) FGopenMouth(img, kCx - 1, 272, 13, 11, PGhex(0x9E3040));
    else FGlineMouth(img, kCx, 272, 24, 7, 3.2f, PGhex(0x2A2632));
}

// Variant 1 is the lit lantern at night; other values give an unlit one at dusk. The light must be
// complete before the first snow call, since each surface is shaded as it is painted.
void FGlanternMan(PGimage& img, int variant) {
    bool lit = variant == 1;
    FGlight L = lit ? FGnight() : FGdusk();
    // The lantern hangs from the right twig; lit, it warms the snow beside it.
    float hx = kCx + 100, hy = 236;
    if (lit) {
        // A warmth above zero switches on the lamp term in FGshadeSnow. The glow is centred 26
        // rows below the hanging point, at (268, 262), so the snow on that side warms most.
        L.warmth = 1.0f;
        L.lampX = hx;
        L.lampY = hy + 26;
        L.lamp = PGhex(0xFFB35C);
    }
    FGtwigArm(img, kCx - 50, 282, lit ? 3.55f : 3.3f, 74, 5.5f, kBark, 71);
    // Aimed from the shoulder at the lantern's hanging point, 52 pixels right and 40 up. That is
    // about 66 pixels away, so a length of 70 carries the twig just past it.
    FGtwigArm(img, kCx + 48, 276, std::atan2(hy - 276, hx - (kCx + 48)), 70, 5.5f, kBark, 72, false);
    FGmound(img, L, kCx, 434, 150, 700);
    FGgroundShadow(img, L, kCx, 448, 84, 14);
    PGmask base = FGball(img, L, kCx, 382, 78, 70, 701);
    FGcontactShadow(img, base, L, kCx, 284, 58, 54, 0.5f);
    PGmask mid = FGball(img, L, kCx + 1, 284, 58, 54, 702);
    FGcontactShadow(img, mid, L, kCx, 196, 45, 43, 0.5f);
    FGball(img, L, kCx - 1, 196, 45, 43, 703);
    FGknit scarf{PGhex(0x2F7A5A), PGhex(0xE8C860), PGhex(0x143C30), 11};
    FGscarf(img, scarf, kCx, 232, 43, 17, -1, 80, 2.0f, 73);
    for (int i = 0; i < 2; ++i) FGcoal(img, kCx + 2, 272 + float(i) * 26, 5.2f, 74u + uint32_t(i));
    FGbucket(img, kCx + 3, 164, 84, 62, -0.1f, lit ? PGhex(0x9AA4C0) : PGhex(0xB4AFB8), 75);
    FGcoalEye(img, kCx - 16, 186, 5.2f, lit ? FG_EYE_OPEN : FG_EYE_SLEEPY);
    FGcoalEye(img, kCx + 14, 185, 5.2f, lit ? FG_EYE_OPEN : FG_EYE_SLEEPY);
    FGcarrot(img, kCx - 1, 199, 34, 6.0f, 0.22f);
    FGpebbleMouth(img, kCx, 212, 28, lit ? 5.0f : 1.5f, 5, 2.5f);
    // Drawn last, so the lantern lies over the twig that holds it.
    FGlantern(img, hx, hy, 28, lit, PGhex(0x3A3430));
}

void FGsnowMaiden(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    // Changes this figure's own copy of the daylight, before any snow is shaded with it.
    L.lit = PGhex(0xFFFDFB);
    L.rim = PGhex(0xFFE4EC);
    bool smell = variant == 1;
    FGmound(img, L, kCx, 438, 140, 1100);
    FGgroundShadow(img, L, kCx, 450, 90, 14);
    // A bell of snow for the body, like a long skirt.
    PGmask body = FGsnowShape(img, L, kCx, 350, 92, 130, 1101, [&](cairo_t* cr) {
        // The outline starts at row 236, above the head ball's lowest row of 240, so no gap opens
        // in the middle of the neck.
        cairo_move_to(cr, kCx - 40, 236);
        cairo_curve_to(cr, kCx - 62, 300, kCx - 100, 380, kCx - 96, 440);
        cairo_curve_to(cr, kCx - 60, 458, kCx + 60, 458, kCx + 96, 440);
        cairo_curve_to(cr, kCx + 100, 380, kCx + 62, 300, kCx + 40, 236);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    FGcontactShadow(img, body, L, kCx, 196, 46, 44, 0.45f);
    FGball(img, L, kCx, 196, 46, 44, 1102);
    // The shawl: a wide lilac scarf over the shoulders.
    FGknit shawl{PGhex(0xA98AD0), PGhex(0xE4D8F4), PGhex(0x5A4488), 0};
    FGscarf(img, shawl, kCx, 234, 50, 22, 1, 70, 0.0f, 1103);
    // Twig arms: one holds the snowdrop, low at her side or raised to her face.
    // (fx, fy): the hand, where the stem is held.
    float fx = smell ? kCx + 52 : kCx + 100, fy = smell ? 262 : 318;
    FGtwigArm(img, kCx - 44, 282, 2.2f, 62, 5.0f, kBark, 1104, false);
    // Here the twig has the full distance to the hand, as no mitten covers its end: about 67
    // pixels held low and 22 when raised. Flower and arm share (fx, fy), so they move together.
    FGtwigArm(img, kCx + 44, 282, std::atan2(fy - 282, fx - (kCx + 44)), std::hypot(fy - 282, fx - (kCx + 44)), 5.0f, kBark,
              1105, false);
    FGsnowdrop(img, fx, fy + 8, 30, smell ? -0.9f : 0.1f, smell ? 0.95f : 0.6f, 1106);
    // A hem of ice-blue berries along the skirt.
    for (int i = 0; i < 9; ++i) {
        // Runs from -1 to 1 over the nine berries. The outer ones sit at row 418 and the middle
        // one at 426, which follows the sag of the hem.
        float t = float(i) / 8.0f * 2.0f - 1.0f;
        FGberryEye(img, kCx + t * 84, 418 + 8 * (1 - t * t), 4.0f, FG_EYE_OPEN);
    }
    FGwreath(img, kCx, 160, 44, PGhex(0xFFFFFF), PGhex(0x5E9A58), 1107);
    FGeye e = smell ? FG_EYE_CLOSED : FG_EYE_OPEN;
    FGcoalEye(img, kCx - 16, 194, 4.6f, e, 0.5f, 0);
    FGcoalEye(img, kCx + 15, 193, 4.6f, e, 0.5f, 0);
    FGblush(img, kCx - 27, 208, 10, PGhex(0xF48CA4), smell ? 0.6f : 0.45f);
    FGblush(img, kCx + 26, 207, 10, PGhex(0xF48CA4), smell ? 0.6f : 0.45f);
    FGcarrot(img, kCx, 203, 16, 4.5f, 0.35f);
    FGlineMouth(img, kCx - 1, 219, 14, smell ? 3.0f : 5.0f, 2.6f, PGhex(0xB04058));
}
