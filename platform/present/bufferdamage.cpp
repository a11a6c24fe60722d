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

// The list's bounding box in place of the list: covering more than was written is only more copying.
void collapse(std::vector<Rect>* list) {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const Rect& r : *list) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    list->assign(1, Rect{x0, y0, x1 - x0, y1 - y0});
}
}  // namespace

void BLTdamageReset(BLTbufferDamage* d, int32_t buffers, int32_t width, int32_t height) {
    d->count = std::clamp(buffers, 0, BLT_BUFFERS_MAX);
    d->width = std::max(width, 0), d->height = std::max(height, 0);
    d->latest = -1;
    for (int32_t i = 0; i < BLT_BUFFERS_MAX; ++i) {
        d->lacking[i].clear();
        d->whole[i] = true;
    }
}

bool BLTdamageCatchUp(BLTbufferDamage* d, int32_t i, std::vector<Rect>* copy) {
    copy->clear();
    if (!valid(d, i) || d->latest < 0) return false;
    if (i != d->latest) {
        if (d->whole[i]) copy->push_back(Rect{0, 0, d->width, d->height});
        else *copy = d->lacking[i];
    }
    d->lacking[i].clear();
    d->whole[i] = false;
    return true;
}

void BLTdamageWritten(BLTbufferDamage* d, int32_t i, const std::vector<Rect>& rects) {
    if (!valid(d, i)) return;
    d->latest = i;
    for (int32_t j = 0; j < d->count; ++j) {
        if (j == i || d->whole[j]) continue;
        std::vector<Rect>& l = d->lacking[j];
        for (const Rect& r : rects) {
            const Rect c = clipTo(r, d->width, d->height);
            if (c.w > 0) l.push_back(c);
        }
        if (l.size() > BLT_LACKING_MAX) collapse(&l);
    }
}

void BLTdamageWrittenWhole(BLTbufferDamage* d, int32_t i) {
    if (!valid(d, i)) return;
    d->latest = i;
    for (int32_t j = 0; j < d->count; ++j) {
        d->lacking[j].clear();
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
