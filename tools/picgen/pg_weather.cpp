// pg_weather.cpp - falling snow, fog banks, glints on the snow and the vignette of every scene.
#include <cmath>
#include "pg_scene.h"

// One generator runs through all three layers, so a change to the count or radii of one layer also
// moves the flakes in the layers after it.
void PGsnowfall(PGimage& img, const PGsnowfallParams& p) {
    PGrng rng(p.seed);
    // Three depths: far flakes are small and crisp, near ones large and out of focus.
    for (int layer = 0; layer < 3; ++layer) {
        // The radius range is cut into three equal steps: minR 1 and maxR 4 give 1 to 2, 2 to 3
        // and 3 to 4.
        float lo = p.minR + (p.maxR - p.minR) * float(layer) / 3.0f;
        float hi = p.minR + (p.maxR - p.minR) * float(layer + 1) / 3.0f;
        // Integer division rounds down, so a count of 5 gives 3, 1 and 0 flakes.
        int n = p.count * (layer == 0 ? 6 : (layer == 1 ? 3 : 1)) / 10;
        PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
            for (int i = 0; i < n; ++i) {
                float x = rng.range(-5, float(img.w) + 5), y = rng.range(-5, float(img.h) + 5);
                float r = rng.range(lo, hi);
                // Without a new sub-path, cairo would draw a line from the last flake to this one
                // and the single fill would cover the area between them.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r, 0, 6.2832);
            }
            cairo_fill(cr);
        });
        float blur = p.blurBig * float(layer) / 2.0f;
        if (blur > 0.3f) PGblur(m, blur);
        float op = p.opacity * (layer == 0 ? 0.65f : (layer == 1 ? 0.85f : 0.75f));
        PGpaint(img, m, [&](float, float) { return PGwith(p.colour, op); });
    }
}

void PGfogBand(PGimage& img, float y0, float y1, float y2, PGrgb colour, float amount, uint32_t seed) {
    PGbox box{0, std::max(0, int(y0)), img.w, std::min(img.h, int(y2) + 1)};
    PGpaintBox(img, box, [&](float x, float y) {
        // The fog thickens from y0 to its peak at y1, then thins out again towards y2.
        float k = y < y1 ? PGsmooth(y0, y1, y) : 1.0f - PGsmooth(y1, y2, y);
        // Dividing x by far more than y stretches the noise sideways into long, flat streaks.
        float n = PGfbm2(x / 140.0f, y / 22.0f, 4, seed) * 0.5f + 0.5f;
        return PGwith(colour, amount * k * (0.55f + 0.45f * n));
    });
}

void PGvignette(PGimage& img, float strength, PGrgb tint) {
    float cx = float(img.w) * 0.5f, cy = float(img.h) * 0.48f;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = (float(x) + 0.5f - cx) / cx, dy = (float(y) + 0.5f - cy) / cy;
            // Sideways distance counts for less: the middle of the left edge gives about 0.8,
            // while the bottom corners give about 1.97, past the 1.8 where the darkening is full.
            float d = dx * dx * 0.8f + dy * dy;
            float k = strength * PGsmooth(0.35f, 1.8f, d);
            float* p = img.at(x, y);
            // The tint is scaled by alpha because the colours are premultiplied; alpha itself
            // stays unchanged.
            p[0] = p[0] * (1 - k) + tint.r * k * p[3];
            p[1] = p[1] * (1 - k) + tint.g * k * p[3];
            p[2] = p[2] * (1 - k) + tint.b * k * p[3];
        }
}

void PGglints(PGimage& img, float fromY, int count, PGrgb colour, uint32_t seed) {
    PGrng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, float(img.w));
        float y = fromY + rng.uniform() * (float(img.h) - fromY);
        // Glints fade in over the first 30 rows below fromY, so the field has no hard upper edge.
        float b = rng.range(0.25f, 0.9f) * PGsmooth(fromY, fromY + 30.0f, y);
        int ix = int(x), iy = int(y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int xx = ix + dx, yy = iy + dy;
                if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
                // A glint is a small cross with faint corners: b = 0.5 gives 0.5 in the centre,
                // 0.14 at the sides and 0.03 in the corners.
                float k = (dx == 0 && dy == 0) ? b : ((dx == 0 || dy == 0) ? b * 0.28f : b * 0.06f);
                float* px = img.at(xx, yy);
                px[0] += (colour.r - px[0]) * k;
                px[1] += (colour.g - px[1]) * k;
                px[2] += (colour.b - px[2]) * k;
            }
    }
}
