// fig_wear.cpp - knitted scarves and hats, the top hat, the bucket, earmuffs and a flower wreath.
#include <cmath>
#include <utility>
#include "fig_parts.h"

namespace {
// Paints what the figures wear, layer over layer, each layer being a cairo mask filled by a colour
// function. Knitted pieces share one colour function that wants a distance along the knit and a
// position across it, and each garment works out those two from its own geometry. Hats are
// outlined in a tilted frame with the origin at the middle of their lower edge and up as negative
// y, and their shaders rotate pixels back into that frame. Back parts have to be painted before
// front parts, since nothing else hides them.
constexpr float kPi = 3.14159265f;

// Knitted colour at a point: u along the knit's length (stripes), v across it (0..1, rolled edges).
PGrgb knitColour(const FGknit& k, float u, float v, float x, float y) {
    PGrgb c = k.base;
    // A stripeEvery of 0 means plain knit, and the test also keeps it out of the division below.
    if (k.stripeEvery > 0.0f) {
        // Adding 1000 keeps the remainder positive for moderately negative u. With stripeEvery 20,
        // u = 10 gives s = 0, the middle of a stripe, and u = 0 gives s = 1, plain base colour.
        // The stripe takes about half of each period.
        float s = std::fabs(std::fmod(u / k.stripeEvery + 1000.0f, 1.0f) - 0.5f) * 2.0f;   // 0 centre .. 1 edge
        c = PGmix(k.stripe, k.base, PGsmooth(0.42f, 0.58f, s));
    }
    // roll is 1 in the middle and 0.72 at both edges, so the edges take 28% of the shade colour.
    // Values of v outside 0..1 count as edges.
    float roll = 0.72f + 0.28f * std::sin(kPi * PGclamp01(v));
    // Rows of stitches: a fine, regular ripple across the knit.
    float stitch = 0.95f + 0.05f * std::sin(u * 1.9f) * std::sin(v * 19.0f);
    float fuzz = PGfbm2(x / 1.7f, y / 1.7f, 1, 91) * 0.04f;
    return PGmix(k.shade, PGscale(c, stitch + fuzz), roll);
}

// A knitted strip along a cubic centre line, width w0 at the start and w1 at the end, with a fringe.
void knitStrip(PGimage& img, const FGknit& k, float p0x, float p0y, float p1x, float p1y, float p2x, float p2y,
               float p3x, float p3y, float w0, float w1, bool fringe, uint32_t seed) {
    // Point on the cubic Bezier curve with control points p0 to p3, for t from 0 to 1.
    auto at = [&](float t) {
        float a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t, c = 3 * (1 - t) * t * t, d = t * t * t;
        return std::pair<float, float>{a * p0x + b * p1x + c * p2x + d * p3x, a * p0y + b * p1y + c * p2y + d * p3y};
    };
    const int n = 28;
    float lx[n + 1], ly[n + 1], rx[n + 1], ry[n + 1], cx[n + 1], cy[n + 1];
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        auto [x, y] = at(t);
        // The direction comes from two points just before and after t. At the ends the clamp turns
        // this into a one-sided difference, so t never leaves 0..1.
        auto [xa, ya] = at(std::max(0.0f, t - 0.01f));
        auto [xb, yb] = at(std::min(1.0f, t + 0.01f));
        float dx = xb - xa, dy = yb - ya, l = std::sqrt(dx * dx + dy * dy) + 1e-5f;
        float half = (w0 + (w1 - w0) * t) * 0.5f;
        cx[i] = x;
        cy[i] = y;
        // Steps half a width to each side at right angles to the curve. On a strip running down
        // the picture, lx is the left edge and rx the right.
        lx[i] = x - dy / l * half;
        ly[i] = y + dx / l * half;
        rx[i] = x + dy / l * half;
        ry[i] = y - dx / l * half;
    }
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, lx[0], ly[0]);
        for (int i = 1; i <= n; ++i) cairo_line_to(cr, lx[i], ly[i]);
        for (int i = n; i >= 0; --i) cairo_line_to(cr, rx[i], ry[i]);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (fringe) {
            // The generator is created inside the path function, so the fringe depends on the seed
            // alone.
            PGrng rng(seed);
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The threads continue in the direction of the last centre-line piece, so they follow
            // a tail bent by wind.
            float ex = cx[n] - cx[n - 1], ey = cy[n] - cy[n - 1], el = std::sqrt(ex * ex + ey * ey) + 1e-5f;
            for (int j = 0; j < 6; ++j) {
                // Centres six threads in six equal slots, the first 1/12 of the way across and the
                // last 11/12.
                float t = (float(j) + 0.5f) / 6.0f;
                float sx = lx[n] + (rx[n] - lx[n]) * t, sy = ly[n] + (ry[n] - ly[n]) * t;
                float len = w1 * rng.range(0.35f, 0.55f);
                cairo_move_to(cr, sx, sy);
                cairo_line_to(cr, sx + ex / el * len + rng.signedUnit(), sy + ey / el * len);
            }
            cairo_stroke(cr);
        }
    });
    float total = 0;
    for (int i = 1; i <= n; ++i) total += std::hypot(cx[i] - cx[i - 1], cy[i] - cy[i - 1]);
    PGpaint(img, m, [&](float x, float y) {
        // Nearest centre-line sample gives u (distance along) and v (side to side).
        int best = 0;
        float bd = 1e9f;
        // Testing every second sample halves the work per pixel. n has to stay even, or the last
        // sample would be skipped and the test for best == n below would never hold.
        for (int i = 0; i <= n; i += 2) {
            float d = (x - cx[i]) * (x - cx[i]) + (y - cy[i]) * (y - cy[i]);
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
        // u moves in steps of 1/14 of the strip's length and treats the samples as evenly spaced
        // along it.
        float u = total * float(best) / float(n);
        float ex = rx[best] - lx[best], ey = ry[best] - ly[best], el2 = ex * ex + ey * ey + 1e-5f;
        // Projects the pixel onto the line from left to right edge, giving 0 at the left and 1 at
        // the right.
        float v = ((x - lx[best]) * ex + (y - ly[best]) * ey) / el2;
        // Threads lie beyond the last cross line, where v would darken the outer ones like rolled
        // edges. The fixed middle value also covers the last bit of the strip itself.
        if (best == n && bd > 0) v = 0.5f;   // the fringe
        return PGwith(knitColour(k, u, v, x, y));
    });
}

