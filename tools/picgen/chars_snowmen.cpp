// chars_snowmen.cpp - the snowmen of the cast: the classic one, the child, the lantern keeper, the maiden.
#include <cmath>
#include "chars.h"

namespace {
constexpr float kCx = 168.0f;
constexpr PGrgb kBark = PGhex(0x6B4A33);

// Mound, shadow and the stack of balls; returns the head ball's centre row.
struct Stack {
    float headY, headR, midY, midR, baseY, baseR;
};
void snowStack(PGimage& img, const FGlight& L, const Stack& s, uint32_t seed, bool three) {
    FGmound(img, L, kCx, 432, 150, seed);
    FGgroundShadow(img, L, kCx, 448, s.baseR * 1.05f, 14);
    PGmask base = FGball(img, L, kCx, s.baseY, s.baseR, s.baseR * 0.88f, seed + 1);
    PGmask mid;
    if (three) {
        FGcontactShadow(img, base, L, kCx, s.midY, s.midR, s.midR * 0.93f, 0.5f);
        mid = FGball(img, L, kCx + 1, s.midY, s.midR, s.midR * 0.93f, seed + 2);
    } else {
        mid = base;
    }
    FGcontactShadow(img, mid, L, kCx, s.headY, s.headR, s.headR * 0.95f, 0.5f);
    FGball(img, L, kCx - 1, s.headY, s.headR, s.headR * 0.95f, seed + 3);
}
}  // namespace

void FGsnowman(PGimage& img, int variant) {
    FGlight L = FGdaylight();
    Stack s{186, 44, 276, 58, 380, 80};
    bool wave = variant == 1;
    // Arms behind the body's outline, so they seem pushed into the snow.
    FGtwigArm(img, kCx + 50, 272, wave ? -0.55f : -0.25f, 80, 5.5f, kBark, 11);
    FGtwigArm(img, kCx - 50, 272, wave ? -2.35f : 3.4f, wave ? 88.0f : 80.0f, 5.5f, kBark, 12);
    snowStack(img, L, s, 100, true);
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

void FGsnowChild(PGimage&, int) {}
void FGlanternMan(PGimage&, int) {}
void FGsnowMaiden(PGimage&, int) {}
