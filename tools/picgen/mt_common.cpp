// mt_common.cpp - the drift the wide motifs stand in, heaps of snow and star glints.
#include <cmath>
#include "mt_common.h"

// Paints snow ground, star glints and plant parts into the image passed in. The two snow functions
// fill a cairo outline into a mask, fade its sides by scaling coverage column by column, then hand
// it to FGshadeSnow. Stems, leaves and petals each give MTribbon a half-width function and a
// colour function; MTribbon calls back into MTsampleCurve for the centre line, then fills and
// colours the shape. MTray builds curves for that family.
void MTdrift(PGimage& img, const FGlight& L, float topY, uint32_t seed) {
    float w = float(img.w), bottom = float(img.h);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, 0, bottom + 1);
        cairo_line_to(cr, 0, topY + 34);
        cairo_curve_to(cr, w * 0.2f, topY + 6, w * 0.35f, topY, w * 0.5f, topY + 2);
        cairo_curve_to(cr, w * 0.68f, topY + 4, w * 0.82f, topY + 12, w, topY + 30);
        cairo_line_to(cr, w, bottom + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float d = std::fabs(float(x) + 0.5f - w * 0.5f) / (w * 0.5f);
            // Distance d is 0 at mid-canvas and 1 at either edge. On a 600 pixel canvas the fade
            // starts 186 pixels from the middle and is complete at 295.5, just inside the border.
            m.ref(x, y) *= 1.0f - PGsmooth(0.62f, 0.985f, d);
        }
    FGshadeSnow(img, m, L, w * 0.5f, topY + (bottom - topY) * 1.2f, w * 0.62f, (bottom - topY) * 1.5f, seed);
}

void MTheap(PGimage& img, const FGlight& L, float cx, float topY, float hw, uint32_t seed) {
    float bottom = float(img.h);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - hw * 1.4f, bottom + 1);
        cairo_curve_to(cr, cx - hw, topY + 10, cx - hw * 0.5f, topY, cx, topY);
        cairo_curve_to(cr, cx + hw * 0.5f, topY, cx + hw, topY + 10, cx + hw * 1.4f, bottom + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            // The fade ends at 1.35 half widths, inside the outline's feet at 1.4, so the corners
            // never show. With hw = 90 it runs from 54 to 121.5 pixels.
            float d = std::fabs(float(x) + 0.5f - cx) / hw;
            m.ref(x, y) *= 1.0f - PGsmooth(0.6f, 1.35f, d);
        }
    FGshadeSnow(img, m, L, cx, topY + (bottom - topY) * 0.9f, hw * 1.3f, (bottom - topY) * 1.2f, seed);
}

void MTglint(PGimage& img, float x, float y, float size, PGrgb colour, float strength) {
    PGbox box{int(x - size - 2), int(y - size - 2), int(x + size + 3), int(y + size + 3)};
    PGpaintBox(img, box, [&](float px, float py) {
        float dx = std::fabs(px - x) / size, dy = std::fabs(py - y) / size;
        // Each product is one bar of the cross: linear falloff to zero at `size` lengthwise, steep
        // exponential falloff crosswise. Both bars peak at the centre, so the sum there is 2.6
        // times strength before clamping.
        float ray = std::exp(-dy * 22.0f) * (1.0f - PGclamp01(dx)) + std::exp(-dx * 22.0f) * (1.0f - PGclamp01(dy));
        float core = std::exp(-(dx * dx + dy * dy) * 30.0f);
        return PGwith(colour, PGclamp01((ray * 0.8f + core) * strength));
    });
}

// Writes n + 1 samples, so `out` needs that much room and n must be above zero. The plain function
// pointer with `ctx` lets the MTribbon template pass any callable here.
void MTsampleCurve(const MTcurve& c, MTsample* out, int n, float (*halfAt)(float, const void*), const void* ctx) {
    auto at = [&](float t, float& x, float& y) {
        float a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t, cc = 3 * (1 - t) * t * t, d = t * t * t;
        x = a * c.x0 + b * c.x1 + cc * c.x2 + d * c.x3;
        y = a * c.y0 + b * c.y1 + cc * c.y2 + d * c.y3;
    };
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        float x, y, xa, ya, xb, yb;
        at(t, x, y);
        // The tangent comes from points either side of t; clamping makes it one-sided at the ends.
        at(std::max(0.0f, t - 0.005f), xa, ya);
        at(std::min(1.0f, t + 0.005f), xb, yb);
        // The small term avoids dividing by zero where the curve stands still.
        float dx = xb - xa, dy = yb - ya, l = std::sqrt(dx * dx + dy * dy) + 1e-6f;
        out[i] = {x, y, -dy / l, dx / l, std::max(0.0f, halfAt(t, ctx))};
    }
}

