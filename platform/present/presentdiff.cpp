// presentdiff.cpp - presenting by change into a window image: source rows are compared in 16-pixel
// chunks with what was last rendered, and only the changed spans are re-rendered through the
// mapping's cached column and row maps.
#include "platform/present/presentdiff.h"

#include <algorithm>
#include <cstring>

namespace {
const uint32_t* srcRow(const SurfaceBits* s, int32_t y) {
    return reinterpret_cast<const uint32_t*>(s->row0 + static_cast<intptr_t>(y) * s->stride);
}

bool usable(const BLTtarget& d, const SurfaceBits* s) {
    return d.pixels && d.width > 0 && d.height > 0 && d.logicalWidth > 0 && d.logicalHeight > 0 && s && s->row0 &&
           s->depth == 32 && s->width > 0 && s->height > 0;
}

// Lays the state out for `src` and this mapping; a different mapping forgets what was shown and
// builds its maps.
void prepare(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, int64_t kind, int32_t a, int32_t b, Rect dest = Rect{},
             int32_t filter = 0) {
    constexpr size_t kKey = sizeof st->key / sizeof st->key[0];
    const int64_t key[kKey] = {kind, a, b, st->name ? st->name : reinterpret_cast<intptr_t>(d.pixels), d.pitch,
                               (int64_t{d.width} << 32) | static_cast<uint32_t>(d.height),
                               (int64_t{d.logicalWidth} << 32) | static_cast<uint32_t>(d.logicalHeight), src->width, src->height,
                               (int64_t{dest.x} << 32) | static_cast<uint32_t>(dest.y),
                               (int64_t{dest.w} << 32) | static_cast<uint32_t>(dest.h), filter, 0};
    if (st->width != src->width || st->height != src->height) {
        st->width = src->width, st->height = src->height;
        st->chunks = (src->width + BLT_CHUNK - 1) / BLT_CHUNK;
        st->shown.assign(static_cast<size_t>(st->width) * static_cast<size_t>(st->height), 0);
        st->known.assign(static_cast<size_t>(st->chunks) * static_cast<size_t>(st->height), 0);
        st->verified.assign(st->known.size(), 0);
        st->damaged.assign(static_cast<size_t>(st->chunks), 0);
    } else if (std::equal(key, key + kKey, st->key)) {
        return;
    }
    BLTforgetShown(st);
    std::copy(key, key + kKey, st->key);
    st->smooth = false;
    if (kind == 1) {
        BLTcopyMaps(d, src->width, src->height, a, b, &st->xmap, &st->ymap);
    } else if (kind == 2) {
        BLTstretchMaps(d, src->width, src->height, a, b, &st->xmap, &st->ymap);
    } else {
        // The taps' first columns and rows are the maps: they rise, -1 before dest, INT32_MAX after.
        const auto f = static_cast<PresentFilter>(filter);
        st->bars = true;
        if (f != FILTER_SHARP && BLTbuildScalePlan(&st->plan, d.width, d.height, dest, src->width, src->height, f)) {
            st->smooth = true;
            st->xmap = st->plan.x.index;
            st->ymap = st->plan.y.index;
        } else {
            BLTscaleAxis x, y;
            BLTbuildScaleAxis(&x, FILTER_SHARP, src->width, dest.x, dest.w, d.width);
            BLTbuildScaleAxis(&y, FILTER_SHARP, src->height, dest.y, dest.h, d.height);
            st->xmap.swap(x.index);
            st->ymap.swap(y.index);
        }
    }
    // Inverse maps: the first real column (row) showing source column (row) i or one after it. The
    // maps only rise, so the real pixels showing [a, b) are [first[a], first[b]).
    auto invert = [](const std::vector<int32_t>& map, int32_t size, std::vector<int32_t>* first) {
        first->resize(static_cast<size_t>(size) + 1);
        for (int32_t i = 0; i <= size; ++i)
            (*first)[static_cast<size_t>(i)] = static_cast<int32_t>(std::lower_bound(map.begin(), map.end(), i) - map.begin());
    };
    invert(st->xmap, src->width, &st->xfirst);
    invert(st->ymap, src->height, &st->yfirst);
}

// The source columns (or rows) some real pixel shows.
void shownRange(const std::vector<int32_t>& map, int32_t* lo, int32_t* hi) {
    auto first = std::lower_bound(map.begin(), map.end(), 0);
    auto end = std::lower_bound(map.begin(), map.end(), INT32_MAX);
    *lo = first < end ? *first : 0;
    *hi = first < end ? end[-1] + 1 : 0;
}

int render(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, Rect part, std::vector<Rect>* out) {
    if (st->smooth) {
        // A window pixel whose first tap is one column (row) before the part has its second in it.
        const int32_t px = std::max(part.x - 1, 0), py = std::max(part.y - 1, 0);
        const int32_t x0 = st->xfirst[static_cast<size_t>(px)], x1 = st->xfirst[static_cast<size_t>(part.x + part.w)];
        const int32_t y0 = st->yfirst[static_cast<size_t>(py)], y1 = st->yfirst[static_cast<size_t>(part.y + part.h)];
        if (x0 >= x1 || y0 >= y1) return 0;
        const Rect real = BLTscale(&st->plan, src, d.pixels, d.pitch, Rect{x0, y0, x1 - x0, y1 - y0});
        if (real.w <= 0 || real.h <= 0) return 0;
        out->push_back(real);
        return 1;
    }
    const int32_t x0 = st->xfirst[static_cast<size_t>(part.x)], x1 = st->xfirst[static_cast<size_t>(part.x + part.w)];
    const int32_t y0 = st->yfirst[static_cast<size_t>(part.y)], y1 = st->yfirst[static_cast<size_t>(part.y + part.h)];
    if (x0 >= x1 || y0 >= y1) return 0;
    Rect real{x0, y0, x1 - x0, y1 - y0};
    BLTmapFill(d, src, real, st->xmap.data() + x0, st->ymap.data() + y0);
    out->push_back(real);
    return 1;
}

// Whether n pixels are equal: one pass over whole chunks in 16-byte vectors, no early exit (a chunk
// costs what its first vector does).
using Quad = uint32_t __attribute__((vector_size(16)));
inline Quad load(const uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
static_assert(BLT_CHUNK == 16, "a whole chunk is four vectors");
inline bool same(const uint32_t* a, const uint32_t* b, int32_t n) {
    if (n == BLT_CHUNK) {
        Quad d = (load(a) ^ load(b)) | (load(a + 4) ^ load(b + 4)) | (load(a + 8) ^ load(b + 8)) | (load(a + 12) ^ load(b + 12));
        return (d[0] | d[1] | d[2] | d[3]) == 0;
    }
    uint32_t diff = 0;
    for (int32_t i = 0; i < n; ++i) diff |= a[i] ^ b[i];
    return diff == 0;
}

// Walks the source rectangle s (inside the source) row by row. A row's changed spans are its runs of
// chunks that differ from what was shown (or were never shown); the shown copy takes them over. A span
// that continues one of the row above, with the same columns, grows that rectangle; the others are
// rendered when they end.
int changedParts(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, Rect s, std::vector<Rect>* out) {
    if (s.w <= 0 || s.h <= 0) return 0;
    // A stamp names one state of the source's pixels (0: unknown). A chunk seen equal at the current
    // stamp is equal still; one seen equal at the stamp the last drawing pass started from is equal
    // still unless that pass's damage record names it.
    const uint32_t now = src->stamp;
    const SurfaceDamage& damage = src->damage;
    const bool damageKnown = now != 0 && damage.count >= 0 && damage.before != 0 && damage.after == now;
    int added = 0;
    std::vector<Rect>& open = st->open;
    std::vector<Rect>& next = st->next;
    open.clear();
    const int32_t c0 = s.x / BLT_CHUNK, c1 = (s.x + s.w - 1) / BLT_CHUNK;
    for (int32_t y = s.y; y < s.y + s.h; ++y) {
        const uint32_t* from = srcRow(src, y);
        uint32_t* shown = st->shown.data() + static_cast<size_t>(y) * static_cast<size_t>(st->width);
        uint8_t* known = st->known.data() + static_cast<size_t>(y) * static_cast<size_t>(st->chunks);
        uint32_t* verified = st->verified.data() + static_cast<size_t>(y) * static_cast<size_t>(st->chunks);
        if (damageKnown) {
            std::fill(st->damaged.begin(), st->damaged.end(), 0);
            for (int32_t i = 0; i < damage.count; ++i) {
                const Rect& r = damage.rects[i];
                if (y < r.y || y >= r.y + r.h || r.w <= 0) continue;
                const int32_t a = std::max(r.x, 0) / BLT_CHUNK, b = std::min(r.x + r.w - 1, st->width - 1) / BLT_CHUNK;
                for (int32_t c = a; c <= b; ++c) st->damaged[static_cast<size_t>(c)] = 1;
            }
        }
        next.clear();
        size_t o = 0;   // open rectangles are in column order, and so are a row's spans
        auto span = [&](int32_t a, int32_t b) {
            std::memcpy(shown + a, from + a, static_cast<size_t>(b - a) * 4);
            // A chunk is known once all of it is in the shown copy; chunks cut by the rectangle's edge
            // keep what they were.
            for (int32_t c = (a + BLT_CHUNK - 1) / BLT_CHUNK; c * BLT_CHUNK < b && (c * BLT_CHUNK + BLT_CHUNK <= b || b == st->width); ++c) {
                known[c] = 1;
                verified[c] = now;
            }
            while (o < open.size() && open[o].x < a) added += render(st, d, src, open[o++], out);
            if (o < open.size() && open[o].x == a && open[o].w == b - a) {
                ++open[o].h;
                next.push_back(open[o++]);
            } else {
                next.push_back(Rect{a, y, b - a, 1});
            }
        };
        int32_t a = -1, b = -1;
        for (int32_t c = c0; c <= c1; ++c) {
            const int32_t x0 = std::max(c * BLT_CHUNK, s.x), x1 = std::min(c * BLT_CHUNK + BLT_CHUNK, s.x + s.w);
            const bool whole = x0 == c * BLT_CHUNK && x1 == std::min(c * BLT_CHUNK + BLT_CHUNK, st->width);
            const bool unchanged = now != 0 && known[c] &&
                                   (verified[c] == now || (damageKnown && verified[c] == damage.before && !st->damaged[static_cast<size_t>(c)]));
            if (unchanged || (known[c] && same(from + x0, shown + x0, x1 - x0))) {
                if (whole) verified[c] = now;
                if (a >= 0) span(a, b);
                a = -1;
                continue;
            }
            if (a < 0) a = x0;
            b = x1;
        }
        if (a >= 0) span(a, b);
        while (o < open.size()) added += render(st, d, src, open[o++], out);
        open.swap(next);
    }
    for (const Rect& r : open) added += render(st, d, src, r, out);
    return added;
}
// Renders the source rectangle s whole, without comparing: nothing is known afterwards.
int wholePart(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, Rect s, std::vector<Rect>* out) {
    BLTforgetShown(st);
    return s.w > 0 && s.h > 0 ? render(st, d, src, s, out) : 0;
}
}  // namespace

void BLTforgetShown(BLTshown* st) {
    std::fill(st->known.begin(), st->known.end(), 0);
    std::fill(st->verified.begin(), st->verified.end(), 0);
}

int BLTcopyByChange(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, Rect r, int32_t wx, int32_t wy, std::vector<Rect>* out,
           bool byChange) {
    if (!usable(d, src)) return 0;
    const int64_t dx = int64_t{wx} - r.x, dy = int64_t{wy} - r.y;
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return 0;
    prepare(st, d, src, 1, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    int32_t sx0, sx1, sy0, sy1;
    shownRange(st->xmap, &sx0, &sx1);
    shownRange(st->ymap, &sy0, &sy1);
    const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(r.x, sx0)), y0 = static_cast<int32_t>(std::max<int64_t>(r.y, sy0));
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{r.x} + r.w, sx1));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{r.y} + r.h, sy1));
    const Rect s{x0, y0, x1 - x0, y1 - y0};
    return byChange ? changedParts(st, d, src, s, out) : wholePart(st, d, src, s, out);
}

