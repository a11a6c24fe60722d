// pg_land.cpp - mountain ranges with atmospheric depth, rolling snow drifts and the frozen lake.
#include <cmath>
#include <vector>
#include "pg_scene.h"

namespace {
// Each output sample is the mean of the 2r+1 samples around it. Indices past either end are
// clamped, so the end values repeat, the divisor stays the same and the result keeps its length.
// That lets a smoothed line be sampled with the same x as the line it came from.
std::vector<float> smoothLine(const std::vector<float>& v, int r) {
    std::vector<float> out(v.size());
    int n = int(v.size());
    for (int i = 0; i < n; ++i) {
        float s = 0;
        int c = 0;
        for (int k = -r; k <= r; ++k) {
            int j = std::clamp(i + k, 0, n - 1);
            s += v[size_t(j)];
            ++c;
        }
        out[size_t(i)] = s / float(c);
    }
    return out;
}

// Linear interpolation between neighbouring samples, with x held inside the line. The line needs
// at least two samples, because i stops at size - 2 to keep i + 1 valid. With 5 samples and x = 9,
// fx becomes 4, i is 3 and t is 1, which gives exactly the last sample.
inline float sampleLine(const std::vector<float>& v, float x) {
    float fx = std::clamp(x, 0.0f, float(v.size() - 1));
    int i = std::min(int(fx), int(v.size()) - 2);
    float t = fx - float(i);
    return v[size_t(i)] * (1 - t) + v[size_t(i) + 1] * t;
}
}  // namespace

