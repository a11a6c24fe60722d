// mt_crystals.cpp - six-fold snow crystals: one sector's arms drawn six times, bevelled like ice.
#include <cmath>
#include <vector>
#include "chars.h"
#include "mt_common.h"

namespace {
constexpr float kPi = 3.14159265f;

struct Palette {
    PGrgb deep, body, lit, highlight, glow, ridge;
};
// Daylight ice, dawn-lit ice and moonlit ice.
constexpr Palette kDay{PGhex(0x5F8CC8), PGhex(0xBFE0FA), PGhex(0xF4FBFF), PGhex(0xFFFFFF), PGhex(0xCDEBFF), PGhex(0x8DB8E8)};
constexpr Palette kDawn{PGhex(0xB06E9A), PGhex(0xF4C8D4), PGhex(0xFFF1E4), PGhex(0xFFFFF4), PGhex(0xFFD0C0), PGhex(0xD8909E)};
constexpr Palette kMoon{PGhex(0x34408A), PGhex(0x8E9EE0), PGhex(0xDCE4FF), PGhex(0xFFFFFF), PGhex(0x9CB0FF), PGhex(0x5E6CC0)};

struct Crystal {
    float cx, cy, r, rot;
    int kind;
    uint32_t seed;
};

// Applies `sector` (drawing in a frame with the arm along +x) six times, mirrored across each arm.
template <class F>
void sixFold(cairo_t* cr, const Crystal& c, F&& sector) {
    for (int i = 0; i < 6; ++i)
        for (int m = 0; m < 2; ++m) {
            cairo_save(cr);
            cairo_translate(cr, c.cx, c.cy);
            cairo_rotate(cr, c.rot + float(i) * kPi / 3.0f);
            if (m) cairo_scale(cr, 1, -1);
            sector(cr);
            cairo_restore(cr);
        }
}

// A rectangular-ish blade along +x from x0 to x1 (half width w), ending in a point.
void blade(cairo_t* cr, float x0, float x1, float w, float tip) {
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x0, -w);
    cairo_line_to(cr, x1 - tip, -w);
    cairo_line_to(cr, x1, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A side branch leaving the arm at 60 degrees from (x, 0).
void branch(cairo_t* cr, float x, float len, float w) {
    cairo_save(cr);
    cairo_translate(cr, x, 0);
    cairo_rotate(cr, -kPi / 3.0f);
    cairo_move_to(cr, -w * 1.2f, w * 0.2f);
    cairo_line_to(cr, len - w * 1.5f, -w);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, len - w * 1.5f, w);
    cairo_line_to(cr, w * 0.6f, w * 1.2f);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void hexagon(cairo_t* cr, float x, float y, float r, float rot) {
    for (int i = 0; i < 6; ++i) {
        float a = rot + float(i) * kPi / 3.0f;
        if (i == 0) cairo_move_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
        else cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

// Body of one sector for each kind; the shape is the union over all twelve copies.
void sectorBody(cairo_t* cr, const Crystal& c) {
    float R = c.r;
    switch (c.kind) {
        case 0:   // stellar dendrite: long arms, side branches that shorten toward the tip
            blade(cr, 0, R, R * 0.045f, R * 0.08f);
            for (int i = 0; i < 5; ++i) {
                float x = R * (0.22f + 0.15f * float(i));
                float len = R * (0.36f - 0.06f * float(i));
                branch(cr, x, len, R * 0.026f);
                if (i < 3) {
                    cairo_save(cr);
                    cairo_translate(cr, x + std::cos(-kPi / 3) * len * 0.55f, std::sin(-kPi / 3) * len * 0.55f);
                    branch(cr, 0, len * 0.35f, R * 0.016f);
                    cairo_restore(cr);
                }
            }
            hexagon(cr, 0, 0, R * 0.16f, 0);
            cairo_fill(cr);
            break;
        case 1: {   // sectored plate: a broad hexagon whose facets are cut by ridges
            hexagon(cr, 0, 0, R * 0.92f, 0);
            cairo_fill(cr);
            break;
        }
        case 2:   // fern dendrite: fine, dense side branches
            blade(cr, 0, R, R * 0.035f, R * 0.06f);
            for (int i = 0; i < 11; ++i) {
                float x = R * (0.16f + 0.072f * float(i));
                float len = R * (0.30f - 0.022f * float(i)) * (i % 2 ? 0.7f : 1.0f);
                branch(cr, x, len, R * 0.015f);
            }
            hexagon(cr, 0, 0, R * 0.12f, 0);
            cairo_fill(cr);
            break;
        case 3:   // stellar plate: broad arms ending in paddles
            blade(cr, 0, R * 0.72f, R * 0.07f, 0);
            hexagon(cr, R * 0.8f, 0, R * 0.2f, 0);
            cairo_fill(cr);
            hexagon(cr, 0, 0, R * 0.3f, kPi / 6.0f);
            cairo_fill(cr);
            branch(cr, R * 0.48f, R * 0.17f, R * 0.04f);
            break;
        case 4:   // plate with a star inside and a thin outer rim of six short arms
            hexagon(cr, 0, 0, R * 0.6f, kPi / 6.0f);
            cairo_fill(cr);
            blade(cr, 0, R, R * 0.05f, R * 0.1f);
            branch(cr, R * 0.78f, R * 0.16f, R * 0.03f);
            break;
        default:   // capped star: dendrite arms carrying small plates
            blade(cr, 0, R * 0.95f, R * 0.04f, R * 0.06f);
            hexagon(cr, R * 0.55f, 0, R * 0.11f, 0);
            cairo_fill(cr);
            hexagon(cr, R * 0.86f, 0, R * 0.08f, 0);
            cairo_fill(cr);
            branch(cr, R * 0.3f, R * 0.22f, R * 0.026f);
            branch(cr, R * 0.7f, R * 0.14f, R * 0.02f);
            hexagon(cr, 0, 0, R * 0.22f, kPi / 6.0f);
            cairo_fill(cr);
            break;
    }
}

// Ridges: the spines of arms and branches and the facets' edges, raised in the bevel.
void sectorRidges(cairo_t* cr, const Crystal& c) {
    float R = c.r;
    cairo_set_line_width(cr, std::max(1.2f, R * 0.012f));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (c.kind) {
        case 1:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, R * 0.9f, 0);
            for (int i = 1; i < 4; ++i) {
                float x = R * 0.22f * float(i);
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + R * 0.12f, -R * 0.12f * 1.732f * 0.5f);
            }
            cairo_stroke(cr);
            hexagon(cr, 0, 0, R * 0.3f, 0);
            cairo_stroke(cr);
            break;
        case 3:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, R * 0.95f, 0);
            cairo_stroke(cr);
            hexagon(cr, R * 0.8f, 0, R * 0.12f, 0);
            cairo_stroke(cr);
            break;
        case 4:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, R * 0.95f, 0);
            cairo_stroke(cr);
            hexagon(cr, 0, 0, R * 0.45f, kPi / 6.0f);
            cairo_stroke(cr);
            hexagon(cr, 0, 0, R * 0.2f, 0);
            cairo_stroke(cr);
            break;
        default:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, R * 0.96f, 0);
            cairo_stroke(cr);
            break;
    }
}

