// fig_face.cpp - coal and berry eyes, carrot noses, pebble smiles, beaks and blush.
#include <cmath>
#include "fig_parts.h"

namespace {
// Shared by coal eyes, their lids and pebbles, so the parts match.
constexpr PGrgb kCoal = PGhex(0x1E1D26);

// Draws a unit circle through a moved, turned and stretched coordinate system. Both radii must be
// non-zero, since cairo rejects a scale of zero. The mask has the picture's size, which lets it be
// multiplied with other masks.
PGmask ellipseMask(const PGimage& img, float x, float y, float rx, float ry, float angle = 0) {
    return PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        // Cairo keeps the path as already transformed, so restoring before the fill leaves the
        // ellipse intact.
        cairo_restore(cr);
        cairo_fill(cr);
    });
}

// An arc of a closed or laughing eye: bowed down (content) or up (laughing).
void eyeArc(PGimage& img, float x, float y, float r, bool up, PGrgb colour) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, r * 0.55f);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Rows grow downward, so the laughing arc needs a negative offset. The curve reaches three
        // quarters of it: 0.675 r above the ends, or 0.525 r below them when closed.
        float b = up ? -r * 0.9f : r * 0.7f;
        cairo_move_to(cr, x - r * 1.05f, y);
        cairo_curve_to(cr, x - r * 0.5f, y + b, x + r * 0.5f, y + b, x + r * 1.05f, y);
        cairo_stroke(cr);
    });
    PGpaint(img, m, [&](float, float) { return PGwith(colour); });
}

void glint(PGimage& img, float x, float y, float r, float opacity) {
    PGmask g = ellipseMask(img, x, y, r, r);
    PGpaint(img, g, [&](float, float) { return PGwith(PGhex(0xFFFFFF), opacity); });
}
}  // namespace

// Closed and happy eyes are a single arc and return early; the others are a shaded ellipse with
// details on top. The look values move just the main glint, so they have no effect on closed,
// happy or sleepy eyes.
void FGcoalEye(PGimage& img, float x, float y, float r, FGeye style, float lookX, float lookY) {
    if (style == FG_EYE_CLOSED || style == FG_EYE_HAPPY) {
        eyeArc(img, x, y, r, style == FG_EYE_HAPPY, kCoal);
        return;
    }
    float s = style == FG_EYE_WIDE ? 1.25f : 1.0f;
    PGmask m = ellipseMask(img, x, y, r * s, r * s * 1.12f);
    if (style == FG_EYE_SLEEPY) {
        // Heavy lids: only the lower half shows.
        PGmask lid = PGmaskFrom(img.w, img.h, m.box, [&](float, float py) { return (py - (y - r * 0.1f)) + 0.5f; });
        // The cut lies a tenth of a radius above the centre. Multiplying keeps the ellipse's
        // smooth outline below it.
        m = PGmaskMul(m, lid);
    }
    PGpaint(img, m, [&](float px, float py) {
        float t = PGclamp01((py - (y - r)) / (2 * r));
        float n = PGfbm2(px / 1.5f, py / 1.5f, 1, 7) * 0.05f;
        return PGwith(PGscale(PGmix(PGhex(0x3A3946), kCoal, t), 1.0f + n));
    });
    if (style != FG_EYE_SLEEPY) {
        // The main glint sits up and to the left, and follows the gaze by up to 0.2 r for look
        // values within -1 to 1. The smaller one below stays fixed, which keeps the eye looking
        // round.
        glint(img, x - r * 0.32f + lookX * r * 0.2f, y - r * 0.38f + lookY * r * 0.2f, r * 0.3f * s, 0.95f);
        glint(img, x + r * 0.3f, y + r * 0.35f, r * 0.12f * s, 0.6f);
    } else {
        // The stroke spans roughly 0.33 r above the centre to 0.03 r below it, so it covers the
        // straight cut made by the lid mask.
        PGmask lidLine = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_set_line_width(cr, r * 0.35f);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, x - r * 1.15f, y - r * 0.15f);
            cairo_line_to(cr, x + r * 1.15f, y - r * 0.15f);
            cairo_stroke(cr);
        });
        PGpaint(img, lidLine, [&](float, float) { return PGwith(kCoal); });
    }
}

