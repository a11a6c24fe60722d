// pg_trees.cpp - firs with snow on their boughs, bare branching trees and birches.
#include <cmath>
#include <vector>
#include "pg_scene.h"

namespace {
// Draws firs, bare trees and birches as cairo masks that are then coloured pixel by pixel. A fir
// is a list of bough tiers grown from a seed; body and snow each rebuild that list from the same
// arguments, which is what makes the snow lie on the boughs, and PGforest paints the pairs from
// back to front. PGbareTree records the pieces its recursion strokes and reuses them to lay snow,
// and PGbirch borrows it for a crown of twigs. Shapes depend on the order of random draws, so an
// added or removed draw changes what follows it.
struct Tier {
    float y, half;   // bough tip row and half width
};

// Returns the tiers from the top down, with t rising from 1/n to 1. The last one sits where the
// bare trunk begins, 7% of the height above the ground, give or take the jitter.
std::vector<Tier> firTiers(float baseY, float h, float w, uint32_t seed) {
    PGrng rng(seed);
    int n = 6 + rng.below(4);
    std::vector<Tier> tiers;
    float trunk = h * 0.07f;
    for (int i = 0; i < n; ++i) {
        float t = float(i + 1) / float(n);
        // The power below 1 moves the middle tiers slightly down. With baseY = 400, h = 100 and t
        // = 0.5 the row is 400 - 7 - 93 * 0.47, about 349, before jitter.
        float y = baseY - trunk - (h - trunk) * (1.0f - std::pow(t, 0.92f)) + rng.signedUnit() * h * 0.012f;
        float half = w * 0.5f * (0.18f + 0.82f * t) * rng.range(0.85f, 1.1f);
        tiers.push_back({y, half});
    }
    return tiers;
}

// One side of the fir, from the apex down, tier by tier: out to the drooping tip, then back in.
void firSide(cairo_t* cr, float x, float apex, const std::vector<Tier>& tiers, float dir, float inner) {
    // px and py hold the notch the last bough ended in, px as a distance from the trunk line
    // without the side's sign. They start at the apex, where the caller must already have put the
    // current point.
    float py = apex, px = 0;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const Tier& t = tiers[i];
        float tipX = x + dir * t.half;
        // The upper edge of the bough bows outward, the tip droops a little.
        cairo_curve_to(cr, x + dir * (px + (t.half - px) * 0.35f), py + (t.y - py) * 0.55f,
                       x + dir * t.half * 0.85f, t.y - (t.y - py) * 0.12f, tipX, t.y);
        // The last tier gets no notch: the path stops at its tip, and the caller carries it on to
        // the trunk.
        if (i + 1 < tiers.size()) {
            float back = t.half * inner;
            // The notch lies 18% of the tier's height above the tip, so the tip hangs below it. A
            // tier 20 pixels tall puts it 3.6 pixels up.
            float by = t.y - (t.y - py) * 0.18f;
            cairo_line_to(cr, x + dir * back, by);
            px = back;
            py = by;
        }
    }
}
}  // namespace

