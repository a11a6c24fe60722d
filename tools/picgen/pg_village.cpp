// pg_village.cpp - snow-roofed houses with lit windows, their glow, and chimney smoke.
#include <cmath>
#include "pg_scene.h"

namespace {
// Builds houses from cairo masks painted one over another, and adds window glow and smoke as
// separate effects. PGhouse works from back to front: walls, windows, chimney, roof, then the snow
// on the gable, so later shapes cover the rough ends of earlier ones and the order matters. Its
// colours pass through fogged as the last step, which fades the house evenly into the distance.
// PGwindowGlow adds light to pixels already there, while PGsmoke paints a blurred column over
// them.
PGrgb fogged(PGrgb c, const PGhouseParams& p) { return PGmix(c, p.fog, p.fogAmount); }

void windowPane(PGimage& img, const PGhouseParams& p, float x, float y, float w, float h) {
    PGmask frame = PGshape(img.w, img.h, [&](cairo_t* cr) {
        // A solid block 1.2 pixels larger on each side; the pane painted over it leaves just the
        // border showing.
        cairo_rectangle(cr, x - 1.2, y - 1.2, w + 2.4, h + 2.4);
        cairo_fill(cr);
    });
    PGpaint(img, frame, [&](float, float) { return PGwith(fogged(p.trim, p)); });
    PGmask pane = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    });
    PGrgb dark = PGmix(p.wallShade, PGrgb{0.05f, 0.06f, 0.12f}, 0.6f);
    PGpaint(img, pane, [&](float px, float py) {
        // Brighter toward the lower middle, where the lamp inside stands.
        float cx = (px - x) / w - 0.5f, cy = (py - y) / h - 0.65f;
        // Full brightness at the lamp, falling with distance but held at 0.55 or more: half a pane
        // away it is about 0.75.
        float k = 1.0f - PGclamp01(std::sqrt(cx * cx + cy * cy) * 1.1f) * 0.45f;
        PGrgb lit = PGscale(p.window, k);
        return PGwith(fogged(PGmix(dark, lit, p.windowLight), p));
    });
    PGmask bars = PGshape(img.w, img.h, [&](cairo_t* cr) {
        // The minimum keeps the bars visible on small, distant windows.
        cairo_set_line_width(cr, std::max(0.8f, w * 0.1f));
        cairo_move_to(cr, x + w * 0.5f, y);
        cairo_line_to(cr, x + w * 0.5f, y + h);
        cairo_move_to(cr, x, y + h * 0.45f);
        cairo_line_to(cr, x + w, y + h * 0.45f);
        cairo_stroke(cr);
    });
    PGpaint(img, bars, [&](float, float) { return PGwith(fogged(p.trim, p)); });
    // A sill of snow under the window.
    PGmask sill = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, x - 2.5, y + h + 1.0);
        cairo_curve_to(cr, x, y + h - 1.5, x + w, y + h - 1.5, x + w + 2.5, y + h + 1.0);
        cairo_curve_to(cr, x + w + 1.0, y + h + 3.0, x - 1.0, y + h + 3.0, x - 2.5, y + h + 1.0);
        cairo_fill(cr);
    });
    PGpaint(img, sill, [&](float, float) { return PGwith(fogged(p.roofSnow, p)); });
}
}  // namespace

