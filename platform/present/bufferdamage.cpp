// bufferdamage.cpp - the rectangles each of a window's buffers lacks of the newest picture, and the
// copy that brings one up to date.
#include "platform/present/bufferdamage.h"

#include <algorithm>
#include <cstring>

namespace {
bool valid(const BLTbufferDamage* d, int32_t i) { return i >= 0 && i < d->count; }

Rect clipTo(const Rect& r, int32_t width, int32_t height) {
    const int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{r.x} + r.w, width), y1 = std::min<int64_t>(int64_t{r.y} + r.h, height);
    if (r.w <= 0 || r.h <= 0 || x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
    return Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
}

}  // namespace

void BLTtilesReset(BLTtiles* t, int32_t width, int32_t height) {
    t->columns = width > 0 ? (width + BLT_LACKING_TILE - 1) / BLT_LACKING_TILE : 0;
    t->rows = height > 0 ? (height + BLT_LACKING_TILE - 1) / BLT_LACKING_TILE : 0;
    t->marked.assign(static_cast<size_t>(t->columns) * static_cast<size_t>(t->rows), 0);
    t->any = false;
}

void BLTtilesMark(BLTtiles* t, const Rect& r) {
    const Rect c = clipTo(r, t->columns * BLT_LACKING_TILE, t->rows * BLT_LACKING_TILE);
    if (c.w <= 0) return;
    const int32_t c0 = c.x / BLT_LACKING_TILE, c1 = (c.x + c.w - 1) / BLT_LACKING_TILE;
    const int32_t r0 = c.y / BLT_LACKING_TILE, r1 = (c.y + c.h - 1) / BLT_LACKING_TILE;
    for (int32_t y = r0; y <= r1; ++y)
        std::memset(t->marked.data() + static_cast<size_t>(y) * static_cast<size_t>(t->columns) + static_cast<size_t>(c0), 1,
                    static_cast<size_t>(c1 - c0 + 1));
    t->any = true;
}

void BLTtilesClear(BLTtiles* t) {
    if (t->any) std::fill(t->marked.begin(), t->marked.end(), 0);
    t->any = false;
}

void BLTtilesRects(const BLTtiles& t, int32_t width, int32_t height, std::vector<Rect>* out) {
    out->clear();
    if (!t.any) return;
    constexpr int32_t k = BLT_LACKING_TILE;
    size_t open = 0;   // rectangles of the row above start here in *out, in column order
    for (int32_t y = 0; y < t.rows; ++y) {
        const uint8_t* row = t.marked.data() + static_cast<size_t>(y) * static_cast<size_t>(t.columns);
        const size_t above = out->size();
        size_t o = open;
        for (int32_t x = 0; x < t.columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int32_t e = x;
            while (e < t.columns && row[e]) ++e;
            const Rect run{x * k, y * k, std::min(e * k, width) - x * k, std::min((y + 1) * k, height) - y * k};
            while (o < above && (*out)[o].x < run.x) ++o;
            if (o < above && (*out)[o].x == run.x && (*out)[o].w == run.w && (*out)[o].y + (*out)[o].h == run.y) {
                // Grows the rectangle above: it moves to the end, as one of this row's.
                Rect grown = (*out)[o];
                grown.h += run.h;
                out->push_back(grown);
                (*out)[o].w = 0;
                ++o;
            } else {
                out->push_back(run);
            }
            x = e;
        }
        open = above;
    }
    out->erase(std::remove_if(out->begin(), out->end(), [](const Rect& r) { return r.w <= 0; }), out->end());
}

void BLTdamageReset(BLTbufferDamage* d, int32_t buffers, int32_t width, int32_t height) {
    d->count = std::clamp(buffers, 0, BLT_BUFFERS_MAX);
    d->width = std::max(width, 0), d->height = std::max(height, 0);
    d->latest = -1;
    for (int32_t i = 0; i < BLT_BUFFERS_MAX; ++i) {
        BLTtilesReset(&d->lacking[i], i < d->count ? d->width : 0, i < d->count ? d->height : 0);
        d->whole[i] = true;
    }
}

bool BLTdamageCatchUp(BLTbufferDamage* d, int32_t i, std::vector<Rect>* copy) {
    copy->clear();
    if (!valid(d, i) || d->latest < 0) return false;
    if (i != d->latest) {
        if (d->whole[i]) copy->push_back(Rect{0, 0, d->width, d->height});
        else BLTtilesRects(d->lacking[i], d->width, d->height, copy);
    }
    BLTtilesClear(&d->lacking[i]);
    d->whole[i] = false;
    return true;
}

void BLTdamageWritten(BLTbufferDamage* d, int32_t i, const std::vector<Rect>& rects) {
    if (!valid(d, i)) return;
    d->latest = i;
    for (int32_t j = 0; j < d->count; ++j) {
        if (j == i || d->whole[j]) continue;
        for (const Rect& r : rects) BLTtilesMark(&d->lacking[j], clipTo(r, d->width, d->height));
    }
}

void BLTdamageWrittenWhole(BLTbufferDamage* d, int32_t i) {
    if (!valid(d, i)) return;
    d->latest = i;
    for (int32_t j = 0; j < d->count; ++j) {
        BLTtilesClear(&d->lacking[j]);
        d->whole[j] = j != i;
    }
}

void BLTcopyRects(const BLTtarget& from, const BLTtarget& to, const std::vector<Rect>& rects) {
    if (!from.pixels || !to.pixels || from.pixels == to.pixels) return;
    const int32_t w = std::min(from.width, to.width), h = std::min(from.height, to.height);
    for (const Rect& r : rects) {
        const Rect c = clipTo(r, w, h);
        if (c.w <= 0) continue;
        for (int32_t y = c.y; y < c.y + c.h; ++y)
            std::memcpy(to.pixels + static_cast<intptr_t>(y) * to.pitch + static_cast<intptr_t>(c.x) * 4,
                        from.pixels + static_cast<intptr_t>(y) * from.pitch + static_cast<intptr_t>(c.x) * 4, static_cast<size_t>(c.w) * 4);
    }
}

bool BLTrenderTurn(BLTbufferDamage* d, BLTviewState* st, const BLTtarget* buffers, int32_t i, const SurfaceBits* back,
                   std::vector<Rect>* damage, std::vector<Rect>* scratch, bool byChange) {
    damage->clear();
    if (!valid(d, i)) return false;
    const BLTtarget& t = buffers[i];
    if (!BLTdamageCatchUp(d, i, scratch)) {
        if (!back) return false;
        for (int32_t y = 0; y < t.height; ++y) std::memset(t.pixels + static_cast<intptr_t>(y) * t.pitch, 0, static_cast<size_t>(t.width) * 4);
        BLTviewsForget(st);
        BLTviewsRender(st, t, back, damage, false);
        damage->assign(1, Rect{0, 0, t.width, t.height});
        BLTdamageWrittenWhole(d, i);
        return true;
    }
    BLTcopyRects(buffers[d->latest], t, *scratch);
    if (back) BLTviewsRender(st, t, back, damage, byChange);
    if (damage->empty()) return false;
    BLTdamageWritten(d, i, *damage);
    return true;
}
