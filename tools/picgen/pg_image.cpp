// pg_image.cpp - mask boxes, blurs and mask arithmetic for the float canvas.
#include "pg_image.h"
#include <cstring>

// Blends colour stops and does the arithmetic on coverage masks, which store values only inside a
// box, row by row. An operation works out the box its result can fill, computes the values there
// and trims the empty margins, so that later steps visit fewer pixels. Boxes are half-open: x1 and
// y1 lie just outside. Where two masks are combined, a read outside a mask's own box has to count
// as zero.
PGrgb PGramp(const PGrgb* stops, int count, float t) {
    t = PGclamp01(t) * float(count - 1);
    // Needs at least two stops. The cap matters at t = 1: with four stops t becomes 3, i stays 2
    // and f is 1, which gives the last stop without reading past it.
    int i = std::min(int(t), count - 2);
    float f = t - float(i);
    f = f * f * (3.0f - 2.0f * f) * 0.5f + f * 0.5f;   // soften the joints between stops
    return PGmix(stops[i], stops[i + 1], f);
}

// Discards the old values: v is refilled with zeros even if the box is unchanged.
void PGmask::setBox(PGbox b) {
    box = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
    // An inverted box would give negative sizes that wrap to huge ones in size_t.
    if (box.empty()) box = {0, 0, 0, 0};
    v.assign(size_t(box.x1 - box.x0) * size_t(box.y1 - box.y0), 0.0f);
}

void PGmask::trim() {
    // Starts inside out, so the first covered pixel sets all four sides, and with none found the
    // box stays empty.
    PGbox t{box.x1, box.y1, box.x0, box.y0};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (at(x, y) > 0.0f) {
                t.x0 = std::min(t.x0, x);
                t.x1 = std::max(t.x1, x + 1);
                t.y0 = std::min(t.y0, y);
                t.y1 = std::max(t.y1, y + 1);
            }
    if (t.empty()) {
        setBox({0, 0, 0, 0});
        return;
    }
    // Already tight, so the copy is spared.
    if (t.x0 == box.x0 && t.y0 == box.y0 && t.x1 == box.x1 && t.y1 == box.y1) return;
    PGmask n(w, h, t);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; ++x) n.ref(x, y) = at(x, y);
    *this = std::move(n);
}

PGbox PGcoverageBox(const unsigned char* data, int stride, int w, int h) {
    PGbox b{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        // Skip empty stretches eight bytes at a time.
        int x = 0;
        int first = -1, last = -1;
        while (x < w) {
            // The test keeps the eight-byte read within the row's w bytes; the last few are
            // checked singly.
            if (x + 8 <= w) {
                uint64_t word;
                // memcpy reads the word at any alignment.
                std::memcpy(&word, row + x, 8);
                if (word == 0) {
                    x += 8;
                    continue;
                }
            }
            if (row[x]) {
                if (first < 0) first = x;
                last = x;
            }
            ++x;
        }
        if (first < 0) continue;
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y + 1);
    }
    if (b.empty()) return {0, 0, 0, 0};
    return b;
}