void PGfirShape(cairo_t* cr, float x, float baseY, float h, float w, uint32_t seed) {
    std::vector<Tier> tiers = firTiers(baseY, h, w, seed);
    float apex = baseY - h;
    // Both halves in one fill: the union has no seam along the trunk line.
    for (int side = -1; side <= 1; side += 2) {
        float dir = float(side);
        cairo_move_to(cr, x, apex);
        firSide(cr, x, apex, tiers, dir, 0.5f);
        // From the lowest tip the outline runs in to the trunk, which is 8% of w wide at the top
        // and 7% at the ground.
        cairo_line_to(cr, x + dir * w * 0.04f, tiers.back().y);
        cairo_line_to(cr, x + dir * w * 0.035f, baseY);
        cairo_line_to(cr, x, baseY);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void PGfirSnowShape(cairo_t* cr, float x, float baseY, float h, float w, float amount, uint32_t seed) {
    // Must get the same baseY, h, w and seed as PGfirShape, or the snow will not line up with the
    // boughs.
    std::vector<Tier> tiers = firTiers(baseY, h, w, seed);
    PGrng rng(seed + 7);
    float py = baseY - h, pHalf = 0;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const Tier& t = tiers[i];
        // Drawn once per tier, outside the side loop, so left and right cushions are equally
        // thick. A 20 pixel tier at amount 1 gives 8.4 pixels before the random factor.
        float thick = (t.y - py) * 0.42f * amount * rng.range(0.7f, 1.2f);
        for (int side = -1; side <= 1; side += 2) {
            float dir = float(side);
            // The cushion starts inside the notch and ends at 96% of the half width, which leaves
            // a bit of dark needle at the tip.
            float ix = x + dir * pHalf * 0.6f, iy = py;
            float tx = x + dir * t.half * 0.96f, ty = t.y - 0.5f;
            cairo_move_to(cr, ix, iy - 1);
            cairo_curve_to(cr, ix + (tx - ix) * 0.4f, iy + (ty - iy) * 0.2f - thick * 0.3f, ix + (tx - ix) * 0.8f,
                           ty - thick * 0.3f, tx, ty);
            // The underside of the snow cushion, sagging between tip and trunk.
            cairo_curve_to(cr, ix + (tx - ix) * 0.7f, ty + thick * 0.15f, ix + (tx - ix) * 0.3f, iy + thick * 1.1f,
                           x, iy + thick);
            cairo_close_path(cr);
        }
        pHalf = t.half * 0.5f;
        // Repeats the 0.5 and 0.18 notch rule of firSide; change both together.
        py = t.y - (t.y - py) * 0.18f;
    }
    cairo_fill(cr);
}

void PGforest(PGimage& img, const PGforestParams& p) {
    PGrng rng(p.seed);
    struct Tree {
        float x, y, h, w;
        uint32_t seed;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < p.count; ++i) {
        // The power favours short trees: with heights from 40 to 100, a middle draw of 0.5 gives
        // about 61 and not 70.
        float h = p.minH + (p.maxH - p.minH) * std::pow(rng.uniform(), 1.5f);
        // Braced initialisers are evaluated left to right, so the order of these draws is fixed by
        // the language.
        Tree t{rng.range(p.x0, p.x1), p.baseY + rng.signedUnit() * p.baseJitter, h, h * p.widthRatio * rng.range(0.85f, 1.15f),
               rng.next()};
        trees.push_back(t);
    }
    // Farther (higher) trunks first.
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
    for (const Tree& t : trees) {
        PGmask body = PGshape(img.w, img.h, [&](cairo_t* cr) { PGfirShape(cr, t.x, t.y, t.h, t.w, t.seed); });
        PGmask snow = PGshape(img.w, img.h, [&](cairo_t* cr) { PGfirSnowShape(cr, t.x, t.y, t.h, t.w, p.snowAmount, t.seed); });
        // Clips the snow to the fir's outline, so no cushion sticks out past the needles.
        snow = PGmaskMul(snow, body);
        uint32_t s = t.seed;
        float tx = t.x, tw = t.w, top = t.y - t.h;
        PGpaint(img, body, [&](float x, float y) {
            float side = (x - tx) / (tw * 0.5f) * p.light;   // -1 lit edge .. +1 far edge
            float clump = PGfbm2(x / 3.5f, y / 2.5f, 2, s) * 0.5f + 0.5f;
            // On the trunk line with average noise this gives 1.02 at the apex and 0.92 at the
            // ground; the lit edge adds 0.12 and the far edge loses it.
            float k = 0.78f - side * 0.12f + clump * 0.28f + (1.0f - PGclamp01((y - top) / t.h)) * 0.1f;
            PGrgb c = PGscale(p.needles, k);
            return PGwith(PGmix(c, p.fog, p.fogAmount));
        });
        PGpaint(img, snow, [&](float x, float y) {
            float side = (x - tx) / (tw * 0.5f) * p.light;
            float grain = PGfbm2(x / 2.0f, y / 2.0f, 1, s + 1) * 0.06f;
            PGrgb c = PGscale(p.snow, 0.92f - side * 0.08f + grain);
            // Snow takes only 85% of the fog, so it still stands out from the needles on distant
            // trees.
            return PGwith(PGmix(c, p.fog, p.fogAmount * 0.85f));
        });
    }
}

namespace {
// Strokes one bough in four bending pieces, with shoots on the way and a fork at the end. Angles
// are in radians with y pointing down, so about -1.57 is straight up. Each piece appends five
// floats to segs: start, end and width.
void branch(cairo_t* cr, PGrng& rng, float x, float y, float ang, float len, float width, int depth,
            std::vector<float>& segs) {
    // Ends the recursion: depth falls by one per level, and boughs under 2 pixels are dropped
    // before that.
    if (depth == 0 || len < 2.0f) return;
    int steps = 4;
    float cx = x, cy = y;
    for (int i = 0; i < steps; ++i) {
        ang += rng.signedUnit() * 0.18f;
        float nx = cx + std::cos(ang) * len / float(steps), ny = cy + std::sin(ang) * len / float(steps);
        // Tapers along the bough: a width of 10 gives pieces of 10, 8.6, 7.3 and 5.9.
        float wd = width * (1.0f - 0.55f * float(i) / float(steps));
        cairo_set_line_width(cr, std::max(0.6f, wd));
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, nx, ny);
        cairo_stroke(cr);
        segs.insert(segs.end(), {cx, cy, nx, ny, wd});
        // Side shoots on the way.
        if (depth > 1 && rng.uniform() < 0.55f) {
            float side = rng.uniform() < 0.5f ? -1.0f : 1.0f;
            // Draws are taken one per statement: argument order must not decide the picture.
            float turn = rng.range(0.4f, 0.9f);
            float part = rng.range(0.35f, 0.6f);
            branch(cr, rng, nx, ny, ang + side * turn, len * part, wd * 0.6f, depth - 1, segs);
        }
        cx = nx;
        cy = ny;
    }
    // The forks turn to opposite sides. This whole subtree consumes its draws before the second
    // fork takes its own, so the left shape affects the right one.
    branch(cr, rng, cx, cy, ang - rng.range(0.2f, 0.5f), len * 0.7f, width * 0.45f, depth - 1, segs);
    branch(cr, rng, cx, cy, ang + rng.range(0.2f, 0.5f), len * 0.65f, width * 0.45f, depth - 1, segs);
}
}  // namespace

