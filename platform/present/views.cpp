// views.cpp - the window split into views by the monitor choice, each placed by the scaling choice,
// and their rendering by change into a window image.
#include "platform/present/views.h"

#include "platform/present/scale.h"
#include "platform/present/scalerect.h"

#include <algorithm>
#include <cstring>

namespace {
Rect intersect(const Rect& a, const Rect& b) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min<int64_t>(int64_t{a.x} + a.w, int64_t{b.x} + b.w);
    const int64_t y1 = std::min<int64_t>(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
    if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
    return Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int32_t x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

BLTview placed(const Rect& area, PresentScaling scaling, int32_t lw, int32_t lh) {
    Rect d = BLTscaleRect(scaling, area.w, area.h, lw, lh);
    d.x += area.x;
    d.y += area.y;
    return BLTview{area, d};
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

uint32_t* row(const BLTtarget& t, int32_t y) { return reinterpret_cast<uint32_t*>(t.pixels + static_cast<intptr_t>(y) * t.pitch); }
}  // namespace

std::vector<BLTview> BLTlayout(int32_t width, int32_t height, const std::vector<BLTmonitor>& monitors, PresentMonitors choice,
                             PresentScaling scaling, int32_t logicalWidth, int32_t logicalHeight) {
    std::vector<BLTview> views;
    if (width <= 0 || height <= 0) return views;
    const Rect window{0, 0, width, height};
    std::vector<BLTmonitor> on;
    for (const BLTmonitor& m : monitors) {
        const Rect r = intersect(m.r, window);
        if (r.w > 0) on.push_back(BLTmonitor{r, m.primary});
    }
    if (on.empty()) on.push_back(BLTmonitor{window, true});
    switch (choice) {
    case MONITORS_EACH:
        for (const BLTmonitor& m : on) views.push_back(placed(m.r, scaling, logicalWidth, logicalHeight));
        break;
    case MONITORS_PRIMARY: {
        auto p = std::find_if(on.begin(), on.end(), [](const BLTmonitor& m) { return m.primary; });
        views.push_back(placed(p == on.end() ? on.front().r : p->r, scaling, logicalWidth, logicalHeight));
        break;
    }
    case MONITORS_SPAN:
    default: {
        Rect box{0, 0, 0, 0};
        for (const BLTmonitor& m : on) box = unite(box, m.r);
        views.push_back(placed(box, scaling, logicalWidth, logicalHeight));
        break;
    }
    }
    return views;
}

void BLTviewsForget(BLTviewState* st) {
    for (BLTshown& s : st->shown) BLTforgetShown(&s);
}

void BLTsetViews(BLTviewState* st, const std::vector<BLTview>& views, PresentFilter filter) {
    bool same = views.size() == st->views.size() && filter == st->filter;
    for (size_t i = 0; same && i < views.size(); ++i)
        same = sameRect(views[i].area, st->views[i].area) && sameRect(views[i].dest, st->views[i].dest);
    if (same) return;
    st->views = views;
    st->filter = filter;
    st->shown.assign(views.size(), BLTshown{});
}

int BLTviewsRender(BLTviewState* st, const BLTtarget& image, const SurfaceBits* back, std::vector<Rect>* out, bool byChange) {
    int added = 0;
    for (size_t i = 0; i < st->views.size(); ++i) {
        const Rect a = intersect(st->views[i].area, Rect{0, 0, image.width, image.height});
        if (a.w <= 0) continue;
        // The view's part of the image as an image of its own; its rectangles come back relative to it.
        const BLTtarget part{image.pixels + static_cast<intptr_t>(a.y) * image.pitch + static_cast<intptr_t>(a.x) * 4, image.pitch,
                             a.w, a.h, a.w, a.h};
        const Rect& d = st->views[i].dest;
        st->scratch.clear();
        st->shown[i].name = st->name ? st->name + static_cast<intptr_t>(a.y) * image.pitch + static_cast<intptr_t>(a.x) * 4 : 0;
        added += BLTscaleByChange(&st->shown[i], part, back, Rect{d.x - a.x, d.y - a.y, d.w, d.h}, st->filter, &st->scratch, byChange);
        for (Rect r : st->scratch) {
            r.x += a.x;
            r.y += a.y;
            out->push_back(r);
        }
    }
    return added;
}

void BLTviewsRenderReference(const std::vector<BLTview>& views, PresentFilter filter, const BLTtarget& image, const SurfaceBits* back) {
    for (const BLTview& v : views) {
        const Rect a = intersect(v.area, Rect{0, 0, image.width, image.height});
        if (a.w <= 0) continue;
        for (int32_t y = a.y; y < a.y + a.h; ++y) std::memset(row(image, y) + a.x, 0, static_cast<size_t>(a.w) * 4);
        if (filter != FILTER_SHARP) {
            BLTscalePlan plan;
            const Rect d{v.dest.x - a.x, v.dest.y - a.y, v.dest.w, v.dest.h};
            if (BLTbuildScalePlan(&plan, a.w, a.h, d, back->width, back->height, filter))
                BLTscaleReference(plan, back, reinterpret_cast<uint8_t*>(row(image, a.y) + a.x), image.pitch, Rect{0, 0, a.w, a.h});
            continue;
        }
        for (int32_t y = a.y; y < a.y + a.h; ++y) {
            const int64_t ly = int64_t{y} - v.dest.y;
            if (ly < 0 || ly >= v.dest.h) continue;
            const int64_t sy = ly * back->height / v.dest.h;
            const uint32_t* in = reinterpret_cast<const uint32_t*>(back->row0 + static_cast<intptr_t>(sy) * back->stride);
            for (int32_t x = a.x; x < a.x + a.w; ++x) {
                const int64_t lx = int64_t{x} - v.dest.x;
                if (lx < 0 || lx >= v.dest.w) continue;
                row(image, y)[x] = in[lx * back->width / v.dest.w];
            }
        }
    }
}
