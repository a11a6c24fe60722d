// pg_image.cpp - mask boxes, blurs and mask arithmetic for the float canvas.
#include "pg_image.h"

PGrgb PGramp(const PGrgb* stops, int count, float t) {
    t = PGclamp01(t) * float(count - 1);
    int i = std::min(int(t), count - 2);
    float f = t - float(i);
    f = f * f * (3.0f - 2.0f * f) * 0.5f + f * 0.5f;   // soften the joints between stops
    return PGmix(stops[i], stops[i + 1], f);
}

void PGmask::findBox() {
    box = {w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const float* row = &v[size_t(y) * size_t(w)];
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[x] > 0.0f) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y + 1);
    }
    if (box.empty()) box = {0, 0, 0, 0};
}

namespace {
// One running-sum box pass along a line of n values with the given step.
void boxLine(float* p, int n, int step, int r, std::vector<float>& tmp) {
    tmp.assign(size_t(n), 0.0f);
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
    int grow = 3 * r + 1;
    PGbox b{std::max(0, m.box.x0 - grow), std::max(0, m.box.y0 - grow), std::min(m.w, m.box.x1 + grow),
            std::min(m.h, m.box.y1 + grow)};
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = b.y0; y < b.y1; ++y) boxLine(&m.v[size_t(y) * size_t(m.w) + size_t(b.x0)], b.x1 - b.x0, 1, r, tmp);
        for (int x = b.x0; x < b.x1; ++x) boxLine(&m.v[size_t(b.y0) * size_t(m.w) + size_t(x)], b.y1 - b.y0, m.w, r, tmp);
    }
    for (float& f : m.v)
        if (f < 1e-4f) f = 0.0f;
    m.findBox();
}

namespace {
template <class Op>
PGmask combine(const PGmask& a, const PGmask& b, Op op) {
    PGmask m(a.w, a.h);
    for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = op(a.v[i], b.v[i]);
    m.findBox();
    return m;
}
}  // namespace

PGmask PGmaskMul(const PGmask& a, const PGmask& b) {
    return combine(a, b, [](float x, float y) { return x * y; });
}
PGmask PGmaskCut(const PGmask& a, const PGmask& b) {
    return combine(a, b, [](float x, float y) { return x * (1.0f - y); });
}
PGmask PGmaskMax(const PGmask& a, const PGmask& b) {
    return combine(a, b, [](float x, float y) { return std::max(x, y); });
}

PGmask PGmaskShift(const PGmask& m, int dx, int dy) {
    PGmask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= m.h) continue;
        for (int x = 0; x < m.w; ++x) {
            int sx = x - dx;
            if (sx >= 0 && sx < m.w) out.ref(x, y) = m.at(sx, sy);
        }
    }
    out.findBox();
    return out;
}

PGmask PGmaskScale(const PGmask& m, float s) {
    PGmask out = m;
    for (float& f : out.v) f = PGclamp01(f * s);
    out.findBox();
    return out;
}

PGmask PGalphaOf(const PGimage& img) {
    PGmask m(img.w, img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) m.ref(x, y) = PGclamp01(img.at(x, y)[3]);
    m.findBox();
    return m;
}

PGmask PGfull(int w, int h) {
    PGmask m(w, h);
    std::fill(m.v.begin(), m.v.end(), 1.0f);
    m.box = {0, 0, w, h};
    return m;
}

PGrgb PGcolourAt(const PGimage& img, int x, int y) {
    const float* p = img.at(x, y);
    if (p[3] <= 0.0f) return {0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}