void PGbareTree(PGimage& img, const PGbareTreeParams& p) {
    std::vector<float> segs;
    // Drawing the wood also fills segs, so this mask has to be built before the snow mask below.
    PGmask wood = PGshape(img.w, img.h, [&](cairo_t* cr) {
        PGrng rng(p.seed);
        // The pieces are stroked one by one, and round caps fill the gaps where they meet at an
        // angle.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Trunk first, then the crown from its top.
        branch(cr, rng, p.x, p.baseY, -1.5708f + rng.signedUnit() * 0.05f, p.height * 0.45f, p.trunkWidth, 6, segs);
    });
    PGpaint(img, wood, [&](float x, float y) {
        float n = PGfbm2(x / 2.0f, y / 6.0f, 2, p.seed) * 0.1f;
        return PGwith(PGscale(p.bark, 1.0f + n));
    });
    if (p.snowAmount <= 0.0f) return;
    // Snow rests on the upper side of the branches that are not too steep.
    PGmask snow = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (size_t i = 0; i + 4 < segs.size(); i += 5) {
            float x0 = segs[i], y0 = segs[i + 1], x1 = segs[i + 2], y1 = segs[i + 3], wd = segs[i + 4];
            float dx = x1 - x0, dy = y1 - y0;
            float len = std::sqrt(dx * dx + dy * dy) + 1e-4f;
            // 1 for a level piece, 0 for an upright one. A run of 4 across and 3 down gives 0.4
            // and keeps its snow; 3 across and 4 down gives 0.2 and is skipped.
            float flat = 1.0f - std::fabs(dy) / len;
            if (flat < 0.35f) continue;
            float t = wd * 0.55f * p.snowAmount * flat;
            cairo_set_line_width(cr, std::max(0.5f, t));
            // Raised by almost half the branch width, so the snow line follows the upper edge of
            // the wood.
            cairo_move_to(cr, x0, y0 - wd * 0.45f);
            cairo_line_to(cr, x1, y1 - wd * 0.45f);
            cairo_stroke(cr);
        }
    });
    PGpaint(img, snow, [&](float, float) { return PGwith(p.snow); });
}