void MTstem(PGimage& img, const MTcurve& c, float w0, float w1, PGrgb colour) {
    MTribbon(img, c, [&](float u) { return (w0 + (w1 - w0) * u) * 0.5f; }, [&](float, float v, float x, float y) {
        // Brightest at v = -0.5 (1.10), falling to 1.02 at one edge and 0.38 at the other, which
        // makes the stem look round.
        float light = 0.78f + 0.32f * (1.0f - (v + 0.5f) * (v + 0.5f));
        float n = PGfbm2(x / 2.0f, y / 6.0f, 1, 3) * 0.04f;
        return PGwith(PGscale(colour, light + n));
    });
}

void MTstrapLeaf(PGimage& img, const MTcurve& c, float width, PGrgb colour, float stripe) {
    // Only the sine's falling half is used: full width at the base, about 0.4 at the tip.
    MTribbon(img, c, [&](float u) { return width * 0.5f * std::pow(std::sin(3.14159f * std::min(0.5f + u * 0.5f, 1.0f)), 0.6f) + 0.4f; },
             [&](float u, float v, float x, float y) {
                 float fold = 0.82f + 0.25f * (v < 0 ? 1.0f + v * 0.4f : 1.0f - v * 0.7f);
                 PGrgb col = PGscale(colour, fold * (0.9f + 0.15f * u));
                 if (stripe > 0) col = PGmix(col, PGhex(0xE4F0D8), stripe * std::exp(-v * v * 30.0f));
                 float n = PGfbm2(x / 1.5f, y / 9.0f, 1, 4) * 0.04f;
                 return PGwith(PGscale(col, 1.0f + n));
             });
}

void MTpetal(PGimage& img, const MTcurve& c, float width, const MTpetalLook& L) {
    MTribbon(img, c,
             [&](float u) {
                 if (L.round) {
                     // Narrow at the base, widest past the middle, a round end.
                     float w = std::pow(u, 0.6f) * 2.0f - 1.0f;
                     return width * 0.5f * std::sqrt(PGclamp01(1.0f - w * w)) + 0.3f;
                 }
                 // 3.14159 lies just under pi, so the sine stays positive at u = 1 and the
                 // fractional power stays valid.
                 return width * 0.5f * std::pow(std::sin(3.14159f * std::pow(u, 0.75f)), 0.8f);
             },
             [&](float u, float v, float, float) {
                 PGrgb col = PGmix(L.base, L.tip, PGsmooth(0.0f, 1.0f, u));
                 // With cup = 1 the shade weight is 0.06 at the midline, 0.70 at v = -1 and 0.82
                 // at v = 1.
                 col = PGmix(col, L.shade, L.cup * v * v * 0.7f + 0.12f * (v + 1.0f) * 0.5f);
                 float vein = PGsmooth(0.86f, 1.0f, std::fabs(std::sin(v * 9.0f + u * 1.5f))) * L.veins * (1.0f - u * 0.6f);
                 col = PGmix(col, L.vein, vein);
                 return PGwith(col);
             });
}

MTcurve MTray(float x, float y, float angle, float len, float bend) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // Only the inner control points shift sideways, so the end stays exactly `len` away. Angle 0,
    // len 100, bend 10 gives offsets (33, 6), (66, 10) and (100, 0).
    float px = -sa, py = ca;
    return {x, y, x + ca * len * 0.33f + px * bend * 0.6f, y + sa * len * 0.33f + py * bend * 0.6f,
            x + ca * len * 0.66f + px * bend, y + sa * len * 0.66f + py * bend, x + ca * len, y + sa * len};
}