int BLTstretchByChange(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, int32_t w, int32_t h, std::vector<Rect>* out, bool byChange) {
    if (!usable(d, src) || w <= 0 || h <= 0) return 0;
    prepare(st, d, src, 2, w, h);
    int32_t sx0, sx1, sy0, sy1;
    shownRange(st->xmap, &sx0, &sx1);
    shownRange(st->ymap, &sy0, &sy1);
    const Rect s{sx0, sy0, sx1 - sx0, sy1 - sy0};
    return byChange ? changedParts(st, d, src, s, out) : wholePart(st, d, src, s, out);
}

namespace {
// The image outside dest, black: up to four rectangles around the part of dest inside the image.
int blackBars(const BLTtarget& d, Rect dest, std::vector<Rect>* out) {
    const int32_t x0 = std::clamp(dest.x, 0, d.width), y0 = std::clamp(dest.y, 0, d.height);
    const int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{dest.x} + dest.w, x0, d.width));
    const int32_t y1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{dest.y} + dest.h, y0, d.height));
    const Rect bars[4] = {{0, 0, d.width, y0}, {0, y1, d.width, d.height - y1}, {0, y0, x0, y1 - y0}, {x1, y0, d.width - x1, y1 - y0}};
    int added = 0;
    for (const Rect& r : bars) {
        if (r.w <= 0 || r.h <= 0) continue;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            std::memset(d.pixels + static_cast<intptr_t>(y) * d.pitch + static_cast<intptr_t>(r.x) * 4, 0, static_cast<size_t>(r.w) * 4);
        out->push_back(r);
        ++added;
    }
    return added;
}

}  // namespace

