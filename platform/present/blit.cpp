// blit.cpp - presentation pixel paths: 1:1 row copies, and nearest-pixel scaling through column and
// row maps with repeated rows copied whole; each with a per-pixel reference twin.
#include "platform/present/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Logical interval [l0, l1) on an axis of logical size `logical` shown on `real` pixels: the real
// pixels X with l0 <= floor(X * logical / real) < l1, i.e. X in [ceil(l0 * real / logical), ceil(l1 * real / logical)).
void realSpan(int64_t l0, int64_t l1, int64_t logical, int64_t real, int32_t* first, int32_t* end) {
    *first = static_cast<int32_t>((l0 * real + logical - 1) / logical);
    *end = static_cast<int32_t>((l1 * real + logical - 1) / logical);
}

int32_t toLogical(int64_t x, int64_t logical, int64_t real) { return static_cast<int32_t>(x * logical / real); }

const uint32_t* srcRow(const SurfaceBits* s, int32_t y) {
    return reinterpret_cast<const uint32_t*>(s->row0 + static_cast<intptr_t>(y) * s->stride);
}
uint32_t* dstRow(const BLTtarget& d, int32_t y) {
    return reinterpret_cast<uint32_t*>(d.pixels + static_cast<intptr_t>(y) * d.pitch);
}

bool usableGeometry(const BLTtarget& d, const SurfaceBits* s) {
    return d.width > 0 && d.height > 0 && d.logicalWidth > 0 && d.logicalHeight > 0 && s && s->row0 && s->depth == 32 &&
           s->width > 0 && s->height > 0;
}
bool usable(const BLTtarget& d, const SurfaceBits* s) { return d.pixels && usableGeometry(d, s); }

// The logical rectangle a copy covers: r clipped to the source, placed at (wx, wy), clipped to the
// logical window. Returns false when empty; sx0/sy0 is the source pixel at the logical corner lx0/ly0.
struct CopyPlan {
    int32_t lx0, ly0, lx1, ly1;
    int32_t sx0, sy0;
};
bool planCopy(const BLTtarget& d, const SurfaceBits* s, Rect r, int32_t wx, int32_t wy, CopyPlan* p) {
    int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    int64_t x1 = std::min<int64_t>(static_cast<int64_t>(r.x) + r.w, s->width);
    int64_t y1 = std::min<int64_t>(static_cast<int64_t>(r.y) + r.h, s->height);
    // Source clip moves the destination with it.
    int64_t lx0 = wx + (x0 - r.x), ly0 = wy + (y0 - r.y);
    int64_t lx1 = lx0 + (x1 - x0), ly1 = ly0 + (y1 - y0);
    int64_t cx0 = std::max<int64_t>(lx0, 0), cy0 = std::max<int64_t>(ly0, 0);
    int64_t cx1 = std::min<int64_t>(lx1, d.logicalWidth), cy1 = std::min<int64_t>(ly1, d.logicalHeight);
    if (cx0 >= cx1 || cy0 >= cy1) return false;
    p->lx0 = static_cast<int32_t>(cx0);
    p->ly0 = static_cast<int32_t>(cy0);
    p->lx1 = static_cast<int32_t>(cx1);
    p->ly1 = static_cast<int32_t>(cy1);
    p->sx0 = static_cast<int32_t>(x0 + (cx0 - lx0));
    p->sy0 = static_cast<int32_t>(y0 + (cy0 - ly0));
    return true;
}

struct Span {
    int32_t x0, x1, y0, y1;   // real pixels
};
Span realRect(const BLTtarget& d, int32_t lx0, int32_t ly0, int32_t lx1, int32_t ly1) {
    Span s;
    realSpan(lx0, lx1, d.logicalWidth, d.width, &s.x0, &s.x1);
    realSpan(ly0, ly1, d.logicalHeight, d.height, &s.y0, &s.y1);
    s.x1 = std::min(s.x1, d.width);
    s.y1 = std::min(s.y1, d.height);
    return s;
}

Rect asRect(const Span& s) {
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return Rect{0, 0, 0, 0};
    return Rect{s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0};
}

