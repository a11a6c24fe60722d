// scale.cpp - the smooth scalers' tables (taps and weights per window pixel, the fast path's column
// groups), the row-caching driver, and the plain per-pixel twin.
#include "platform/present/scale.h"

#include <algorithm>
#include <cstring>

#include "platform/present/scale_rows.h"

namespace {
bool fastOn = true;

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

const uint32_t* srcRow(const SurfaceBits* s, int32_t y) {
    return reinterpret_cast<const uint32_t*>(s->row0 + static_cast<intptr_t>(y) * s->stride);
}

bool usableSource(const SurfaceBits* s) { return s && s->row0 && s->depth == 32 && s->width > 0 && s->height > 0; }

// The part of `region` inside the window and the rectangle.
Rect clipped(const BLTscalePlan& p, Rect region) {
    const int64_t x0 = std::max<int64_t>({region.x, 0, p.rect.x}), y0 = std::max<int64_t>({region.y, 0, p.rect.y});
    const int64_t x1 = std::min<int64_t>({int64_t{region.x} + region.w, p.width, int64_t{p.rect.x} + p.rect.w});
    const int64_t y1 = std::min<int64_t>({int64_t{region.y} + region.h, p.height, int64_t{p.rect.y} + p.rect.h});
    if (x0 >= x1 || y0 >= y1) return Rect{0, 0, 0, 0};
    return Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
}

bool planFits(const BLTscalePlan& p, const SurfaceBits* s) { return usableSource(s) && s->width == p.srcWidth && s->height == p.srcHeight; }

void buildGroups(BLTscalePlan* p) {
    const int32_t count = (p->width + 3) / 4;
    p->groups.assign(static_cast<size_t>(count), BLTscaleGroup{});
    for (int32_t g = 0; g < count; ++g) {
        BLTscaleGroup& out = p->groups[static_cast<size_t>(g)];
        out.base[0] = out.base[1] = -1;
        bool fast = 4 * g + 3 < p->width;
        int32_t base[2] = {0, 0};
        for (int half = 0; half < 2 && fast; ++half) {
            base[half] = p->x.index[static_cast<size_t>(4 * g + 2 * half)];
            fast = base[half] >= 0 && base[half] <= p->srcWidth - 4;
            for (int k = 0; k < 2 && fast; ++k) {
                const size_t c = static_cast<size_t>(4 * g + 2 * half + k);
                const int32_t i = p->x.index[c];
                const int32_t a = i - base[half], b = a + (p->x.frac[c] > 0);
                fast = i >= 0 && i < p->srcWidth && b <= 3;
                const int32_t f = p->x.frac[c];
                for (int ch = 0; ch < 4 && fast; ++ch) {
                    const int at = 16 * half + 8 * k + 2 * ch;
                    out.taps[at] = static_cast<uint8_t>(4 * a + ch);
                    out.taps[at + 1] = static_cast<uint8_t>(4 * b + ch);
                    out.weights[at] = static_cast<int8_t>(f ? 128 - f : 64);
                    out.weights[at + 1] = static_cast<int8_t>(f ? f : 64);
                }
            }
        }
        if (fast) out.base[0] = base[0], out.base[1] = base[1];
    }
}

// A source row scaled across for window columns [x0, x1), by the fast path where a group allows it.
void across(const BLTscalePlan& p, const uint32_t* row, uint32_t* out, int32_t x0, int32_t x1) {
    BLTacrossAvx2(p, row, out, x0, x1);
}
}  // namespace

void BLTbuildScaleAxis(BLTscaleAxis* out, PresentFilter filter, int32_t source, int64_t start, int64_t length, int32_t size) {
    out->index.assign(static_cast<size_t>(std::max(size, 0)), -1);
    out->frac.assign(out->index.size(), 0);
    if (source <= 0 || length <= 0) return;
    // Sharp-smooth samples the source enlarged k times by nearest; k = 1 is plain bilinear.
    const int64_t k = filter == FILTER_SHARP_SMOOTH ? std::max<int64_t>(1, length / source) : 1;
    const int64_t m = source * k;
    for (int32_t d = 0; d < size; ++d) {
        const int64_t p = d - start;
        size_t at = static_cast<size_t>(d);
        if (p < 0) continue;
        if (p >= length) {
            out->index[at] = INT32_MAX;
            continue;
        }
        if (filter == FILTER_SHARP) {
            out->index[at] = static_cast<int32_t>(p * source / length);
            continue;
        }
        // The centre of window pixel p, in 1/128 of a pixel of the enlarged source:
        // ((p + 1/2) m / length - 1/2) 128.
        const int64_t u = floorDiv(((2 * p + 1) * m - length) << BLT_SCALE_FRACTION_BITS, 2 * length);
        if (u < 0) {   // left of the first pixel's centre: the edge is held
            out->index[at] = 0;
            continue;
        }
        const int64_t i0 = u >> BLT_SCALE_FRACTION_BITS;
        const int64_t a = std::min(i0, m - 1) / k, b = std::min(i0 + 1, m - 1) / k;
        out->index[at] = static_cast<int32_t>(a);
        out->frac[at] = a == b ? 0 : static_cast<uint8_t>(u & ((1 << BLT_SCALE_FRACTION_BITS) - 1));
    }
}

