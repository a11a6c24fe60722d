// fig_props.cpp - twig arms, mittens, leaves, a lantern, a snowdrop and a broom for the figures.
#include <cmath>
#include <vector>
#include "fig_parts.h"

namespace {
// Paints the hand props of the figures straight into the caller's image. Each part takes the same
// path: a cairo outline is turned into a mask by PGshape, and PGpaint then fills that mask with a
// colour worked out per pixel. Later layers cover earlier ones, so the order of the paint calls is
// part of the drawing. The twig arm first grows a list of segments and strokes that one list
// several times, while the snowdrop borrows the leaf for its foliage. Proportions mostly follow
// the size arguments, but some textures and the broom are fixed in pixels.
struct Seg {
    float x0, y0, x1, y1, w;
};

// Grows one branch as a chain of three segments appended to out. Only a call with depth above 0
// sprouts a side shoot and end fingers, and it passes them depth 0, so recursion stops after one
// level. The order of rng draws is part of the shape: an extra draw changes everything grown after
// it.
void twig(PGrng& rng, std::vector<Seg>& out, float x, float y, float ang, float len, float w, int depth) {
    int steps = 3;
    for (int i = 0; i < steps; ++i) {
        // The turn accumulates in ang, so the branch bends gradually, and the final heading is the
        // one the fingers fan around.
        ang += rng.signedUnit() * 0.22f;
        float nx = x + std::cos(ang) * len / float(steps), ny = y + std::sin(ang) * len / float(steps);
        // The taper compounds because w is overwritten with nw below. A width of 10 becomes about
        // 9.3, then 7.9, then 6.2.
        float nw = w * (1.0f - 0.22f * float(i + 1) / float(steps));
        out.push_back({x, y, nx, ny, nw});
        // The side shoot can only leave from the end of the middle step. The depth test comes
        // first, so depth 0 branches spend no random number here.
        if (depth > 0 && i == 1 && rng.uniform() < 0.8f) {
            float side = rng.uniform() < 0.5f ? -1.0f : 1.0f;
            twig(rng, out, nx, ny, ang + side * rng.range(0.5f, 0.9f), len * 0.35f, nw * 0.6f, 0);
        }
        x = nx;
        y = ny;
        w = nw;
    }
    if (depth > 0) {
        // Fingers: two or three short forks at the end.
        int fingers = 2 + rng.below(2);
        for (int f = 0; f < fingers; ++f) {
            // Centres the fan on the branch heading: two fingers sit at -0.275 and +0.275 radians,
            // three at -0.55, 0 and +0.55, each with a little jitter.
            float a = ang + (float(f) - float(fingers - 1) * 0.5f) * 0.55f + rng.signedUnit() * 0.1f;
            twig(rng, out, x, y, a, len * rng.range(0.22f, 0.32f), w * 0.7f, 0);
        }
    }
}
}  // namespace

// Grows the segments once and strokes them as bark, highlight and optional snow, so the three
// layers line up without repeating any random draw.
void FGtwigArm(PGimage& img, float x, float y, float angle, float length, float width, PGrgb bark, uint32_t seed,
               bool snowOnTop) {
    PGrng rng(seed);
    std::vector<Seg> segs;
    twig(rng, segs, x, y, angle, length, width, 1);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Each segment needs its own stroke because cairo applies one line width to the whole
        // path. The round caps close the gaps at bends and where the width steps down.
        for (const Seg& s : segs) {
            cairo_set_line_width(cr, std::max(0.9f, s.w));
            cairo_move_to(cr, s.x0, s.y0);
            cairo_line_to(cr, s.x1, s.y1);
            cairo_stroke(cr);
        }
    });
    PGpaint(img, m, [&](float px, float py) {
        float n = PGfbm2(px / 2.0f, py / 2.0f, 2, seed) * 0.12f;
        return PGwith(PGscale(bark, 0.95f + n));
    });
    // A lighter upper edge on every twig.
    PGmask hl = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (const Seg& s : segs) {
            cairo_set_line_width(cr, std::max(0.5f, s.w * 0.35f));
            // On a level twig the highlight covers 0.075 to 0.425 of the width above the centre
            // line, inside the bark edge at 0.5.
            cairo_move_to(cr, s.x0, s.y0 - s.w * 0.25f);
            cairo_line_to(cr, s.x1, s.y1 - s.w * 0.25f);
            cairo_stroke(cr);
        }
    });
    // The shift is straight up whatever the twig's direction, so on steep twigs it runs past the
    // end. Multiplying by the bark mask trims that away.
    hl = PGmaskMul(hl, m);
    PGpaint(img, hl, [&](float, float) { return PGwith(PGscale(bark, 1.45f), 0.6f); });
    if (!snowOnTop) return;
    PGmask snow = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (const Seg& s : segs) {
            float dx = s.x1 - s.x0, dy = s.y1 - s.y0, l = std::sqrt(dx * dx + dy * dy) + 1e-5f;
            // flat is 1 for a level twig and 0 for an upright one. The 0.7 limit keeps snow on
            // twigs within about 17 degrees of level, and the small term in l keeps a zero-length
            // segment from dividing by zero.
            float flat = 1.0f - std::fabs(dy) / l;
            if (flat < 0.7f || s.w < 3.0f) continue;
            cairo_set_line_width(cr, s.w * 0.55f * flat);
            // Snow is trimmed by 15% at both ends and lifted so that it rests on the bark. A level
            // twig of width 4 has its edge 2 above the centre line, and its snow spans 1.1 to 3.3.
            cairo_move_to(cr, s.x0 + dx * 0.15f, s.y0 + dy * 0.15f - s.w * 0.55f);
            cairo_line_to(cr, s.x1 - dx * 0.15f, s.y1 - dy * 0.15f - s.w * 0.55f);
            cairo_stroke(cr);
        }
    });
    PGpaint(img, snow, [&](float, float py) { return PGwith(PGmix(PGhex(0xFFFFFF), PGhex(0xDDE4F2), PGclamp01(std::fmod(py, 3.0f) / 6.0f))); });
}