int BLTscaleByChange(BLTshown* st, const BLTtarget& d, const SurfaceBits* src, Rect dest, PresentFilter filter, std::vector<Rect>* out,
            bool byChange, const Rect* part) {
    if (!usable(d, src) || dest.w <= 0 || dest.h <= 0) return 0;
    prepare(st, d, src, 3, 0, 0, dest, filter);
    int added = 0;
    if (st->bars) {
        st->bars = false;
        added += blackBars(d, dest, out);
    }
    int32_t sx0, sx1, sy0, sy1;
    shownRange(st->xmap, &sx0, &sx1);
    shownRange(st->ymap, &sy0, &sy1);
    if (st->smooth) {   // the last first tap's second tap
        sx1 = std::min(sx1 + 1, src->width);
        sy1 = std::min(sy1 + 1, src->height);
    }
    if (part) {
        sx0 = static_cast<int32_t>(std::max<int64_t>(sx0, part->x));
        sy0 = static_cast<int32_t>(std::max<int64_t>(sy0, part->y));
        sx1 = static_cast<int32_t>(std::max<int64_t>(sx0, std::min<int64_t>(sx1, int64_t{part->x} + part->w)));
        sy1 = static_cast<int32_t>(std::max<int64_t>(sy0, std::min<int64_t>(sy1, int64_t{part->y} + part->h)));
    }
    const Rect s{sx0, sy0, sx1 - sx0, sy1 - sy0};
    return added + (byChange ? changedParts(st, d, src, s, out) : wholePart(st, d, src, s, out));
}