void mapFill(const BLTtarget& d, const SurfaceBits* s, const Span& sp, const std::vector<int32_t>& xmap,
             const std::vector<int32_t>& ymap) {
    BLTmapFill(d, s, asRect(sp), xmap.data(), ymap.data());
}
}  // namespace

// Fills real rows from column and row maps, copying a row whole when it repeats the one above, and
// a row's pixels as one block when its columns are consecutive.
void BLTmapFill(const BLTtarget& d, const SurfaceBits* s, Rect real, const int32_t* xmap, const int32_t* ymap) {
    if (real.w <= 0 || real.h <= 0) return;
    const size_t bytes = static_cast<size_t>(real.w) * 4;
    // Every step must be one column: a map that repeats one column and skips another can still
    // span exactly w columns end to end.
    bool consecutive = true;
    for (int32_t i = 1; i < real.w && consecutive; ++i) consecutive = xmap[i] == xmap[i - 1] + 1;
    for (int32_t j = 0; j < real.h; ++j) {
        int32_t sy = ymap[j];
        uint32_t* out = dstRow(d, real.y + j) + real.x;
        if (j > 0 && ymap[j - 1] == sy) {
            std::memcpy(out, dstRow(d, real.y + j - 1) + real.x, bytes);
            continue;
        }
        const uint32_t* in = srcRow(s, sy);
        if (consecutive) {
            std::memcpy(out, in + xmap[0], bytes);
            continue;
        }
        for (int32_t i = 0; i < real.w; ++i) out[i] = in[xmap[i]];
    }
}

void BLTcopyMaps(const BLTtarget& d, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy, std::vector<int32_t>* xmap,
                 std::vector<int32_t>* ymap) {
    auto build = [](std::vector<int32_t>* map, int32_t real, int32_t logical, int32_t size, int32_t offset) {
        map->resize(static_cast<size_t>(std::max(real, 0)));
        for (int32_t x = 0; x < real; ++x) {
            int64_t v = int64_t{toLogical(x, logical, real)} - offset;
            (*map)[static_cast<size_t>(x)] = v < 0 ? -1 : v >= size ? INT32_MAX : static_cast<int32_t>(v);
        }
    };
    build(xmap, d.width, d.logicalWidth, srcWidth, dx);
    build(ymap, d.height, d.logicalHeight, srcHeight, dy);
}

void BLTstretchMaps(const BLTtarget& d, int32_t srcWidth, int32_t srcHeight, int32_t w, int32_t h, std::vector<int32_t>* xmap,
                    std::vector<int32_t>* ymap) {
    auto build = [](std::vector<int32_t>* map, int32_t real, int32_t logical, int32_t size, int32_t stretched) {
        map->resize(static_cast<size_t>(std::max(real, 0)));
        for (int32_t x = 0; x < real; ++x) {
            int64_t l = toLogical(x, logical, real);
            (*map)[static_cast<size_t>(x)] = l >= stretched ? INT32_MAX : static_cast<int32_t>(l * size / stretched);
        }
    };
    build(xmap, d.width, d.logicalWidth, srcWidth, w);
    build(ymap, d.height, d.logicalHeight, srcHeight, h);
}

Rect BLTcopy(const BLTtarget& d, const SurfaceBits* s, Rect r, int32_t wx, int32_t wy) {
    CopyPlan p;
    if (!usable(d, s) || !planCopy(d, s, r, wx, wy, &p)) return Rect{0, 0, 0, 0};
    if (d.width == d.logicalWidth && d.height == d.logicalHeight) {
        const size_t bytes = static_cast<size_t>(p.lx1 - p.lx0) * 4;
        for (int32_t y = p.ly0; y < p.ly1; ++y)
            std::memcpy(dstRow(d, y) + p.lx0, srcRow(s, p.sy0 + (y - p.ly0)) + p.sx0, bytes);
        return Rect{p.lx0, p.ly0, p.lx1 - p.lx0, p.ly1 - p.ly0};
    }
    Span sp = realRect(d, p.lx0, p.ly0, p.lx1, p.ly1);
    if (sp.x0 >= sp.x1 || sp.y0 >= sp.y1) return Rect{0, 0, 0, 0};
    std::vector<int32_t> xmap(static_cast<size_t>(sp.x1 - sp.x0)), ymap(static_cast<size_t>(sp.y1 - sp.y0));
    for (int32_t x = sp.x0; x < sp.x1; ++x)
        xmap[static_cast<size_t>(x - sp.x0)] = p.sx0 + (toLogical(x, d.logicalWidth, d.width) - p.lx0);
    for (int32_t y = sp.y0; y < sp.y1; ++y)
        ymap[static_cast<size_t>(y - sp.y0)] = p.sy0 + (toLogical(y, d.logicalHeight, d.height) - p.ly0);
    mapFill(d, s, sp, xmap, ymap);
    return asRect(sp);
}

