// pg_sky.cpp - sky gradients, sun and moon, glows, stars, aurora curtains and clouds.
#include <cmath>
#include "pg_scene.h"

namespace {
// Paints skies onto a float canvas in two ways. Light, such as glows, stars and aurora, is added
// through addLight, which scales it by the pixel's own alpha, so transparent pixels gain nothing.
// Bodies with an edge, such as sun, moon and clouds, return a colour and a coverage per pixel to
// PGpaintBox. PGskyGradient overwrites the whole canvas with opaque colour, so it has to run
// before the others. Added light is not clamped here, and overlapping glows can sum past 1.
inline void addLight(float* p, PGrgb c, float k) {
    p[0] += c.r * k * p[3];
    p[1] += c.g * k * p[3];
    p[2] += c.b * k * p[3];
}
}  // namespace

void PGskyGradient(PGimage& img, const PGrgb* stops, int count, float y0, float y1) {
    for (int y = 0; y < img.h; ++y) {
        // The row is sampled at its centre, and y0 and y1 must differ. With y0 = 0 and y1 = 480,
        // row 239 lands at 239.5 / 480, just short of the middle of the ramp.
        PGrgb c = PGramp(stops, count, (float(y) + 0.5f - y0) / (y1 - y0));
        for (int x = 0; x < img.w; ++x) {
            float* p = img.at(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 1.0f;
        }
    }
}

void PGlightGlow(PGimage& img, float cx, float cy, float r, float halo, PGrgb colour, float core, float wide) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float d2 = dx * dx + dy * dy;
            // At distance r the core is down to about 37%, and at distance halo the wide part is
            // down to half. That second term has a long tail, which is why the loop covers the
            // whole canvas instead of a box.
            float k = core * std::exp(-d2 / (r * r)) + wide / (1.0f + d2 / (halo * halo));
            addLight(img.at(x, y), colour, k);
        }
}

void PGhorizonGlow(PGimage& img, float cx, float cy, float rx, float ry, PGrgb colour, float strength) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Dividing by the two radii turns the ellipse into a unit circle, so one Gaussian
            // serves both axes.
            float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            float k = strength * std::exp(-(dx * dx + dy * dy));
            addLight(img.at(x, y), colour, k);
        }
}

void PGsunDisc(PGimage& img, float cx, float cy, float r, PGrgb colour) {
    PGbox box{int(cx - r - 3), int(cy - r - 3), int(cx + r + 4), int(cy + r + 4)};
    PGpaintBox(img, box, [&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // The edge is a ramp 1.6 pixels wide centred on r: coverage is 1 at r - 0.8, 0.5 at r and
        // 0 at r + 0.8. The box above is padded to leave room for it.
        return PGwith(colour, PGclamp01((r - d) / 1.6f + 0.5f));
    });
}

void PGmoon(PGimage& img, float cx, float cy, float r, PGrgb lit, PGrgb dark, float phase, uint32_t seed) {
    PGbox box{int(cx - r - 3), int(cy - r - 3), int(cx + r + 4), int(cy + r + 4)};
    PGpaintBox(img, box, [&](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float d = std::sqrt(dx * dx + dy * dy);
        float cover = PGclamp01((r - d) / 1.2f + 0.5f);
        // Noise coordinates are relative to the centre and radius, so the pattern moves and scales
        // with the moon.
        float mare = PGfbm2(dx / r * 2.2f, dy / r * 2.2f, 4, seed);
        // Height of a unit sphere at this point, 1 in the middle and 0 at the limb. The clamp
        // keeps the square root valid for box pixels outside the disc.
        float rim = std::sqrt(PGclamp01(1.0f - (d * d) / (r * r)));
        PGrgb c = PGmix(lit, dark, PGsmooth(0.05f, 0.45f, mare) * 0.45f);
        c = PGscale(c, 0.82f + 0.18f * rim);
        // Phase 0 must skip this step, because an unshifted shadow disc would cover the whole
        // moon.
        if (phase != 0.0f) {
            // The shadowed part: a second disc offset along x hides the unlit side.
            float sx = dx - phase * r * 2.0f;
            // Points within r of the shifted centre are dark. With r = 40 and phase 0.25 the
            // shadow's centre lies 20 pixels to the right, leaving a lit crescent on the left.
            float sd = std::sqrt(sx * sx + dy * dy);
            float lightK = PGclamp01((sd - r) / (r * 0.08f) + 0.5f);
            c = PGmix(PGscale(dark, 0.25f), c, lightK);
        }
        return PGwith(c, cover);
    });
}