void PGhouse(PGimage& img, const PGhouseParams& p) {
    // The gable front takes 55% of the width and the side wall the rest: 55 and 45 for a house 100
    // wide.
    float fw = p.width * 0.55f, sw = p.width - fw;
    // Rows grow downward. With baseY = 400, height = 60 and roofHeight = 40, the walls end at 340
    // and the gable peaks at 300.
    float top = p.baseY - p.height, apexY = top - p.roofHeight, apexX = p.x + fw * 0.5f;
    float over = p.width * 0.06f;
    uint32_t s = p.seed;
    // Walls: the gable front and the side wall in shade.
    PGmask front = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, p.x, p.baseY);
        cairo_line_to(cr, p.x, top);
        cairo_line_to(cr, apexX, apexY);
        cairo_line_to(cr, p.x + fw, top);
        cairo_line_to(cr, p.x + fw, p.baseY);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, front, [&](float x, float y) {
        // Noise stretched far along x and tight along y reads as horizontal boards.
        float planks = PGfbm2(x / 30.0f, y / 2.2f, 2, s) * 0.06f;
        float up = PGclamp01((p.baseY - y) / (p.height + p.roofHeight));
        return PGwith(fogged(PGscale(p.wall, 0.92f + planks + up * 0.08f), p));
    });
    PGmask side = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_rectangle(cr, p.x + fw, top, sw, p.height);
        cairo_fill(cr);
    });
    PGpaint(img, side, [&](float x, float y) {
        float planks = PGfbm2(x / 30.0f, y / 2.2f, 2, s + 1) * 0.05f;
        return PGwith(fogged(PGscale(p.wallShade, 0.95f + planks), p));
    });
    for (int i = 0; i < p.windows; ++i) {
        // Window centres split the side wall into equal parts. Two windows on a wall 45 wide sit
        // at 15 and 30, each 8.25 wide; with no windows the loop does nothing.
        float ww = sw / float(p.windows + 1) * 0.55f, wh = p.height * 0.36f;
        float wx = p.x + fw + sw * float(i + 1) / float(p.windows + 1) - ww * 0.5f;
        windowPane(img, p, wx, top + p.height * 0.3f, ww, wh);
    }
    // The gable has a window of its own, centred under the peak and not counted in p.windows.
    windowPane(img, p, apexX - fw * 0.13f, top + p.height * 0.25f, fw * 0.26f, p.height * 0.38f);
    // Chimney behind the roof snow.
    if (p.chimney) {
        float cx = apexX + sw * 0.65f, cw = p.width * 0.07f;
        PGmask ch = PGshape(img.w, img.h, [&](cairo_t* cr) {
            // The stack reaches 65% of the way down the roof. The roof painted later hides its
            // lower end, so the chimney has to come first.
            cairo_rectangle(cr, cx, apexY - p.roofHeight * 0.15f, cw, p.roofHeight * 0.8f);
            cairo_fill(cr);
        });
        PGpaint(img, ch, [&](float, float) { return PGwith(fogged(PGmix(p.trim, p.wallShade, 0.4f), p)); });
        PGmask cap = PGshape(img.w, img.h, [&](cairo_t* cr) {
            float y = apexY - p.roofHeight * 0.15f;
            cairo_move_to(cr, cx - 2, y + 1);
            cairo_curve_to(cr, cx, y - 5, cx + cw, y - 5, cx + cw + 2, y + 1);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        PGpaint(img, cap, [&](float, float) { return PGwith(fogged(p.roofSnow, p)); });
    }
    // The snow-covered roof over the side, with a thick rounded eave.
    PGmask roof = PGshape(img.w, img.h, [&](cairo_t* cr) {
        // The ridge runs back from the gable's peak by the width of the side wall, and the slope
        // drops from there to an eave that overhangs the right corner.
        cairo_move_to(cr, apexX, apexY - 3);
        cairo_line_to(cr, apexX + sw + 1, apexY - 3);
        cairo_line_to(cr, p.x + p.width + over, top + 1);
        cairo_curve_to(cr, p.x + p.width + over + 1, top + 6, p.x + p.width + over - 4, top + 7, p.x + p.width - over,
                       top + 6);
        cairo_line_to(cr, p.x + fw + 2, top + 6);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, roof, [&](float x, float y) {
        // 0 at the ridge and 1 at the eave; the 6 matches how far the eave hangs below the wall
        // top, and keeps the divisor above zero for a flat roof.
        float t = PGclamp01((y - apexY) / (top - apexY + 6));
        float n = PGfbm2(x / 14.0f, y / 4.0f, 2, s + 2) * 0.04f;
        PGrgb c = PGmix(p.roofSnow, p.roofShade, t * 0.55f);
        return PGwith(fogged(PGscale(c, 1.0f + n), p));
    });
    // Snow along the two rafters of the gable.
    PGmask rim = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, std::max(2.0f, p.roofHeight * 0.16f));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, p.x - over, top + 2);
        cairo_line_to(cr, apexX, apexY - 2);
        // The right rafter overhangs half as far as the left, since the roof slope carries on from
        // that side.
        cairo_line_to(cr, p.x + fw + over * 0.5f, top + 2);
        cairo_stroke(cr);
    });
    PGpaint(img, rim, [&](float x, float) {
        float k = x < apexX ? 1.0f : 0.9f;
        return PGwith(fogged(PGscale(p.roofSnow, k), p));
    });
}

void PGwindowGlow(PGimage& img, float x, float y, float r, PGrgb colour, float strength) {
    // Four radii out the glow is down to about 1% of its strength, so the box edge does not show.
    PGbox box{int(x - r * 4), int(y - r * 4), int(x + r * 4) + 1, int(y + r * 4) + 1};
    // Pixels are addressed directly below, so the box is cut to the canvas. A glow wholly outside
    // leaves an empty range and draws nothing.
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, img.w), std::min(box.y1, img.h)};
    for (int yy = box.y0; yy < box.y1; ++yy)
        for (int xx = box.x0; xx < box.x1; ++xx) {
            float dx = (float(xx) + 0.5f - x) / r, dy = (float(yy) + 0.5f - y) / r;
            float k = strength / (1.0f + (dx * dx + dy * dy) * 1.5f) * std::exp(-(dx * dx + dy * dy) * 0.08f);
            float* p = img.at(xx, yy);
            p[0] += colour.r * k * p[3];
            p[1] += colour.g * k * p[3];
            p[2] += colour.b * k * p[3];
        }
}

void PGsmoke(PGimage& img, float x, float y, float height, PGrgb colour, float opacity, uint32_t seed) {
    PGrng rng(seed);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        for (int i = 0; i < 40; ++i) {
            float t = float(i) / 40.0f;
            // Noise makes the column waver, and the squared term bends it to the right, by about a
            // third of the height at the top.
            float px = x + PGfbm1(t * 2.5f, 2, seed) * height * 0.25f + t * t * height * 0.35f;
            float py = y - t * height;
            // Puffs widen as they rise: for a height of 100 the radius goes from 2 to about 10.8.
            float r = 2.0f + t * height * 0.09f;
            // Without a new sub-path cairo would join each circle to the last one with a straight
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, px + rng.signedUnit() * r * 0.3f, py, r, 0, 6.2832);
        }
        // One fill for the 40 puffs merges them, so overlaps do not build up in opacity.
        cairo_fill(cr);
    });
    PGblur(m, 3.0f);
    PGpaint(img, m, [&](float, float py) {
        float t = PGclamp01((y - py) / height);
        // Thin at the chimney mouth, densest soon after, then fading to nothing at the top;
        // halfway up, half the opacity is left.
        return PGwith(colour, opacity * (1.0f - t) * PGsmooth(0.0f, 0.08f, t));
    });
}