// Builds the eye as stacked discs, back to front: dark rim, iris, pupil, then either a lid or two
// glints. Changing the order would bury the smaller discs.
void FGirisEye(PGimage& img, float x, float y, float r, PGrgb iris, FGeye style, float lookX, float lookY) {
    if (style == FG_EYE_CLOSED || style == FG_EYE_HAPPY) {
        eyeArc(img, x, y, r * 0.9f, style == FG_EYE_HAPPY, PGhex(0x2A2630));
        return;
    }
    PGmask rim = ellipseMask(img, x, y, r, r);
    PGpaint(img, rim, [&](float, float) { return PGwith(PGhex(0x2A2630)); });
    // Leaves a dark ring 0.16 r wide around the iris.
    float ir = r * 0.84f;
    PGmask ring = ellipseMask(img, x, y, ir, ir);
    PGpaint(img, ring, [&](float px, float py) {
        float dx = (px - x) / ir, dy = (py - y) / ir;
        float d = std::sqrt(dx * dx + dy * dy);
        // A whole number of rays makes the pattern join up where atan2 jumps from pi to -pi.
        // Brightness varies between 0.8 and 1.
        float rays = 0.9f + 0.1f * std::sin(std::atan2(dy, dx) * 23.0f);
        PGrgb c = PGscale(iris, (0.75f + 0.35f * d) * rays);
        c = PGmix(c, PGscale(iris, 0.5f), PGsmooth(0.8f, 1.0f, d));
        return PGwith(c);
    });
    float pr = ir * (style == FG_EYE_WIDE ? 0.62f : 0.5f);
    // With look values within -1 to 1 the pupil stays inside the iris. Even the wide pupil,
    // looking diagonally, reaches about 0.83 r against the iris radius of 0.84 r.
    float px0 = x + lookX * r * 0.22f, py0 = y + lookY * r * 0.22f;
    PGmask pupil = ellipseMask(img, px0, py0, pr, pr);
    PGpaint(img, pupil, [&](float, float) { return PGwith(PGhex(0x121018)); });
    if (style == FG_EYE_SLEEPY) {
        // A lid of feathers drawn over the upper half.
        PGmask lid = PGmaskFrom(img.w, img.h, rim.box, [&](float, float py) { return (y - r * 0.05f) - py + 0.5f; });
        // The lid mask is a straight cut across the rim's box; multiplying by the rim trims it to
        // the round eye.
        lid = PGmaskMul(lid, PGmaskScale(rim, 1.0f));
        PGpaint(img, lid, [&](float, float py) {
            return PGwith(PGmix(PGhex(0xF4F6FB), PGhex(0xC9D0E4), PGclamp01((py - (y - r)) / r)));
        });
        // Leaves before the glints, which would otherwise shine on top of the lid.
        return;
    }
    glint(img, px0 - pr * 0.45f, py0 - pr * 0.5f, pr * 0.38f, 0.95f);
    glint(img, px0 + pr * 0.5f, py0 + pr * 0.45f, pr * 0.15f, 0.6f);
}

// Wide and sleepy have no form of their own here and are drawn as the open berry.
void FGberryEye(PGimage& img, float x, float y, float r, FGeye style) {
    if (style == FG_EYE_CLOSED || style == FG_EYE_HAPPY) {
        eyeArc(img, x, y, r, style == FG_EYE_HAPPY, PGhex(0xA3182A));
        return;
    }
    PGmask m = ellipseMask(img, x, y, r, r * 1.05f);
    PGpaint(img, m, [&](float px, float py) {
        // Distance is measured from a point up and to the left of the centre, so the bright red
        // lies there and darkens towards the lower right.
        float dx = (px - x + r * 0.3f) / r, dy = (py - y + r * 0.35f) / r;
        float d = PGclamp01(std::sqrt(dx * dx + dy * dy) * 0.7f);
        return PGwith(PGmix(PGhex(0xF0404A), PGhex(0x8E0F22), d));
    });
    glint(img, x - r * 0.35f, y - r * 0.4f, r * 0.28f, 0.9f);
}