// Rotates a point about the origin in the same sense as cairo_rotate. Passing -tilt takes image
// offsets into a hat's own frame, and +tilt brings a hat point back to the image.
inline std::pair<float, float> rot(float x, float y, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}
}  // namespace

void FGscarf(PGimage& img, const FGknit& k, float cx, float y, float half, float thick, float tailSide, float tailLen,
             float wind, uint32_t seed) {
    // Tails first: the one behind, then the wrap, the knot and the front tail.
    float kx = cx + tailSide * half * 0.5f, ky = y + thick * 0.55f;
    // The rear tail reaches only 0.92 of tailLen and swings farther toward tailSide than the front
    // one, so it shows beside it.
    knitStrip(img, k, kx, ky, kx + tailSide * thick * 0.8f, ky + tailLen * 0.3f, kx + tailSide * thick * 1.1f + wind * 0.6f,
              ky + tailLen * 0.7f, kx + tailSide * thick * 1.3f + wind, ky + tailLen * 0.92f, thick * 0.85f, thick * 0.95f,
              true, seed);
    // Upper edge of the wrap as a parabola that sags in the middle. With thick 20 it is at y - 4
    // at the sides and y + 5 in the centre.
    auto top = [&](float x) {
        float t = (x - cx) / half;
        return y - thick * 0.2f + thick * 0.45f * (1.0f - t * t);
    };
    // Lower edge, measured from the upper one so the two cannot cross within the neck's width.
    // With thick 20 it is at y + 12 at the sides and y + 28 in the centre.
    auto bottom = [&](float x) {
        float t = (x - cx) / half;
        return top(x) + thick * (0.8f + 0.35f * (1.0f - t * t));
    };
    PGmask wrap = PGshape(img.w, img.h, [&](cairo_t* cr) {
        const int n = 30;
        for (int i = 0; i <= n; ++i) {
            float x = cx - half + 2 * half * float(i) / float(n);
            if (i == 0) cairo_move_to(cr, x, top(x));
            else cairo_line_to(cr, x, top(x));
        }
        // Rounds the end of the wrap beyond the neck, bulging by about a quarter of thick, so the
        // scarf seems to go round the back.
        cairo_curve_to(cr, cx + half + thick * 0.35f, top(cx + half), cx + half + thick * 0.35f, bottom(cx + half),
                       cx + half, bottom(cx + half));
        for (int i = n; i >= 0; --i) {
            float x = cx - half + 2 * half * float(i) / float(n);
            cairo_line_to(cr, x, bottom(x));
        }
        cairo_curve_to(cr, cx - half - thick * 0.35f, bottom(cx - half), cx - half - thick * 0.35f, top(cx - half),
                       cx - half, top(cx - half));
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, wrap, [&](float x, float py) {
        // The floor of 1 pixel keeps the division sound where the wrap is very thin, including the
        // rounded ends, where the parabolas draw together.
        float v = (py - top(x)) / std::max(bottom(x) - top(x), 1.0f);
        float t = (x - cx) / half;
        PGrgb c = knitColour(k, x - cx + 500.0f, v, x, py);
        // The wrap turns away at the sides.
        float side = 0.78f + 0.22f * std::sqrt(PGclamp01(1.0f - t * t));
        // Two soft folds where the scarf crosses itself.
        float fold = 1.0f - 0.1f * std::exp(-std::pow((t - 0.25f * tailSide) * 6.0f - v * 1.5f, 2.0f));
        return PGwith(PGscale(c, side * fold));
    });
    // The knot.
    PGmask knot = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, kx, ky);
        cairo_scale(cr, thick * 0.62f, thick * 0.58f);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGpaint(img, knot, [&](float x, float py) {
        float dx = (x - kx) / (thick * 0.62f), dy = (py - ky) / (thick * 0.58f);
        // u is held at 0, which falls between stripes, so the knot stays in the base colour even
        // on a striped scarf.
        PGrgb c = knitColour(k, 0.0f, 0.5f + dy * 0.25f, x, py);
        return PGwith(PGscale(c, 0.95f - 0.18f * (dx * dx + dy * dy) - 0.08f * dy));
    });
    // The front tail starts below the knot's centre and covers its lower part. The changed seed
    // gives it a different fringe from the rear tail.
    knitStrip(img, k, kx - tailSide * thick * 0.1f, ky + thick * 0.25f, kx - tailSide * thick * 0.2f, ky + tailLen * 0.35f,
              kx + wind * 0.5f, ky + tailLen * 0.7f, kx + tailSide * thick * 0.15f + wind * 0.9f, ky + tailLen, thick * 0.9f,
              thick * 1.0f, true, seed + 1);
}