// The shape turns with angle, local +x pointing to the fingertips and the cuff lying on the -x
// side. Shading uses unrotated pixel offsets, so the light stays at the upper left however the
// hand points.
void FGmitten(PGimage& img, float x, float y, float r, float angle, const FGknit& k) {
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        // The scale is undone before filling, but the path is not part of cairo's saved state, so
        // the stretched ellipse survives the restore.
        cairo_save(cr);
        cairo_scale(cr, r * 1.15f, r);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, r * 0.2f, -r * 0.85f);
        cairo_rotate(cr, -0.5);
        cairo_scale(cr, r * 0.32f, r * 0.5f);
        cairo_arc(cr, 0, 0, 1, 0, 6.28319);
        cairo_restore(cr);
        cairo_fill(cr);
        // The cuff runs from -1.45r to -0.95r and the palm reaches -1.15r, so the two overlap
        // without a gap.
        cairo_rectangle(cr, -r * 1.45f, -r * 0.62f, r * 0.5f, r * 1.24f);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        float dx = (px - x) / r, dy = (py - y) / r;
        float l = PGclamp01(0.65f - dx * 0.25f - dy * 0.4f);
        float stitch = 0.94f + 0.06f * std::sin(px * 1.8f) * std::sin(py * 1.8f);
        return PGwith(PGscale(PGmix(k.shade, k.base, l), stitch));
    });
}

void FGleaf(PGimage& img, float x, float y, float angle, float length, float width, PGrgb colour, PGrgb vein) {
    float ca = std::cos(angle), sa = std::sin(angle);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, length * 0.25f, -width * 0.75f, length * 0.7f, -width * 0.6f, length, 0);
        cairo_curve_to(cr, length * 0.7f, width * 0.6f, length * 0.25f, width * 0.75f, 0, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, m, [&](float px, float py) {
        // Undoes the rotation used for the outline: u is the distance from base toward tip, v the
        // signed distance from the midrib.
        float u = (px - x) * ca + (py - y) * sa, v = -(px - x) * sa + (py - y) * ca;
        float t = PGclamp01(u / length);
        float side = v / (width * 0.5f + 1e-3f);
        // The midrib has a fixed pixel width, not one scaled to the leaf: one pixel off centre it
        // is down to about 29% of its strength. It fades to nothing at the tip.
        float veinK = std::exp(-v * v / 0.8f) * (1.0f - t) * 0.8f;
        // Side veins at an angle from the midrib.
        float sideVein = PGsmooth(0.85f, 0.97f, std::fabs(std::sin((u - std::fabs(v) * 1.2f) * 0.5f))) * 0.25f;
        // The negative v side is lighter. For a leaf pointing straight up, v equals px - x, so its
        // right half is the darker one.
        PGrgb c = PGmix(PGscale(colour, 1.15f), PGscale(colour, 0.8f), PGclamp01(side * 0.5f + 0.5f));
        c = PGmix(c, vein, veinK + sideVein * (1.0f - t));
        return PGwith(c);
    });
}