void PGmountainRange(PGimage& img, const PGrangeParams& p) {
    int w = img.w;
    // The ridge line: the highest of a few concave peaks, roughened by ridged noise in proportion
    // to the height, one sample per pixel column plus margins.
    PGrng rng(p.seed);
    // At least two peaks, even for a very low frequency. The order of the random draws below is
    // part of the picture: adding or moving one changes every later peak for the same seed.
    int peaks = std::max(2, int(p.frequency * 2.0f));
    const size_t np = static_cast<size_t>(peaks);
    std::vector<float> px(np), ph(np), pwl(np), pwr(np);
    for (int i = 0; i < peaks; ++i) {
        // Each peak is jittered inside its own slot, so peaks spread over the width without
        // bunching up, and the 40 pixel overhang lets flanks enter from off-canvas. With w = 400
        // and 4 peaks a slot is 120 wide, and peak 0 lands between -28 and 68.
        px[size_t(i)] = (float(i) + rng.range(0.1f, 0.9f)) / float(peaks) * float(w + 80) - 40.0f;
        ph[size_t(i)] = rng.range(0.35f, 1.0f);
        // Low peaks are pushed lower still, 0.5 becoming 0.4, which widens the gap between main
        // summits and foothills.
        ph[size_t(i)] *= ph[size_t(i)] < 0.6f ? 0.8f : 1.0f;
        float base = float(w) / float(peaks) * rng.range(0.9f, 1.7f);
        // Left and right widths are drawn separately, so a peak can be steep on one side and long
        // on the other.
        pwl[size_t(i)] = base * rng.range(0.7f, 1.3f);
        pwr[size_t(i)] = base * rng.range(0.7f, 1.3f);
    }
    std::vector<float> ridge(size_t(w) + 2);
    float lo = 1e9f, hi = -1e9f;
    for (int x = 0; x < w + 2; ++x) {
        float fx = float(x);
        float v = 0;
        for (int i = 0; i < peaks; ++i) {
            float dx = fx - px[size_t(i)];
            float t = dx < 0 ? -dx / pwl[size_t(i)] : dx / pwr[size_t(i)];
            // Beyond its foot a peak adds nothing. The test also keeps 1 - t positive for the
            // fractional power below, which would give NaN on a negative base.
            if (t >= 1.0f) continue;
            // Sharp ranges get concave flanks and a pointed summit; hills a rounded dome.
            float shape = p.sharpness > 0.3f ? std::pow(1.0f - t, 1.35f) : (1.0f - t * t) * (1.0f - t * t);
            v = std::max(v, ph[size_t(i)] * shape);
        }
        // Ridged noise lies in 0..1, so subtracting 0.5 lets crags both raise and notch the line.
        // The factor 0.3 + v makes them strongest near summits, and a sharpness of 0 removes them.
        float crag = PGridged1(fx / float(w) * p.frequency * 6.0f, 4, p.seed + 1) - 0.5f;
        v += crag * p.sharpness * 0.12f * (0.3f + v);
        v += PGfbm1(fx / float(w) * 3.0f, 2, p.seed + 2) * 0.06f;
        ridge[size_t(x)] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Rescales the line to canvas rows, where y grows downwards: the lowest point lands on baseY
    // and the highest on baseY - height. The small floor on the divisor covers a perfectly flat
    // line. This has to precede the smoothing below, since the slopes are read from these row
    // values.
    for (float& v : ridge) v = p.baseY - p.height * (v - lo) / std::max(hi - lo, 1e-4f);
    // Broader ridge lines give the slopes that shade the lower, wider faces.
    const int radii[3] = {3, 10, 28};
    std::vector<float> levels[4] = {ridge, smoothLine(ridge, radii[0]), smoothLine(ridge, radii[1]),
                                    smoothLine(ridge, radii[2])};
    float top = p.baseY - p.height;
    // The box starts just above the highest summit and runs to the bottom of the canvas, so the
    // range fills everything below its ridge.
    PGbox box{0, std::max(0, int(top) - 2), w, img.h};
    PGpaintBox(img, box, [&](float x, float y) {
        // Four sub-samples across the pixel anti-alias steep ridge flanks.
        float cov = 0;
        for (int s = 0; s < 4; ++s) cov += PGclamp01(y - sampleLine(ridge, x - 0.375f + 0.25f * float(s)) + 0.5f);
        cov *= 0.25f;
        if (cov <= 0.0f) return PGcol{0, 0, 0, 0};
        float d = y - sampleLine(ridge, x);
        // Depth below the ridge selects two neighbouring smoothing levels and a blend between
        // them. With height 100 and d = 45, t is 1.5, so levels 1 and 2 mix equally. From d = 90
        // down t stays 3, and capping li at 2 keeps li + 1 inside the four levels.
        float t = PGclamp01(d / (p.height * 0.9f)) * 3.0f;
        int li = std::min(int(t), 2);
        float lt = t - float(li);
        // Spurs wander as they come down, so the line between lit and shaded faces is never straight.
        float xs = x + PGfbm1(y / 22.0f + x / 300.0f, 3, p.seed + 31) * std::min(d, p.height) * 0.55f;
        // Central differences over two pixels, halved in the slope below to give rows per column.
        // A positive slope means the ridge falls towards the right.
        float s0 = sampleLine(levels[li], xs + 1) - sampleLine(levels[li], xs - 1);
        float s1 = sampleLine(levels[li + 1], xs + 1) - sampleLine(levels[li + 1], xs - 1);
        float slope = (s0 + (s1 - s0) * lt) * 0.5f;
        // Gullies run down the fall line, leaning away from the ridge they start at.
        float lean = slope > 0 ? -0.7f : 0.7f;
        // Noise sampled at a sheared x gives slanted streaks. On a right-hand flank lean is -0.7,
        // so a streak of constant sx moves 0.7 pixels right for each pixel down; the left flank
        // mirrors it.
        float sx = x + d * lean;
        float streak = PGfbm2(sx / 6.0f, y / 38.0f, 3, p.seed + 11) * 0.65f + 0.35f * PGfbm2(sx / 2.5f, y / 12.0f, 2, p.seed + 12);
        // Rounded hills are smooth snow: gullies only score the sharp ranges.
        float shade = -slope * p.light * 1.6f + streak * 0.38f * (0.15f + 0.85f * PGclamp01(p.sharpness * 1.4f));
        // With a positive light value, slopes rising to the right come out bright and falling ones
        // dark; a negative value swaps the sides.
        float lit = PGsmooth(-0.45f, 0.35f, shade);
        PGrgb c = PGmix(p.snowShade, p.snowLit, lit);
        float steep = PGclamp01(std::fabs(slope) * 1.2f);
        float rockN = PGfbm2(x / 18.0f, y / 9.0f, 4, p.seed + 21) * 0.5f + 0.5f;
        // A larger rockAmount both lowers the noise threshold and strengthens the blend: at 1 rock
        // starts at 0.37, at 0 there is none. Steep faces show more of it, and the last factor
        // keeps the first 2 pixels under the ridge as snow, reaching full strength at 10.
        float rock = PGsmooth(0.62f - 0.25f * p.rockAmount, 0.72f - 0.25f * p.rockAmount, rockN) * p.rockAmount *
                     (0.35f + 0.65f * steep) * PGsmooth(2.0f, 10.0f, d);
        c = PGmix(c, PGmix(p.rock, PGscale(p.rock, 1.35f), lit * 0.6f), rock);
        // Fog goes on last so that it veils snow and rock alike, moving from fogTop at the ridge
        // to fogBottom at 1.1 times the height below it.
        float fog = p.fogTop + (p.fogBottom - p.fogTop) * PGsmooth(0.0f, p.height * 1.1f, d);
        c = PGmix(c, p.fog, PGclamp01(fog));
        return PGwith(c, cov);
    });
}

void PGsnowDrift(PGimage& img, const PGdriftParams& p) {
    int w = img.w;
    std::vector<float> crest(size_t(w) + 2);
    for (int x = 0; x < w + 2; ++x) {
        float fx = float(x) / float(w) * p.frequency;
        crest[size_t(x)] = p.baseY + p.amplitude * PGfbm1(fx, 3, p.seed, 0.4f);
    }
    // Shading uses this smoothed crest while coverage uses the exact one, so small bumps shape the
    // outline without making the light flicker.
    std::vector<float> broad = smoothLine(crest, 12);
    // The upper bound relies on the noise staying within about -1..1, since rows above the box are
    // not painted. The absolute value allows a negative amplitude.
    float top = p.baseY - std::fabs(p.amplitude) - 2;
    PGbox box{0, std::max(0, int(top)), w, img.h};
    PGpaintBox(img, box, [&](float x, float y) {
        float cy = sampleLine(crest, x);
        float cov = PGclamp01(y - cy + 0.5f);
        if (cov <= 0.0f) return PGcol{0, 0, 0, 0};
        float d = y - cy;
        float slope = (sampleLine(broad, x + 2) - sampleLine(broad, x - 2)) * 0.25f;
        float facing = PGclamp01(0.5f - slope * p.light * 2.5f);   // 1 where the crest faces the light
        float sd = p.shadowDepth;
        // Stretches of the crest fade out entirely, so drifts merge instead of striping the field.
        float along = PGsmooth(-0.3f, 0.35f, PGfbm1(x / float(w) * p.frequency * 1.7f + 2.0f, 2, p.seed + 5));
        // A Gaussian band of shadow centred shadowDepth pixels below the crest, deeper where the
        // crest faces away from the light. With a depth of 20 the exponential is 1 at d = 20 and
        // about 0.49 at the crest itself. shadowDepth must not be 0, because it divides here.
        float hollow = std::exp(-((d - sd) * (d - sd)) / (sd * sd * 1.4f)) * (0.55f + 0.45f * (1.0f - facing)) * along;
        // The bright rim is only a few pixels thick: its exponential is about 0.45 at 2 pixels and
        // under 0.01 at 5. It is mixed in after the shadow, so it stays visible over it.
        float rim = std::exp(-d * d / 5.0f) * (0.4f + 0.6f * facing) * (0.15f + 0.85f * along);
        float surface = PGfbm2(x / 60.0f, y / 9.0f, 3, p.seed + 7) * 0.5f + PGfbm2(x / 9.0f, y / 3.0f, 2, p.seed + 8) * 0.18f;
        PGrgb c = PGmix(p.body, p.shadow, PGclamp01(hollow + surface * 0.35f));
        c = PGmix(c, p.crest, PGclamp01(rim));
        return PGwith(c, cov);
    });
    if (p.sparkle > 0.0f) {
        PGrng rng(p.seed + 99);
        int n = int(p.sparkle * float(w) * 0.25f);
        for (int i = 0; i < n; ++i) {
            float x = rng.range(0, float(w));
            float cy = sampleLine(crest, x);
            // The product of two uniforms favours small values, with a mean of a quarter, so
            // sparkles crowd near the crest and thin out towards the bottom.
            float y = cy + 2 + rng.uniform() * rng.uniform() * (float(img.h) - cy);
            if (y >= float(img.h)) continue;
            float b = rng.range(0.3f, 1.0f);
            int ix = int(x), iy = int(y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = ix + dx, yy = iy + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= img.h) continue;
                    // A soft cross: full strength in the centre, 0.3 of it on the four sides and
                    // 0.08 on the corners. The blend leaves alpha alone and treats the pixels as
                    // opaque, which the drift painted above provides.
                    float k = (dx == 0 && dy == 0) ? b : ((dx == 0 || dy == 0) ? b * 0.3f : b * 0.08f);
                    float* px = img.at(xx, yy);
                    px[0] += (p.sparkleColour.r - px[0]) * k;
                    px[1] += (p.sparkleColour.g - px[1]) * k;
                    px[2] += (p.sparkleColour.b - px[2]) * k;
                }
        }
    }
}