namespace {
// One running-sum box pass along a line of n values with the given step.
void boxLine(float* p, int n, int step, int r, std::vector<float>& tmp) {
    // Results go to tmp because the running sum still has to subtract original values after the
    // window has passed them.
    tmp.assign(size_t(n), 0.0f);
    // The divisor stays at the full window even near the ends, so what lies beyond the line counts
    // as zero and edges fade.
    float inv = 1.0f / float(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        if (i >= 0 && i < n) sum += p[size_t(i) * size_t(step)];
    for (int i = 0; i < n; ++i) {
        tmp[size_t(i)] = float(sum) * inv;
        int add = i + r + 1, sub = i - r;
        if (add < n) sum += p[size_t(add) * size_t(step)];
        if (sub >= 0) sum -= p[size_t(sub) * size_t(step)];
    }
    for (int i = 0; i < n; ++i) p[size_t(i) * size_t(step)] = tmp[size_t(i)];
}
}  // namespace

void PGblur(PGmask& m, float radius) {
    if (radius <= 0.0f || m.box.empty()) return;
    // Three passes of radius r give a standard deviation of about r.
    int r = std::max(1, int(radius + 0.5f));
    // Each pass spreads coverage by r, so three need 3r; one more pixel is margin. A radius of 2
    // grows the box by 7.
    int grow = 3 * r + 1;
    PGmask g(m.w, m.h, {m.box.x0 - grow, m.box.y0 - grow, m.box.x1 + grow, m.box.y1 + grow});
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) g.ref(x, y) = m.at(x, y);
    // Taken from g.box and not from the request, to match the actual layout of g.v.
    int bw = g.box.x1 - g.box.x0, bh = g.box.y1 - g.box.y0;
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < bh; ++y) boxLine(&g.v[size_t(y) * size_t(bw)], bw, 1, r, tmp);
        // A step of one row width walks down a column.
        for (int x = 0; x < bw; ++x) boxLine(&g.v[size_t(x)], bh, bw, r, tmp);
    }
    // Has to precede the trim: faint tails and rounding residue would otherwise keep the box wide.
    for (float& f : g.v)
        if (f < 1e-4f) f = 0.0f;
    g.trim();
    m = std::move(g);
}

namespace {
// Without the two tests an empty box at the origin would stretch the union to the canvas corner.
PGbox unite(PGbox a, PGbox b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Boxes that don't meet give an inverted result, which setBox turns into an empty one.
PGbox intersect(PGbox a, PGbox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
template <class Op>
PGmask combine(const PGmask& a, const PGmask& b, PGbox box, Op op) {
    PGmask m(a.w, a.h, box);
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) m.ref(x, y) = op(a.at(x, y), b.at(x, y));
    m.trim();
    return m;
}
}  // namespace

PGmask PGmaskMul(const PGmask& a, const PGmask& b) {
    return combine(a, b, intersect(a.box, b.box), [](float x, float y) { return x * y; });
}
// The result can't reach past a, so b's box plays no part.
PGmask PGmaskCut(const PGmask& a, const PGmask& b) {
    return combine(a, b, a.box, [](float x, float y) { return x * (1.0f - y); });
}
PGmask PGmaskMax(const PGmask& a, const PGmask& b) {
    return combine(a, b, unite(a.box, b.box), [](float x, float y) { return std::max(x, y); });
}

// Coverage moved off the canvas is lost; shifting back doesn't restore it.
PGmask PGmaskShift(const PGmask& m, int dx, int dy) {
    PGmask out(m.w, m.h, {m.box.x0 + dx, m.box.y0 + dy, m.box.x1 + dx, m.box.y1 + dy});
    for (int y = out.box.y0; y < out.box.y1; ++y)
        for (int x = out.box.x0; x < out.box.x1; ++x) out.ref(x, y) = m.at(x - dx, y - dy);
    out.trim();
    return out;
}

// A factor of zero or less leaves an empty mask.
PGmask PGmaskScale(const PGmask& m, float s) {
    PGmask out = m;
    for (float& f : out.v) f = PGclamp01(f * s);
    out.trim();
    return out;
}

PGmask PGalphaOf(const PGimage& img) {
    PGmask m(img.w, img.h, {0, 0, img.w, img.h});
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) m.ref(x, y) = PGclamp01(img.at(x, y)[3]);
    m.trim();
    return m;
}

PGmask PGfull(int w, int h) {
    PGmask m(w, h, {0, 0, w, h});
    std::fill(m.v.begin(), m.v.end(), 1.0f);
    return m;
}

PGrgb PGcolourAt(const PGimage& img, int x, int y) {
    const float* p = img.at(x, y);
    // Colours are stored multiplied by alpha, so they are divided back: 0.2 at alpha 0.5 reads
    // 0.4. Clear pixels return black to avoid dividing by zero.
    if (p[3] <= 0.0f) return {0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}