void FGlantern(PGimage& img, float x, float y, float size, bool lit, PGrgb frame) {
    // x, y: the ring it hangs from. Glow first, so frame and glass sit on it.
    float gx = x, gy = y + size * 1.1f;
    if (lit) {
        PGmask glow = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_arc(cr, gx, gy, size * 1.6f, 0, 6.28319);
            cairo_fill(cr);
        });
        PGblur(glow, size * 0.9f);
        PGpaint(img, glow, [&](float px, float py) {
            // The glow is strongest at the lantern's centre with opacity 0.55, and halves to 0.275
            // at 1.1 sizes away. The blurred mask softens the rim on top of that.
            float d = std::hypot(px - gx, py - gy) / (size * 2.2f);
            return PGwith(PGhex(0xFFC46A), 0.55f * (1.0f - PGclamp01(d)));
        });
    }
    PGmask glass = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, gx - size * 0.42f, gy - size * 0.55f);
        cairo_line_to(cr, gx + size * 0.42f, gy - size * 0.55f);
        cairo_line_to(cr, gx + size * 0.5f, gy + size * 0.5f);
        cairo_line_to(cr, gx - size * 0.5f, gy + size * 0.5f);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    PGpaint(img, glass, [&](float px, float py) {
        // The brightest point is 0.1 size below the glass centre. When lit, the colour reaches
        // full orange at d of about 0.71, before the lower corners.
        float d = std::hypot((px - gx) / size, (py - gy - size * 0.1f) / size);
        PGrgb on = PGmix(PGhex(0xFFF6D0), PGhex(0xF2A040), PGclamp01(d * 1.4f));
        PGrgb off = PGmix(PGhex(0x5A6480), PGhex(0x2C3048), PGclamp01(d));
        return PGwith(lit ? on : off);
    });
    if (lit) {
        PGmask flame = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_move_to(cr, gx, gy - size * 0.25f);
            cairo_curve_to(cr, gx + size * 0.16f, gy, gx + size * 0.12f, gy + size * 0.2f, gx, gy + size * 0.22f);
            cairo_curve_to(cr, gx - size * 0.12f, gy + size * 0.2f, gx - size * 0.16f, gy, gx, gy - size * 0.25f);
            cairo_fill(cr);
        });
        PGpaint(img, flame, [&](float, float) { return PGwith(PGhex(0xFFFFF4)); });
    }
    // The frame repeats the four corners of the glass, so its line straddles and hides the glass
    // edge. It is painted last and its middle bar crosses the flame.
    PGmask fr = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, std::max(1.2f, size * 0.1f));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, gx - size * 0.42f, gy - size * 0.55f);
        cairo_line_to(cr, gx + size * 0.42f, gy - size * 0.55f);
        cairo_line_to(cr, gx + size * 0.5f, gy + size * 0.5f);
        cairo_line_to(cr, gx - size * 0.5f, gy + size * 0.5f);
        cairo_close_path(cr);
        cairo_move_to(cr, gx, gy - size * 0.55f);
        cairo_line_to(cr, gx, gy + size * 0.5f);
        cairo_stroke(cr);
        // Roof and ring.
        cairo_move_to(cr, gx - size * 0.58f, gy - size * 0.55f);
        // The roof peak is 0.15 size below the ring's centre and the ring's radius is 0.16 size,
        // so the two touch.
        cairo_line_to(cr, gx, gy - size * 0.95f);
        cairo_line_to(cr, gx + size * 0.58f, gy - size * 0.55f);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, gx - size * 0.58f, gy + size * 0.5f, size * 1.16f, size * 0.16f);
        cairo_fill(cr);
        cairo_arc(cr, x, y, size * 0.16f, 0, 6.28319);
        cairo_stroke(cr);
    });
    PGpaint(img, fr, [&](float px, float) {
        float t = PGclamp01((px - gx) / size * 0.5f + 0.5f);
        PGrgb c = PGscale(frame, 1.2f - 0.5f * t);
        if (lit) c = PGadd(c, PGscale(PGhex(0xFFB060), 0.25f));
        return PGwith(c);
    });
}