void FGtopHat(PGimage& img, float cx, float y, float w, float h, float tilt, PGrgb felt, PGrgb band) {
    float crownW = w * 0.66f;
    auto local = [&](float px, float py) { return rot(px - cx, py - y, -tilt); };
    // The brim goes first, so the foot of the crown covers its middle and the rest shows around
    // it.
    PGmask brim = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, w * 0.5f, h * 0.1f);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_fill(cr);
    });
    PGpaint(img, brim, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        float t = PGclamp01(lx / w + 0.5f);
        // Brightness falls from 1.25 at the left end to 0.75 at the right, and the step at ly = 0
        // makes the far half lighter than the near half.
        return PGwith(PGscale(felt, 1.25f - 0.5f * t + (ly < 0 ? 0.1f : -0.05f)));
    });
    PGmask crown = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        cairo_move_to(cr, -crownW * 0.5f, 0);
        cairo_line_to(cr, -crownW * 0.47f, -h);
        cairo_curve_to(cr, -crownW * 0.2f, -h * 1.04f, crownW * 0.2f, -h * 1.04f, crownW * 0.47f, -h);
        cairo_line_to(cr, crownW * 0.5f, 0);
        cairo_curve_to(cr, crownW * 0.2f, h * 0.06f, -crownW * 0.2f, h * 0.06f, -crownW * 0.5f, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, crown, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        float t = lx / crownW + 0.5f;
        // Felt cylinder: a soft sheen left of centre, darker toward the right.
        float sheen = std::exp(-std::pow((t - 0.3f) * 5.0f, 2.0f)) * 0.45f;
        PGrgb c = PGscale(felt, 0.85f + sheen - 0.3f * t);
        // Two soft steps multiplied give a band with blurred edges. For h = 100 it is full between
        // 30 and 8 above the brim and gone at 32 and 6.
        float bandK = PGsmooth(-h * 0.32f, -h * 0.3f, ly) * (1.0f - PGsmooth(-h * 0.08f, -h * 0.06f, ly));
        // The band reuses the crown's sheen and darkening, so it appears to wrap round the same
        // cylinder.
        PGrgb b = PGscale(band, 0.9f + sheen * 0.6f - 0.3f * t);
        return PGwith(PGmix(c, b, bandK));
    });
}