// The carrot is described in its own coordinates, u from root to tip and v across. P turns these
// into picture positions for the outline, and the painting step turns pixels back to place the
// colours.
void FGcarrot(PGimage& img, float x, float y, float length, float thick, float angle) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // A positive angle tips the point downward. With length 38 and angle 0.18 the tip lands about
    // 37.4 right and 6.8 below the root.
    auto P = [&](float u, float v) { return std::pair<float, float>{x + u * ca - v * sa, y + u * sa + v * ca}; };
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        auto [ax, ay] = P(0, -thick);
        cairo_move_to(cr, ax, ay);
        auto [b1x, b1y] = P(length * 0.45f, -thick * 0.75f);
        auto [b2x, b2y] = P(length * 0.85f, -thick * 0.2f);
        auto [tx, ty] = P(length, 0);
        cairo_curve_to(cr, b1x, b1y, b2x, b2y, tx, ty);
        auto [c1x, c1y] = P(length * 0.85f, thick * 0.2f);
        auto [c2x, c2y] = P(length * 0.45f, thick * 0.75f);
        auto [dx, dy] = P(0, thick);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, dx, dy);
        auto [ex, ey] = P(-thick * 0.35f, 0);
        cairo_curve_to(cr, ex, dy, ex, ay, ax, ay);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        // The inverse of P, so shading and rings turn with the carrot. Length must be non-zero for
        // the division that follows.
        float u = (px - x) * ca + (py - y) * sa, v = -(px - x) * sa + (py - y) * ca;
        // Approximates the taper: full thickness at the root, a fifth of it at the tip. The added
        // 0.01 keeps the next division from hitting zero.
        float half = thick * (1.0f - PGclamp01(u / length) * 0.8f) + 0.01f;
        float across = v / half;   // -1 top .. 1 bottom
        // Grooves appear where the wave comes near its peaks and darken by at most 18%. They are
        // weaker along the middle and reach full strength from about a third of the way to the
        // edge.
        float rings = PGsmooth(0.75f, 0.95f, std::fabs(std::sin(u * 0.55f + 1.0f))) * 0.18f * PGsmooth(0.2f, 0.6f, std::fabs(across) + 0.3f);
        PGrgb c = PGmix(PGhex(0xFFA04A), PGhex(0xD2561C), PGclamp01(across * 0.5f + 0.5f));
        c = PGscale(c, 1.0f - rings);
        return PGwith(c);
    });
}

void FGpebbleMouth(PGimage& img, float cx, float cy, float width, float curve, int pebbles, float r) {
    for (int i = 0; i < pebbles; ++i) {
        // A single pebble goes in the centre, which also avoids dividing by zero. Five give t =
        // -1, -0.5, 0, 0.5 and 1.
        float t = pebbles == 1 ? 0.0f : float(i) / float(pebbles - 1) * 2.0f - 1.0f;
        // A parabola, lowest in the middle: with curve 5 those five pebbles drop by 0, 3.75, 5,
        // 3.75 and 0, a smile. A negative curve would make a frown.
        float x = cx + t * width * 0.5f, y = cy + curve * (1.0f - t * t);
        // End pebbles are 15% smaller. The seed comes from the index alone, so the same place in
        // the row gets the same irregular outline in any figure.
        FGcoal(img, x, y, r * (1.0f - 0.15f * std::fabs(t)), uint32_t(i) * 13u + 5u);
    }
}

void FGlineMouth(PGimage& img, float cx, float cy, float width, float curve, float thick, PGrgb colour) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, thick);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - width * 0.5f, cy);
        // The middle of the stroke drops by three quarters of curve, so a value of 7 lowers it
        // 5.25 pixels.
        cairo_curve_to(cr, cx - width * 0.2f, cy + curve, cx + width * 0.2f, cy + curve, cx + width * 0.5f, cy);
        cairo_stroke(cr);
    });
    PGpaint(img, m, [&](float, float) { return PGwith(colour); });
}