void PGfrozenLake(PGimage& img, const PGlakeParams& p) {
    // Reflections read from this copy. The blur can reach below the shoreline, and reading the
    // live canvas there would pick up ice already written.
    PGimage src = img;
    int y0 = std::max(0, int(p.top)), y1 = std::min(img.h, int(p.bottom));
    for (int y = y0; y < y1; ++y) {
        float depth = (float(y) + 0.5f - p.top) / std::max(p.bottom - p.top, 1.0f);
        int blur = 1 + int(p.blur * depth);
        for (int x = 0; x < img.w; ++x) {
            float wob = PGfbm2(float(x) / 40.0f, float(y) / 3.0f, 2, p.seed + 1) * 2.5f * depth;
            // Mirrors the row about the shoreline, slightly stretched: with top = 100, row 120
            // reads row 79.
            float my = p.top - (float(y) - p.top) * 1.05f;
            PGrgb refl{0, 0, 0};
            int n = 0;
            // The step grows with the blur, so the sample count stays at seven or fewer: a blur of
            // 8 reads offsets -8, -4, 0, 4 and 8.
            for (int k = -blur; k <= blur; k += std::max(1, blur / 2)) {
                int sy = std::clamp(int(my) + k, 0, img.h - 1);
                int sx = std::clamp(int(float(x) + wob), 0, img.w - 1);
                refl = PGadd(refl, PGcolourAt(src, sx, sy));
                ++n;
            }
            refl = PGscale(refl, 1.0f / float(n));
            float clear = PGfbm2(float(x) / 120.0f, float(y) / 10.0f, 4, p.seed + 2) * 0.5f + 0.5f;
            PGrgb ice = PGmix(p.ice, p.iceDeep, PGsmooth(0.45f, 0.75f, clear));
            // The reflection is tinted by the ice and fades from full reflect at the far shore to
            // 0.55 of it at the near edge.
            PGrgb c = PGmix(ice, PGmul(refl, PGmix(PGrgb{1, 1, 1}, ice, 0.35f)), p.reflect * (0.55f + 0.45f * (1 - depth)));
            float streak = PGfbm2(float(x) / 90.0f, float(y) / 1.6f, 2, p.seed + 3);
            c = PGadd(c, PGscale(PGrgb{1, 1, 1}, streak * 0.025f));
            // The vertical noise scale grows from 5 to 19 with depth, so snow patches look flat
            // far away and taller close by.
            float sn = PGfbm2(float(x) / 70.0f, float(y) / (5.0f + 14.0f * depth), 5, p.seed + 4) * 0.5f + 0.5f;
            float snow = PGsmooth(1.0f - p.snow * 0.6f, 1.05f - p.snow * 0.6f, sn) * p.snow;
            c = PGmix(c, p.snowColour, PGclamp01(snow));
            float* px = img.at(x, y);
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = 1;
        }
    }
    if (p.cracks <= 0.0f) return;
    PGrng rng(p.seed + 5);
    int lines = int(p.cracks * 14.0f);
    PGmask crack = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (int i = 0; i < lines; ++i) {
            float x = rng.range(0, float(img.w)), y = rng.range(p.top + 6, p.bottom);
            float ang = rng.range(-0.35f, 0.35f);
            // About half of the cracks head left instead of right; both stay near horizontal.
            if (rng.uniform() >= 0.5f) ang += 3.14159f;
            float len = rng.range(60, 260);
            cairo_move_to(cr, x, y);
            for (int s = 0; s < 10; ++s) {
                // Perspective is recomputed as the crack wanders: vertical movement is a quarter
                // as strong at the far shore as at the near edge.
                float persp = 0.25f + 0.75f * (y - p.top) / (p.bottom - p.top);
                ang += rng.signedUnit() * 0.5f;
                x += std::cos(ang) * len / 10.0f;
                y += std::sin(ang) * len / 10.0f * persp * 0.4f;
                cairo_line_to(cr, x, y);
                if (rng.uniform() < 0.25f) {
                    float bx = x + rng.signedUnit() * 25.0f, by = y + rng.signedUnit() * 6.0f * persp;
                    cairo_line_to(cr, bx, by);
                    // Returns to the fork, so the main crack continues from there and not from the
                    // tip of the branch.
                    cairo_move_to(cr, x, y);
                }
            }
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        }
    });
    // The halo needs its own copy because the blur works in place and the sharp lines are still
    // painted afterwards, on top of it.
    PGmask crackGlow = crack;
    PGblur(crackGlow, 1.5f);
    PGpaint(img, crackGlow, [&](float, float) { return PGwith(p.iceDeep, 0.35f * p.cracks); });
    PGpaint(img, crack, [&](float, float) { return PGwith(PGmix(p.ice, p.snowColour, 0.75f), 0.55f); });
}