void FGbobbleHat(PGimage& img, const FGknit& k, float cx, float y, float w, float h, float tilt, PGrgb bobble, uint32_t seed) {
    auto local = [&](float px, float py) { return rot(px - cx, py - y, -tilt); };
    PGmask dome = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        cairo_move_to(cr, -w * 0.5f, 0);
        cairo_curve_to(cr, -w * 0.52f, -h * 0.75f, -w * 0.2f, -h, 0, -h);
        cairo_curve_to(cr, w * 0.2f, -h, w * 0.52f, -h * 0.75f, w * 0.5f, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, dome, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        float t = lx / (w * 0.5f);
        // Height above the edge serves as the length of the knit, so stripes become rings round
        // the hat. v stays within 0.05 to 0.95 along the lower edge, which darkens both flanks.
        PGrgb c = knitColour(k, -ly, 0.5f + 0.5f * t * 0.9f, px, py);
        return PGwith(PGscale(c, 1.0f - 0.2f * PGclamp01(t) + 0.08f * PGclamp01(-t)));
    });
    // The folded cuff with vertical ribs.
    float cuffH = h * 0.3f;
    PGmask cuff = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        // The cuff is a little wider than the dome and reaches above and below its lower edge,
        // hiding the straight cut of the dome.
        cairo_move_to(cr, -w * 0.54f, cuffH * 0.3f);
        cairo_curve_to(cr, -w * 0.2f, cuffH * 0.55f, w * 0.2f, cuffH * 0.55f, w * 0.54f, cuffH * 0.3f);
        cairo_line_to(cr, w * 0.52f, -cuffH * 0.7f);
        cairo_curve_to(cr, w * 0.2f, -cuffH * 0.45f, -w * 0.2f, -cuffH * 0.45f, -w * 0.52f, -cuffH * 0.7f);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, cuff, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        // The ribs repeat about every 5.7 pixels, so a larger hat gets more ribs, not wider ones.
        float rib = 0.86f + 0.14f * std::fabs(std::sin(lx * 0.55f));
        float t = lx / (w * 0.5f);
        // The sine runs from the cuff's upper side at -0.7 cuffH to its lower side at 0.3 cuffH,
        // with full base colour halfway, so the fold looks rounded.
        PGrgb c = PGmix(k.shade, k.base, 0.55f + 0.45f * std::sin(kPi * PGclamp01((ly + cuffH * 0.7f) / cuffH)));
        return PGwith(PGscale(c, rib * (1.0f - 0.2f * PGclamp01(t))));
    });
    // The bobble: a fluffy ball with a ragged outline.
    float br = w * 0.2f;
    // The bobble's centre is 0.6 of its radius above the dome's top, so it sinks in by 0.4. It is
    // rotated by +tilt because the point goes from hat to image.
    auto [bx0, by0] = rot(0, -h - br * 0.6f, tilt);
    float bx = cx + bx0, by = y + by0;
    PGrng rng(seed);
    PGmask ball = PGshape(img.w, img.h, [&](cairo_t* cr) {
        int n = 28;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 6.28319f;
            float r = br * (1.0f + rng.signedUnit() * 0.09f);
            if (i == 0) cairo_move_to(cr, bx + std::cos(a) * r, by + std::sin(a) * r);
            else cairo_line_to(cr, bx + std::cos(a) * r, by + std::sin(a) * r);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, ball, [&](float px, float py) {
        float dx = (px - bx) / br, dy = (py - by) / br;
        float l = PGclamp01(0.6f - dx * 0.35f - dy * 0.45f);
        float fluff = PGfbm2(px / 1.4f, py / 1.4f, 2, seed) * 0.12f;
        return PGwith(PGscale(PGmix(PGscale(bobble, 0.7f), bobble, l), 1.0f + fluff));
    });
}