void FGopenMouth(PGimage& img, float cx, float cy, float w, float h, PGrgb inside) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - w * 0.5f, cy);
        cairo_curve_to(cr, cx - w * 0.3f, cy - h * 0.12f, cx + w * 0.3f, cy - h * 0.12f, cx + w * 0.5f, cy);
        cairo_curve_to(cr, cx + w * 0.4f, cy + h, cx - w * 0.4f, cy + h, cx - w * 0.5f, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    // The given colour is mixed in by at most 30%, so the mouth stays a dark hollow that lightens
    // towards the bottom. h must be non-zero.
    PGpaint(img, m, [&](float, float py) { return PGwith(PGmix(PGhex(0x3A1420), inside, PGclamp01((py - cy) / h) * 0.3f)); });
    PGmask tongue = ellipseMask(img, cx, cy + h * 0.72f, w * 0.26f, h * 0.26f);
    // The tongue reaches down to 0.98 h while the lower lip stops at 0.75 h, so it has to be
    // trimmed to the mouth.
    tongue = PGmaskMul(tongue, m);
    PGpaint(img, tongue, [&](float, float) { return PGwith(PGhex(0xE2687A)); });
}

void FGblush(PGimage& img, float x, float y, float r, PGrgb colour, float strength) {
    PGmask m = ellipseMask(img, x, y, r, r * 0.62f);
    // Blurred before painting so the cheek colour fades out without a visible outline.
    PGblur(m, r * 0.35f);
    PGatop(img, m, [&](float, float) { return PGwith(colour, strength); });
}

void FGbeak(PGimage& img, float x, float y, float size, PGrgb colour, bool open) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, x - size * 0.6f, y - size * 0.3f);
        cairo_curve_to(cr, x - size * 0.2f, y - size * 0.55f, x + size * 0.2f, y - size * 0.55f, x + size * 0.6f, y - size * 0.3f);
        // An open beak has its tip raised from 0.8 to 0.5 of the size, and gains the dark gap
        // drawn below.
        cairo_curve_to(cr, x + size * 0.3f, y + size * 0.2f, x + size * 0.1f, y + size * 0.7f, x, y + size * (open ? 0.5f : 0.8f));
        cairo_curve_to(cr, x - size * 0.1f, y + size * 0.7f, x - size * 0.3f, y + size * 0.2f, x - size * 0.6f, y - size * 0.3f);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float) {
        return PGwith(PGmix(PGscale(colour, 1.1f), PGscale(colour, 0.75f), PGclamp01((px - x) / size + 0.5f)));
    });
    if (open) {
        PGmask gap = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_set_line_width(cr, size * 0.12f);
            cairo_move_to(cr, x - size * 0.4f, y + size * 0.05f);
            cairo_line_to(cr, x + size * 0.4f, y + size * 0.05f);
            cairo_stroke(cr);
        });
        // Trimmed to the beak, so the gap line cannot stick out at the sides.
        gap = PGmaskMul(gap, m);
        PGpaint(img, gap, [&](float, float) { return PGwith(PGhex(0x4A2A20)); });
    }
}

// A rough nine-cornered lump, used for buttons and mouth pebbles. The same seed gives the same
// outline.
void FGcoal(PGimage& img, float x, float y, float r, uint32_t seed) {
    PGrng rng(seed);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        int n = 9;
        for (int i = 0; i <= n; ++i) {
            float a = float(i) / float(n) * 6.28319f;
            float k = 1.0f + rng.signedUnit() * 0.12f;
            // The last pass closes the path instead of adding a point; its own random radius would
            // otherwise put an extra corner beside the first.
            if (i == n) cairo_close_path(cr);
            else if (i == 0) cairo_move_to(cr, x + std::cos(a) * r * k, y + std::sin(a) * r * k);
            else cairo_line_to(cr, x + std::cos(a) * r * k, y + std::sin(a) * r * k);
        }
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        // The gradient runs diagonally, lighter at the upper left, and is halfway at the centre.
        float t = PGclamp01(((px - x) + (py - y)) / (2 * r) + 0.5f);
        return PGwith(PGmix(PGhex(0x4A4856), kCoal, t));
    });
    glint(img, x - r * 0.35f, y - r * 0.35f, r * 0.22f, 0.55f);
}
