// fig_parts.h - the parts the snow figures are assembled from: snow bodies, faces, clothes, twigs.
#pragma once
#include <cstdint>
#include "pg_image.h"
#include "pg_noise.h"

// How the snow of one figure is lit; variants change the light to change the time of day.
struct FGlight {
    PGrgb lit, mid, shade, rim, bounce;
    float lx, ly;      // direction toward the key light in the picture plane (x right, y down)
    float warmth;      // 0..1, an extra warm glow from a lamp (lantern figures)
    float lampX, lampY;
    PGrgb lamp;
};
FGlight FGdaylight();
FGlight FGdusk();
FGlight FGnight();

// ---- bodies (fig_body.cpp)
// A ball of packed snow: shaded ellipse with grain; returns its mask for later clipping.
PGmask FGball(PGimage& img, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed);
// Snow body from an arbitrary cairo path (ears, tails, wings), shaded as a flattened bulge around
// (cx, cy) with half sizes rx, ry.
template <class Path>
PGmask FGsnowShape(PGimage& img, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed, Path&& path);
void FGshadeSnow(PGimage& img, const PGmask& m, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed);
// Soft shadow that an upper part casts onto the part under it (clipped to `onto`).
void FGcontactShadow(PGimage& img, const PGmask& onto, const FGlight& L, float cx, float cy, float rx, float ry,
                     float strength);
// The snow pile a figure stands on; its flanks fade out so it meets any background softly.
void FGmound(PGimage& img, const FGlight& L, float cx, float topY, float halfWidth, uint32_t seed);
// Blue shadow of the figure on the mound.
void FGgroundShadow(PGimage& img, const FGlight& L, float cx, float y, float rx, float ry);

// ---- faces (fig_face.cpp)
enum FGeye { FG_EYE_OPEN, FG_EYE_CLOSED, FG_EYE_HAPPY, FG_EYE_WIDE, FG_EYE_SLEEPY };
void FGcoalEye(PGimage& img, float x, float y, float r, FGeye style, float lookX = 0, float lookY = 0);
// A round eye with an iris (owls, birds): iris colour, pupil, glint.
void FGirisEye(PGimage& img, float x, float y, float r, PGrgb iris, FGeye style, float lookX = 0, float lookY = 0);
void FGberryEye(PGimage& img, float x, float y, float r, FGeye style);
void FGcarrot(PGimage& img, float x, float y, float length, float thick, float angle);
// A smile of coal pebbles (dots) or a drawn line; curve > 0 smiles, < 0 frowns; open draws a mouth.
void FGpebbleMouth(PGimage& img, float cx, float cy, float width, float curve, int pebbles, float r);
void FGlineMouth(PGimage& img, float cx, float cy, float width, float curve, float thick, PGrgb colour);
void FGopenMouth(PGimage& img, float cx, float cy, float w, float h, PGrgb inside);
void FGblush(PGimage& img, float x, float y, float r, PGrgb colour, float strength);
void FGbeak(PGimage& img, float x, float y, float size, PGrgb colour, bool open);
void FGcoal(PGimage& img, float x, float y, float r, uint32_t seed);   // a button

// ---- clothes (fig_wear.cpp)
struct FGknit {
    PGrgb base, stripe, shade;
    float stripeEvery;   // pixels between stripe centres, 0 for plain
};
// A scarf wrapped round a neck of half width `half` at row `y`, knotted on one side with two tails.
// tailSide: -1 left, +1 right; wind bends the tails sideways (pixels at their tip).
void FGscarf(PGimage& img, const FGknit& k, float cx, float y, float half, float thick, float tailSide, float tailLen,
             float wind, uint32_t seed);
void FGtopHat(PGimage& img, float cx, float y, float w, float h, float tilt, PGrgb felt, PGrgb band);
void FGbobbleHat(PGimage& img, const FGknit& k, float cx, float y, float w, float h, float tilt, PGrgb bobble, uint32_t seed);
void FGbucket(PGimage& img, float cx, float y, float w, float h, float tilt, PGrgb metal, uint32_t seed);
void FGearmuffs(PGimage& img, float cx, float y, float half, float r, PGrgb fur, PGrgb band);
// A wreath of small flowers and leaves lying on a head.
void FGwreath(PGimage& img, float cx, float y, float half, PGrgb petal, PGrgb leaf, uint32_t seed);

// ---- props (fig_props.cpp)
// A twig arm from (x, y) in direction angle (radians, 0 right, -pi/2 up) with forked fingers.
void FGtwigArm(PGimage& img, float x, float y, float angle, float length, float width, PGrgb bark, uint32_t seed,
               bool snowOnTop = true);
void FGmitten(PGimage& img, float x, float y, float r, float angle, const FGknit& k);
// A leaf (rabbit ears): from base (x, y) pointing at angle, length and width.
void FGleaf(PGimage& img, float x, float y, float angle, float length, float width, PGrgb colour, PGrgb vein);
void FGlantern(PGimage& img, float x, float y, float size, bool lit, PGrgb frame);
void FGsnowdrop(PGimage& img, float x, float y, float size, float angle, float open, uint32_t seed);
void FGbroom(PGimage& img, float x0, float y0, float x1, float y1, PGrgb handle, PGrgb straw);

// Implementation of the shaped-snow template.
template <class Path>
PGmask FGsnowShape(PGimage& img, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed, Path&& path) {
    PGmask m = PGshape(img.w, img.h, path);
    FGshadeSnow(img, m, L, cx, cy, rx, ry, seed);
    return m;
}