bool BLTbuildScalePlan(BLTscalePlan* p, int32_t width, int32_t height, Rect rect, int32_t srcWidth, int32_t srcHeight,
                  PresentFilter filter) {
    *p = BLTscalePlan{};
    const bool ok = width > 0 && height > 0 && width <= BLT_SCALE_MAX_SIDE && height <= BLT_SCALE_MAX_SIDE && srcWidth > 0 &&
                    srcHeight > 0 && srcWidth <= BLT_SCALE_MAX_SIDE && srcHeight <= BLT_SCALE_MAX_SIDE && rect.w > 0 && rect.h > 0 &&
                    rect.w <= 4 * BLT_SCALE_MAX_SIDE && rect.h <= 4 * BLT_SCALE_MAX_SIDE;
    if (!ok) return false;
    p->width = width, p->height = height, p->srcWidth = srcWidth, p->srcHeight = srcHeight;
    p->rect = rect;
    p->filter = filter;
    BLTbuildScaleAxis(&p->x, filter, srcWidth, rect.x, rect.w, width);
    BLTbuildScaleAxis(&p->y, filter, srcHeight, rect.y, rect.h, height);
    buildGroups(p);
    p->rowA.assign(static_cast<size_t>(width), 0);
    p->rowB.assign(static_cast<size_t>(width), 0);
    return true;
}

Rect BLTscaleReference(const BLTscalePlan& p, const SurfaceBits* src, uint8_t* dst, int32_t pitch, Rect region) {
    if (!dst || !planFits(p, src)) return Rect{0, 0, 0, 0};
    const Rect r = clipped(p, region);
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        const int32_t sy = p.y.index[static_cast<size_t>(y)], fy = p.y.frac[static_cast<size_t>(y)];
        const uint32_t* top = srcRow(src, sy);
        const uint32_t* bottom = srcRow(src, sy + (fy > 0));
        auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * pitch);
        for (int32_t x = r.x; x < r.x + r.w; ++x) out[x] = BLTmix(BLTacrossPixel(p, top, x), BLTacrossPixel(p, bottom, x), fy);
    }
    return r;
}

Rect BLTscale(BLTscalePlan* p, const SurfaceBits* src, uint8_t* dst, int32_t pitch, Rect region) {
    if (!fastOn || !BLTscaleFastAvailable()) return BLTscaleReference(*p, src, dst, pitch, region);
    if (!dst || !planFits(*p, src)) return Rect{0, 0, 0, 0};
    const Rect r = clipped(*p, region);
    if (r.w <= 0) return r;
    // Two source rows scaled across are kept; going down, each source row is scaled once.
    int32_t held[2] = {-1, -1};
    uint32_t* rows[2] = {p->rowA.data(), p->rowB.data()};
    auto rowFor = [&](int32_t sy, int32_t keep) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == sy) return rows[i];
        const int i = held[0] == keep ? 1 : 0;
        across(*p, srcRow(src, sy), rows[i], r.x, r.x + r.w);
        held[i] = sy;
        return rows[i];
    };
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        const int32_t sy = p->y.index[static_cast<size_t>(y)], fy = p->y.frac[static_cast<size_t>(y)];
        const uint32_t* top = rowFor(sy, sy + 1);
        const uint32_t* bottom = fy > 0 ? rowFor(sy + 1, sy) : top;
        BLTdownAvx2(top, bottom, fy, reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * pitch), r.x, r.x + r.w);
    }
    return r;
}

bool BLTscaleUseFast(bool on) {
    fastOn = on;
    return BLTscaleFastAvailable();
}