void PGbirch(PGimage& img, float x, float baseY, float height, float width, PGrgb bark, PGrgb dark, PGrgb fog,
             float fogAmount, uint32_t seed) {
    PGrng rng(seed);
    float lean = rng.signedUnit() * width * 1.5f;
    PGmask trunk = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, x - width * 0.5f, baseY);
        cairo_curve_to(cr, x - width * 0.45f, baseY - height * 0.4f, x + lean - width * 0.3f, baseY - height * 0.8f,
                       x + lean - width * 0.12f, baseY - height);
        cairo_line_to(cr, x + lean + width * 0.12f, baseY - height);
        cairo_curve_to(cr, x + lean + width * 0.3f, baseY - height * 0.8f, x + width * 0.45f, baseY - height * 0.4f,
                       x + width * 0.5f, baseY);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 9; ++i) {
            float t = rng.range(0.35f, 0.95f);
            // The square of t follows the lean, small near the foot and full at the top, so boughs
            // start close to the trunk's middle. The painting step below uses the same curve.
            float bx = x + lean * t * t, by = baseY - height * t;
            float side = (i & 1) ? 1.0f : -1.0f;
            // Boughs shorten toward the top; since t stays below 1.1, length and line width remain
            // positive.
            float len = height * rng.range(0.08f, 0.2f) * (1.1f - t);
            cairo_set_line_width(cr, width * 0.18f * (1.1f - t));
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + side * len * 0.5f, by - len * 0.5f, bx + side * len, by - len * 0.6f,
                           bx + side * len * 1.2f, by - len * 0.4f);
            cairo_stroke(cr);
        }
    });
    uint32_t s = seed;
    PGpaint(img, trunk, [&](float px, float py) {
        float t = PGclamp01((baseY - py) / height);
        float cx = x + lean * t * t;
        float side = PGclamp01((px - cx) / width + 0.5f);
        // Dark lenticels: short horizontal dashes.
        float mark = PGfbm2(px / 6.0f, py / 1.8f, 2, s) * 0.5f + 0.5f;
        // Only noise peaks above 0.68 turn dark. The noise is stretched more along x than y, which
        // makes the marks lie flat.
        float dashes = PGsmooth(0.68f, 0.74f, mark);
        PGrgb c = PGmix(PGscale(bark, 1.05f - side * 0.25f), dark, dashes);
        return PGwith(PGmix(c, fog, fogAmount));
    });
    // A crown of fine dark twigs, which reads as a purple haze from afar.
    if (height < 420.0f) {
        // PGbareTree knows no fog, so it is mixed into the bark colour beforehand, and a snow
        // amount of 0 makes it stop after the wood. For a height of 200 the crown starts 110
        // pixels up and is given a height of 150.
        PGbareTreeParams crown{x + lean * 0.55f, baseY - height * 0.55f, height * 0.75f, 1.0f, width * 0.35f,
                               PGmix(PGmix(dark, PGhex(0x6A4A58), 0.5f), fog, fogAmount), PGhex(0xFFFFFF), 0.0f, seed + 77};
        PGbareTree(img, crown);
    }
}