void FGbucket(PGimage& img, float cx, float y, float w, float h, float tilt, PGrgb metal, uint32_t seed) {
    auto local = [&](float px, float py) { return rot(px - cx, py - y, -tilt); };
    PGmask body = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        cairo_move_to(cr, -w * 0.5f, 0);
        cairo_line_to(cr, -w * 0.36f, -h);
        cairo_curve_to(cr, -w * 0.15f, -h * 1.05f, w * 0.15f, -h * 1.05f, w * 0.36f, -h);
        cairo_line_to(cr, w * 0.5f, 0);
        cairo_curve_to(cr, w * 0.2f, h * 0.1f, -w * 0.2f, h * 0.1f, -w * 0.5f, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, body, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        // Follows the slanting sides of the outline, so t runs from edge to edge at every height.
        // With w = 100 the half width is 50 at the rim, 43 halfway and 36 at the far end.
        float half = w * 0.5f - (w * 0.14f) * PGclamp01(-ly / h);
        float t = PGclamp01(lx / (2 * half) + 0.5f);
        // Brushed metal: bright and dark vertical bands around the cylinder.
        float bands = 0.7f + 0.3f * std::cos((t - 0.28f) * 7.0f) + 0.2f * std::exp(-std::pow((t - 0.22f) * 9, 2.0f));
        // The sine crosses zero at each third of the height, and narrow bands around those
        // crossings are darkened by 15% as hoops.
        float ring = std::fabs(std::sin(ly / h * kPi * 3.0f)) < 0.08f ? 0.85f : 1.0f;
        // The noise is stretched eight times as far down as across, which gives fine upright
        // scratches. It is sampled in image space and so does not tilt with the bucket.
        float n = PGfbm2(px / 1.0f, py / 8.0f, 1, seed) * 0.04f;
        return PGwith(PGscale(metal, (bands + n) * ring));
    });
    // The lip is wider than the rim and painted last, so it covers the curved lower edge of the
    // body.
    PGmask lip = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, cx, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, w * 0.53f, h * 0.09f);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_fill(cr);
    });
    PGpaint(img, lip, [&](float px, float py) {
        auto [lx, ly] = local(px, py);
        float t = PGclamp01(lx / w + 0.5f);
        return PGwith(PGscale(metal, 1.15f - 0.5f * t + (ly < 0 ? 0.1f : -0.1f)));
    });
}