void drawCrystal(PGimage& img, const Crystal& c, const Palette& P, float glowAmount) {
    PGmask body = PGshape(img.w, img.h, [&](cairo_t* cr) { sixFold(cr, c, [&](cairo_t* k) { sectorBody(k, c); }); });
    PGmask ridge = PGshape(img.w, img.h, [&](cairo_t* cr) { sixFold(cr, c, [&](cairo_t* k) { sectorRidges(k, c); }); });
    // A halo of light first: soft, partly transparent, so the crystal's border fades into the scene.
    PGmask glow = body;
    PGblur(glow, c.r * 0.07f);
    PGmask glow2 = body;
    PGblur(glow2, c.r * 0.16f);
    PGpaint(img, glow2, [&](float, float) { return PGwith(P.glow, 0.35f * glowAmount); });
    PGpaint(img, glow, [&](float, float) { return PGwith(P.glow, 0.45f * glowAmount); });
    // The bevel: height is the blurred body plus raised ridges.
    PGmask h = body;
    PGblur(h, std::max(2.0f, c.r * 0.018f));
    PGmask rb = PGmaskMul(ridge, body);
    PGblur(rb, std::max(1.5f, c.r * 0.01f));
    std::vector<float> height(size_t(img.w) * size_t(img.h));
    // A shallow six-sided pyramid under it all gives every sector its own facet angle.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            size_t i = size_t(y) * size_t(img.w) + size_t(x);
            float px = float(x) + 0.5f - c.cx, py = float(y) + 0.5f - c.cy;
            float hd = 0;
            for (int k = 0; k < 3; ++k) {
                float a = c.rot + kPi / 6.0f + float(k) * kPi / 3.0f;
                hd = std::max(hd, std::fabs(px * std::cos(a) + py * std::sin(a)));
            }
            float pyramid = (1.0f - PGclamp01(hd / c.r)) * (c.kind == 1 || c.kind == 4 ? 0.5f : 0.2f);
            height[i] = h.at(x, y) * (1.0f + pyramid) + rb.at(x, y) * 0.6f;
        }
    auto H = [&](int x, int y) {
        x = std::clamp(x, 0, img.w - 1);
        y = std::clamp(y, 0, img.h - 1);
        return height[size_t(y) * size_t(img.w) + size_t(x)];
    };
    float lx = -0.5f, ly = -0.65f, lz = 0.57f;
    PGpaint(img, body, [&](float x, float y) {
        int ix = int(x), iy = int(y);
        float gx = (H(ix + 1, iy) - H(ix - 1, iy)) * 0.5f, gy = (H(ix, iy + 1) - H(ix, iy - 1)) * 0.5f;
        float nx = -gx * 9.0f, ny = -gy * 9.0f, nz = 1.0f;
        float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        float d = (nx * lx + ny * ly + nz * lz) / nl;
        float dist = std::hypot(x - c.cx, y - c.cy) / c.r;
        // Ice is clearer (deeper colour) toward the centre and frosted white toward the tips.
        PGrgb base = PGmix(PGmix(P.body, P.deep, 0.35f), P.body, PGsmooth(0.0f, 0.8f, dist));
        float shade = PGclamp01((d - 0.57f) * 2.2f + 0.5f);
        PGrgb col = shade < 0.5f ? PGmix(P.deep, base, shade * 2.0f) : PGmix(base, P.lit, (shade - 0.5f) * 2.0f);
        float shine = std::pow(PGclamp01(d), 24.0f);
        col = PGmix(col, P.highlight, shine * 0.8f);
        float frost = PGfbm2(x / 3.0f, y / 3.0f, 2, c.seed) * 0.03f;
        return PGwith(PGscale(col, 1.0f + frost));
    });
    PGpaint(img, rb, [&](float, float) { return PGwith(P.lit, 0.35f); });
    // Glints at the six tips.
    for (int i = 0; i < 6; ++i) {
        float a = c.rot + float(i) * kPi / 3.0f;
        float tx = c.cx + std::cos(a) * c.r * 0.9f, ty = c.cy + std::sin(a) * c.r * 0.9f;
        MTglint(img, tx, ty, c.r * (i % 2 ? 0.1f : 0.16f), P.highlight, 0.9f * glowAmount);
    }
}
}  // namespace

void MTcrystal(PGimage& img, int kind, int variant) {
    const Palette* warm = (kind % 2 == 0) ? &kDawn : &kMoon;
    const Palette& P = variant == 0 ? kDay : *warm;
    PGrng rng(uint32_t(5000 + kind));
    float tilt = rng.range(-0.09f, 0.09f);
    Crystal c{300, 226, 196, -kPi / 2.0f + tilt, kind, uint32_t(5100 + kind)};
    if (kind == 1 || kind == 4) c.r = 176;
    MTdrift(img, variant == 0 ? FGdaylight() : (warm == &kDawn ? FGdusk() : FGnight()), 424, uint32_t(5200 + kind));
    drawCrystal(img, c, P, variant == 0 ? 0.8f : 1.0f);
    // The lowest tip sinks into the drift: a little snow heaped in front of it.
    FGlight L = variant == 0 ? FGdaylight() : (warm == &kDawn ? FGdusk() : FGnight());
    float tipX = c.cx + std::cos(c.rot + kPi) * c.r, tipY = c.cy + std::sin(c.rot + kPi) * c.r;
    MTheap(img, L, tipX, tipY - 24, 90, uint32_t(5300 + kind));
}
