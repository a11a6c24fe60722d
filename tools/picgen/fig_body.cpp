// fig_body.cpp - lit snow bodies of the figures, contact shadows and the mound they stand on.
#include <cmath>
#include "fig_parts.h"

// Paints snow surfaces and the shadows between them. The light presets are returned by value, so a
// figure can adjust its own copy before passing it on. Balls and mounds first build a coverage
// mask, then hand it to FGshadeSnow, which colours it as if it were the front of an ellipsoid. For
// stacked balls the caller keeps the lower ball's mask, paints a contact shadow through it and
// then draws the upper ball over that shadow.
FGlight FGdaylight() {
    return {PGhex(0xFFFFFF), PGhex(0xE9EEF7), PGhex(0x9DAAD0), PGhex(0xD8ECFF), PGhex(0xC9D6EE),
            -0.55f, -0.65f, 0.0f, 0, 0, PGhex(0xFFB060)};
}
FGlight FGdusk() {
    return {PGhex(0xFFE7D2), PGhex(0xE6D2DA), PGhex(0x8A82B6), PGhex(0xFFC9A0), PGhex(0xB9AED0),
            0.6f, -0.35f, 0.0f, 0, 0, PGhex(0xFFB060)};
}
FGlight FGnight() {
    return {PGhex(0xE4ECFF), PGhex(0xB9C6E6), PGhex(0x5E6C9E), PGhex(0xA9C4FF), PGhex(0x8C9CC8),
            -0.4f, -0.7f, 0.0f, 0, 0, PGhex(0xFFB060)};
}

void FGshadeSnow(PGimage& img, const PGmask& m, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed) {
    // The 0.6 is the squared depth part of the light direction. It keeps the length above zero
    // even for a light with no sideways or vertical part.
    float ln = std::sqrt(L.lx * L.lx + L.ly * L.ly + 0.6f);
    float lx = L.lx / ln, ly = L.ly / ln, lz = std::sqrt(0.6f) / ln;
    PGpaint(img, m, [&](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        // Lumps and mound flanks reach outside the ellipse, where the next square root would turn
        // negative. The cap holds nz at about 0.12 or more.
        float r2 = std::min(nx * nx + ny * ny, 0.985f);
        float nz = std::sqrt(1.0f - r2);
        // The small term avoids dividing zero by zero at the exact centre.
        float rl = std::sqrt(r2) + 1e-5f;
        float sx = nx / rl * std::sqrt(r2), sy = ny / rl * std::sqrt(r2);
        float diff = sx * lx + sy * ly + nz * lz;
        // Surfaces edge-on to the light still get 0.42, so shadows stay soft. A diff of 0.5 gives
        // 0.73, which is 46% of the way from mid to lit.
        float t = PGclamp01(diff * 0.62f + 0.42f);
        PGrgb c = t < 0.5f ? PGmix(L.shade, L.mid, t * 2.0f) : PGmix(L.mid, L.lit, (t - 0.5f) * 2.0f);
        // Sky light on the rim away from the key light, and snow light bounced up from below.
        float rim = std::pow(1.0f - nz, 3.0f) * PGclamp01(-(sx * lx + sy * ly) * 1.5f + 0.2f);
        c = PGmix(c, L.rim, rim * 0.55f);
        c = PGmix(c, L.bounce, PGsmooth(0.35f, 1.0f, ny) * 0.25f * (1.0f - t));
        if (L.warmth > 0.0f) {
            float dx = L.lampX - x, dy = L.lampY - y;
            float dist = std::sqrt(dx * dx + dy * dy) + 1e-3f;
            float face = PGclamp01((sx * dx + sy * dy) / dist * 0.8f + nz * 0.4f);
            // Lamp light falls to half at a distance of about 95 pixels, where the squared
            // distance equals 9000.
            float k = L.warmth * face / (1.0f + dist * dist / 9000.0f);
            c = PGadd(c, PGscale(L.lamp, k));
        }
        float grain = PGfbm2(x / 2.3f, y / 2.3f, 2, seed) * 0.022f + PGfbm2(x / 16.0f, y / 13.0f, 3, seed + 1) * 0.035f;
        return PGwith(PGscale(c, 1.0f + grain));
    });
}

PGmask FGball(PGimage& img, const FGlight& L, float cx, float cy, float rx, float ry, uint32_t seed) {
    PGrng rng(seed);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        // A hand-rolled ball is never a perfect ellipse: a few lumps along the outline.
        int n = 48;
        float ph1 = rng.range(0, 6.28f), ph2 = rng.range(0, 6.28f);
        for (int i = 0; i <= n; ++i) {
            float a = float(i) / float(n) * 6.28319f;
            // Whole-number waves, 3 and 7 per turn, make the last point meet the first without a
            // step. Together they move the outline by at most 2%.
            float lump = 1.0f + 0.012f * std::sin(a * 3 + ph1) + 0.008f * std::sin(a * 7 + ph2);
            float x = cx + std::cos(a) * rx * lump, y = cy + std::sin(a) * ry * lump;
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    FGshadeSnow(img, m, L, cx, cy, rx, ry, seed);
    return m;
}

// Call this after painting the lower surface and before the ball that rests on it; onto is the
// lower surface's mask.
void FGcontactShadow(PGimage& img, const PGmask& onto, const FGlight& L, float cx, float cy, float rx, float ry,
                     float strength) {
    PGmask s = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        // Shifted away from the light and slightly down. Daylight from the left moves the shadow
        // of a ball of radius 58 about 2.6 pixels right.
        cairo_translate(cr, cx - L.lx * rx * 0.08f, cy + ry * 0.12f);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGblur(s, std::max(2.0f, ry * 0.18f));
    // Clipping follows the blur, otherwise the softened edge would spill past the lower surface.
    s = PGmaskMul(s, onto);
    PGatop(img, s, [&](float, float) { return PGwith(PGmix(L.shade, PGrgb{0.35f, 0.38f, 0.6f}, 0.3f), strength); });
}

void FGmound(PGimage& img, const FGlight& L, float cx, float topY, float halfWidth, uint32_t seed) {
    float bottom = float(img.h);
    float hw = halfWidth;
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - hw * 1.6f, bottom + 1);
        cairo_curve_to(cr, cx - hw * 1.1f, bottom - (bottom - topY) * 0.45f, cx - hw * 0.6f, topY, cx, topY);
        cairo_curve_to(cr, cx + hw * 0.6f, topY, cx + hw * 1.1f, bottom - (bottom - topY) * 0.45f, cx + hw * 1.6f,
                       bottom + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    // The flanks thin out to nothing, so the pile settles into whatever snow lies behind it.
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float d = std::fabs(float(x) + 0.5f - cx);
            // The fade ends at least 4 pixels before the left picture edge, so no cut shows there.
            // With cx 168 and hw 150 it runs from 67.5 to 164 pixels off centre.
            m.ref(x, y) *= 1.0f - PGsmooth(hw * 0.45f, std::min(hw * 1.1f, cx - 4.0f), d);
        }
    // The shading ellipse is centred near the picture's bottom, which lights the crest like the
    // top of a broad dome. topY must lie above the bottom edge, or the vertical radius is not
    // positive.
    FGshadeSnow(img, m, L, cx, topY + (bottom - topY) * 0.9f, hw * 1.5f, (bottom - topY) * 1.1f, seed);
}

void FGgroundShadow(PGimage& img, const FGlight& L, float cx, float y, float rx, float ry) {
    PGmask s = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx - L.lx * rx * 0.35f, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    PGblur(s, ry * 0.5f);
    PGatop(img, s, [&](float, float) { return PGwith(L.shade, 0.55f); });
}