Rect BLTstretch(const BLTtarget& d, const SurfaceBits* s, int32_t w, int32_t h) {
    if (!usable(d, s) || w <= 0 || h <= 0) return Rect{0, 0, 0, 0};
    Span sp = realRect(d, 0, 0, std::min(w, d.logicalWidth), std::min(h, d.logicalHeight));
    if (sp.x0 >= sp.x1 || sp.y0 >= sp.y1) return Rect{0, 0, 0, 0};
    std::vector<int32_t> xmap(static_cast<size_t>(sp.x1 - sp.x0)), ymap(static_cast<size_t>(sp.y1 - sp.y0));
    for (int32_t x = sp.x0; x < sp.x1; ++x)
        xmap[static_cast<size_t>(x - sp.x0)] =
            static_cast<int32_t>(static_cast<int64_t>(toLogical(x, d.logicalWidth, d.width)) * s->width / w);
    for (int32_t y = sp.y0; y < sp.y1; ++y)
        ymap[static_cast<size_t>(y - sp.y0)] =
            static_cast<int32_t>(static_cast<int64_t>(toLogical(y, d.logicalHeight, d.height)) * s->height / h);
    mapFill(d, s, sp, xmap, ymap);
    return asRect(sp);
}

bool BLTclipCopy(const BLTtarget& d, const SurfaceBits* s, Rect r, int32_t wx, int32_t wy, Rect* src, int32_t* lx, int32_t* ly) {
    CopyPlan p;
    if (!usableGeometry(d, s) || !planCopy(d, s, r, wx, wy, &p)) return false;
    *src = Rect{p.sx0, p.sy0, p.lx1 - p.lx0, p.ly1 - p.ly0};
    *lx = p.lx0;
    *ly = p.ly0;
    return true;
}

Rect BLTcopyReference(const BLTtarget& d, const SurfaceBits* s, Rect r, int32_t wx, int32_t wy) {
    if (!usable(d, s)) return Rect{0, 0, 0, 0};
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < d.height; ++y) {
        int64_t ly = static_cast<int64_t>(y) * d.logicalHeight / d.height;
        int64_t sy = r.y + (ly - wy);
        if (ly < wy || ly >= static_cast<int64_t>(wy) + r.h || sy < 0 || sy >= s->height) continue;
        for (int32_t x = 0; x < d.width; ++x) {
            int64_t lx = static_cast<int64_t>(x) * d.logicalWidth / d.width;
            int64_t sx = r.x + (lx - wx);
            if (lx < wx || lx >= static_cast<int64_t>(wx) + r.w || sx < 0 || sx >= s->width) continue;
            dstRow(d, y)[x] = srcRow(s, static_cast<int32_t>(sy))[sx];
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return Rect{0, 0, 0, 0};
    return Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Rect BLTstretchReference(const BLTtarget& d, const SurfaceBits* s, int32_t w, int32_t h) {
    if (!usable(d, s) || w <= 0 || h <= 0) return Rect{0, 0, 0, 0};
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < d.height; ++y) {
        int64_t ly = static_cast<int64_t>(y) * d.logicalHeight / d.height;
        if (ly >= h) continue;
        for (int32_t x = 0; x < d.width; ++x) {
            int64_t lx = static_cast<int64_t>(x) * d.logicalWidth / d.width;
            if (lx >= w) continue;
            dstRow(d, y)[x] = srcRow(s, static_cast<int32_t>(ly * s->height / h))[lx * s->width / w];
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return Rect{0, 0, 0, 0};
    return Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}