void PGstars(PGimage& img, const PGstarField& f) {
    PGrng rng(f.seed);
    for (int i = 0; i < f.count; ++i) {
        float x = rng.range(0, float(img.w)), y = rng.range(f.y0, f.y1);
        float u = rng.uniform();
        // Cubing makes bright stars rare: u = 0.5 gives about 0.26 of full brightness, u = 1 gives
        // all of it.
        float bright = f.brightness * (0.15f + 0.85f * u * u * u);
        float fade = 1.0f - PGsmooth(f.y0 + (f.y1 - f.y0) * 0.45f, f.y1, y);
        bright *= fade;
        float sigma = 0.45f + 0.5f * u;
        // Colour temperature varies a little from star to star.
        float warm = rng.signedUnit() * 0.15f;
        PGrgb c{f.tint.r * (1 + warm), f.tint.g, f.tint.b * (1 - warm)};
        // The stamp reaches beyond four sigma, where the Gaussian is too faint for its square cut
        // to show.
        int r = int(sigma * 4) + 2;
        for (int yy = int(y) - r; yy <= int(y) + r; ++yy)
            for (int xx = int(x) - r; xx <= int(x) + r; ++xx) {
                if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
                float dx = float(xx) + 0.5f - x, dy = float(yy) + 0.5f - y;
                float k = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) * bright;
                // The brightest stars get a faint cross of diffraction.
                if (u > 0.93f) k += bright * 0.25f * (std::exp(-dx * dx * 3) * std::exp(-std::fabs(dy) * 0.9f) +
                                                       std::exp(-dy * dy * 3) * std::exp(-std::fabs(dx) * 0.9f));
                addLight(img.at(xx, yy), c, k);
            }
    }
}

void PGaurora(PGimage& img, const PGauroraParams& p) {
    for (int x = 0; x < img.w; ++x) {
        float fx = float(x) / float(img.w);
        // Two folded curtains; each column has its own edge height, rays and brightness.
        for (int layer = 0; layer < 2; ++layer) {
            uint32_t s = p.seed + uint32_t(layer) * 977u;
            // Rows grow downward, so subtracting lifts the second curtain by 0.6 of the amplitude
            // above the first.
            float edge = p.baseY + p.amplitude * PGfbm1(fx * p.frequency + float(layer) * 3.1f, 3, s) -
                         float(layer) * p.amplitude * 0.6f;
            float rays = 0.55f + 0.45f * PGfbm1(fx * 38.0f + float(layer) * 11.0f, 3, s + 5, 0.6f);
            // Slow noise opens gaps: where it falls below -0.2 the curtain disappears.
            float band = PGsmooth(-0.2f, 0.35f, PGfbm1(fx * 2.2f + float(layer), 2, s + 9));
            float power = p.strength * rays * band * (layer == 0 ? 1.0f : 0.55f);
            float height = p.height * (0.7f + 0.5f * rays);
            for (int y = 0; y < img.h; ++y) {
                float u = edge - (float(y) + 0.5f);   // how far above the lower edge
                // Below -6 the soft lower edge is already zero, and at three heights up only about
                // 5% of the glow is left.
                if (u < -6.0f || u > height * 3.0f) continue;
                float lower = PGsmooth(-6.0f, 2.0f, u);
                float k = lower * std::exp(-std::max(u, 0.0f) / height) * power;
                float t = PGclamp01(u / (height * 1.6f));
                PGrgb c = PGmix(p.lower, p.upper, t);
                addLight(img.at(x, y), c, k);
            }
        }
    }
}

void PGclouds(PGimage& img, const PGcloudParams& p) {
    PGbox box{0, int(p.y0), img.w, int(p.y1) + 1};
    PGpaintBox(img, box, [&](float x, float y) {
        // Fades in over the first 30% of the band and out over the last 30%, so no cloud is cut
        // off in a straight line.
        float band = PGsmooth(p.y0, p.y0 + (p.y1 - p.y0) * 0.3f, y) * (1.0f - PGsmooth(p.y0 + (p.y1 - p.y0) * 0.7f, p.y1, y));
        float d = PGfbm2(x / p.scaleX, y / p.scaleY, 5, p.seed) * 0.5f + 0.5f;
        // More cover lowers the density needed: cover 0.4 with softness 0.2 ramps from clear at
        // 0.6 to full cloud at 0.8.
        float th = 1.0f - p.cover;
        float a = PGsmooth(th, th + p.softness, d) * band;
        if (a <= 0.0f) return PGcol{0, 0, 0, 0};
        // Samples the same noise a step toward the light, so the seed and scales must match those
        // of d. If the cloud is thinner there, the pixel is lit: a difference of 0.05 raises lit
        // from 0.55 to 0.85.
        float d2 = PGfbm2((x + p.lightX) / p.scaleX, (y + p.lightY) / p.scaleY, 5, p.seed) * 0.5f + 0.5f;
        float lit = PGclamp01(0.55f + (d - d2) * 6.0f);
        PGrgb c = PGmix(p.shade, p.lit, lit);
        return PGwith(c, a * p.opacity);
    });
}
