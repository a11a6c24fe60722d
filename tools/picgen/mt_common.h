// mt_common.h - ground and light effects shared by the wide motifs.
#pragma once
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "fig_parts.h"

// A snow drift across the bottom of a wide canvas; its ends thin out to nothing.
void MTdrift(PGimage& img, const FGlight& L, float topY, uint32_t seed);
// A small heap of snow in front of a motif's foot.
void MTheap(PGimage& img, const FGlight& L, float cx, float topY, float halfWidth, uint32_t seed);
// A four-pointed star of light (over what is drawn, partly transparent at its rays).
void MTglint(PGimage& img, float x, float y, float size, PGrgb colour, float strength);

// A ribbon along a cubic centre line (stems, leaves, petals). half(u) gives the half width at
// u in 0..1 along the line; shade(u, v, x, y) colours it, v running -1..1 across.
struct MTcurve {
    float x0, y0, x1, y1, x2, y2, x3, y3;
};
template <class Half, class Shade>
void MTribbon(PGimage& img, const MTcurve& c, Half&& half, Shade&& shade);

// Implementation.
struct MTsample {
    float x, y, nx, ny, h;
};
void MTsampleCurve(const MTcurve& c, MTsample* out, int n, float (*halfAt)(float, const void*), const void* ctx);

template <class Half, class Shade>
void MTribbon(PGimage& img, const MTcurve& c, Half&& half, Shade&& shade) {
    constexpr int n = 40;
    MTsample s[n + 1];
    auto thunk = [](float u, const void* ctx) { return (*static_cast<const std::decay_t<Half>*>(ctx))(u); };
    MTsampleCurve(c, s, n, thunk, &half);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, s[0].x + s[0].nx * s[0].h, s[0].y + s[0].ny * s[0].h);
        for (int i = 1; i <= n; ++i) cairo_line_to(cr, s[i].x + s[i].nx * s[i].h, s[i].y + s[i].ny * s[i].h);
        for (int i = n; i >= 0; --i) cairo_line_to(cr, s[i].x - s[i].nx * s[i].h, s[i].y - s[i].ny * s[i].h);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float x, float y) {
        int best = 0;
        float bd = 1e18f;
        for (int i = 0; i <= n; ++i) {
            float dx = x - s[i].x, dy = y - s[i].y;
            float d = dx * dx + dy * dy;
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
        // Refine u between the nearest sample and its better neighbour.
        int j = best == 0 ? 1 : (best == n ? n - 1 : best);
        float u = float(best) / float(n);
        if (j != best || (best > 0 && best < n)) {
            int a = best > 0 ? best - 1 : best, b = best < n ? best + 1 : best;
            float ax = s[b].x - s[a].x, ay = s[b].y - s[a].y, l2 = ax * ax + ay * ay + 1e-6f;
            float t = ((x - s[a].x) * ax + (y - s[a].y) * ay) / l2;
            u = (float(a) + PGclamp01(t) * float(b - a)) / float(n);
        }
        float v = ((x - s[best].x) * s[best].nx + (y - s[best].y) * s[best].ny) / std::max(s[best].h, 0.3f);
        return shade(u, std::clamp(v, -1.0f, 1.0f), x, y);
    });
}

// Plant parts in the ribbon form.
void MTstem(PGimage& img, const MTcurve& c, float w0, float w1, PGrgb colour);
// A strap leaf (snowdrops, crocus, squill); stripe > 0 adds a pale midstripe.
void MTstrapLeaf(PGimage& img, const MTcurve& c, float width, PGrgb colour, float stripe);
// A petal from its base along the curve: round (ellipse profile) or pointed (teardrop).
struct MTpetalLook {
    PGrgb base, tip, shade, vein;
    float veins;     // 0..1 strength of the vein lines
    float cup;       // 0..1 how much the petal is cupped (darker at its sides)
    bool round;
};
void MTpetal(PGimage& img, const MTcurve& c, float width, const MTpetalLook& look);
// A curve from (x, y) in direction `angle` (radians, 0 right, -pi/2 up) of length `len`, bending by `bend`.
MTcurve MTray(float x, float y, float angle, float len, float bend);