void FGearmuffs(PGimage& img, float cx, float y, float half, float r, PGrgb fur, PGrgb band) {
    PGmask arc = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, r * 0.32f);
        cairo_move_to(cr, cx - half, y);
        // With both control points 1.25 half widths up, the band peaks at about 0.94: for half =
        // 40 it rises 37.5 above y.
        cairo_curve_to(cr, cx - half, y - half * 1.25f, cx + half, y - half * 1.25f, cx + half, y);
        cairo_stroke(cr);
    });
    PGpaint(img, arc, [&](float px, float) {
        return PGwith(PGscale(band, 1.05f - 0.25f * PGclamp01((px - cx) / half * 0.5f + 0.5f)));
    });
    // The pads come after the band so that they cover its two cut ends.
    for (int side = -1; side <= 1; side += 2) {
        float mx = cx + float(side) * half, my = y;
        PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
            // Gives seed 4 on the left and 6 on the right, so the two pads have different ragged
            // outlines that stay the same from one drawing to the next.
            PGrng rng(uint32_t(side + 5));
            int n = 30;
            for (int i = 0; i < n; ++i) {
                float a = float(i) / float(n) * 6.28319f;
                float rr = r * (1.0f + rng.signedUnit() * 0.07f);
                if (i == 0) cairo_move_to(cr, mx + std::cos(a) * rr, my + std::sin(a) * rr * 1.08f);
                else cairo_line_to(cr, mx + std::cos(a) * rr, my + std::sin(a) * rr * 1.08f);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        PGpaint(img, m, [&](float px, float py) {
            float dx = (px - mx) / r, dy = (py - my) / r;
            float l = PGclamp01(0.62f - dx * 0.35f - dy * 0.45f);
            float fluff = PGfbm2(px / 1.3f, py / 1.3f, 2, 33) * 0.12f;
            return PGwith(PGscale(PGmix(PGscale(fur, 0.68f), fur, l), 1.0f + fluff));
        });
    }
}

void FGwreath(PGimage& img, float cx, float y, float half, PGrgb petal, PGrgb leaf, uint32_t seed) {
    PGrng rng(seed);
    const int n = 11;
    // All the leaves are painted in the first pass and the flowers in the second, so no leaf ends
    // up on top of a flower.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            float t = float(i) / float(n - 1) * 2.0f - 1.0f;
            // Places the 11 points on a flat arch: the ends are at y and the middle is 0.28 of
            // half above it.
            float x = cx + t * half, yy = y - std::sqrt(PGclamp01(1.0f - t * t)) * half * 0.28f;
            if (pass == 0) {
                for (int j = 0; j < 2; ++j) {
                    // The first leaf of a pair points upward, and the second is turned by 0.9 of a
                    // half circle from its own random angle, so it points downward.
                    float a = rng.range(-2.6f, -0.5f) + (j ? 3.14159f * 0.9f : 0.0f);
                    FGleaf(img, x, yy, a, half * 0.26f, half * 0.1f, leaf, PGscale(leaf, 0.7f));
                }
            } else if (i % 2 == 0) {
                float r = half * rng.range(0.09f, 0.12f);
                PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
                    for (int p = 0; p < 5; ++p) {
                        // Adding t turns each flower by a different amount, so the row does not
                        // look stamped.
                        float a = float(p) / 5.0f * 6.28319f + t;
                        cairo_save(cr);
                        cairo_translate(cr, x + std::cos(a) * r * 0.7f, yy + std::sin(a) * r * 0.7f);
                        cairo_rotate(cr, a);
                        cairo_scale(cr, r * 0.75f, r * 0.5f);
                        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
                        cairo_restore(cr);
                        cairo_fill(cr);
                    }
                });
                PGpaint(img, m, [&](float px, float py) {
                    float d = std::hypot(px - x, py - yy) / (r * 1.4f);
                    return PGwith(PGmix(petal, PGscale(petal, 0.8f), PGclamp01(d)));
                });
                // The yellow centre goes over the petals and hides where their inner ends overlap.
                PGmask c = PGshape(img.w, img.h, [&](cairo_t* cr) { cairo_arc(cr, x, yy, r * 0.35f, 0, 6.28319); cairo_fill(cr); });
                PGpaint(img, c, [&](float, float) { return PGwith(PGhex(0xF2C230)); });
            }
        }
}