void FGsnowdrop(PGimage& img, float x, float y, float size, float angle, float open, uint32_t seed) {
    // (x, y) is where the stem leaves the snow; the flower nods from the stem's arching top.
    PGrng rng(seed);
    // With size 20 and angle 0 the stem rises 44, and the flower hangs 5 to the right of the base
    // and 41 above it. The fixed sideways offset makes even an upright stem nod to the right.
    float h = size * 2.2f;
    float tx = x + std::sin(angle) * h * 0.35f, ty = y - h;
    float hx = tx + std::sin(angle) * size * 0.5f + size * 0.25f, hy = ty + size * 0.15f;
    PGmask stem = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, std::max(1.0f, size * 0.09f));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - h * 0.5f, tx - size * 0.1f, ty + size * 0.1f, tx, ty);
        cairo_curve_to(cr, tx + size * 0.15f, ty - size * 0.12f, hx, hy - size * 0.2f, hx, hy);
        cairo_stroke(cr);
    });
    PGpaint(img, stem, [&](float px, float) {
        return PGwith(PGmix(PGhex(0x7DAA5A), PGhex(0x3F6B3A), PGclamp01((px - x) / size + 0.5f)));
    });
    // -1.5708 is straight up, so this leaf leans left and the next leans right. Both are painted
    // over the foot of the stem.
    FGleaf(img, x, y, -1.5708f - 0.25f + rng.signedUnit() * 0.1f, h * 0.6f, size * 0.28f, PGhex(0x5C8C55), PGhex(0x9BC48A));
    FGleaf(img, x, y, -1.5708f + 0.3f + rng.signedUnit() * 0.1f, h * 0.5f, size * 0.25f, PGhex(0x4F8050), PGhex(0x9BC48A));
    // Three outer petals hanging from the green cap, spreading as the flower opens.
    float spread = 0.15f + 0.55f * open;
    float len = size * (0.85f + 0.15f * open);
    for (int i = 0; i < 3; ++i) {
        float a = 1.5708f + (float(i) - 1.0f) * spread;
        float px = hx, py = hy + size * 0.12f;
        PGmask petal = PGshape(img.w, img.h, [&](cairo_t* cr) {
            cairo_translate(cr, px, py);
            // The petal outline hangs along +y, so the quarter turn is taken off again. Petal 0
            // swings to the right and petal 2 to the left.
            cairo_rotate(cr, a - 1.5708f);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, size * 0.3f, len * 0.2f, size * 0.28f, len * 0.85f, 0, len);
            cairo_curve_to(cr, -size * 0.28f, len * 0.85f, -size * 0.3f, len * 0.2f, 0, 0);
            cairo_fill(cr);
        });
        bool middle = i == 1;
        PGpaint(img, petal, [&](float qx, float qy) {
            float t = PGclamp01((qy - py) / len);
            float side = (qx - px) / (size * 0.3f);
            PGrgb c = PGmix(PGhex(0xFFFFFF), PGhex(0xD5DCEC), PGclamp01(0.3f + side * 0.35f - t * 0.2f));
            if (middle) c = PGscale(c, 1.02f);
            return PGwith(c);
        });
        // The cup is painted right after the first petal, so the middle and left petals still
        // cover part of it.
        if (i == 0 && open > 0.3f) {
            // The green-tipped inner cup shows between the open outer petals.
            PGmask cup = PGshape(img.w, img.h, [&](cairo_t* cr) {
                cairo_translate(cr, px, py + len * 0.1f);
                cairo_move_to(cr, -size * 0.16f, 0);
                cairo_line_to(cr, size * 0.16f, 0);
                cairo_curve_to(cr, size * 0.2f, len * 0.4f, size * 0.12f, len * 0.6f, 0, len * 0.62f);
                cairo_curve_to(cr, -size * 0.12f, len * 0.6f, -size * 0.2f, len * 0.4f, -size * 0.16f, 0);
                cairo_fill(cr);
            });
            PGpaint(img, cup, [&](float, float qy) {
                float t = PGclamp01((qy - py) / (len * 0.7f));
                return PGwith(PGmix(PGhex(0xF2F6EC), PGhex(0x6FB04E), PGsmooth(0.55f, 0.85f, t)));
            });
        }
    }
    // Painted last, the cap hides the point where all three petals meet, 0.12 size below the
    // stem's end.
    PGmask cap = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_arc(cr, hx, hy + size * 0.08f, size * 0.14f, 0, 6.28319);
        cairo_fill(cr);
    });
    PGpaint(img, cap, [&](float, float) { return PGwith(PGhex(0x6E9E4E)); });
}

// The handle runs from (x0, y0) to (x1, y1) and the straw continues 46 pixels beyond the second
// point. Thickness and straw size are in pixels and do not grow with the handle.
void FGbroom(PGimage& img, float x0, float y0, float x1, float y1, PGrgb handle, PGrgb straw) {
    PGmask h = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 4.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    });
    PGpaint(img, h, [&](float, float) { return PGwith(handle); });
    float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
    float ux = dx / l, uy = dy / l;
    PGmask s = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 26; ++i) {
            // t runs from -1 to 1 over the 26 straws. (-uy, ux) is the direction across the
            // handle, so the bundle is 10 pixels wide where it starts and 34 at its tips.
            float t = float(i) / 25.0f * 2.0f - 1.0f;
            cairo_move_to(cr, x1 - uy * t * 5, y1 + ux * t * 5);
            cairo_line_to(cr, x1 + ux * 46 - uy * t * 17, y1 + uy * 46 + ux * t * 17);
        }
        cairo_stroke(cr);
    });
    PGpaint(img, s, [&](float px, float py) {
        float n = PGfbm2(px / 1.2f, py / 1.2f, 1, 5) * 0.2f;
        return PGwith(PGscale(straw, 0.9f + n));
    });
}
