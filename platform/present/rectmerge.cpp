// rectmerge.cpp - joining the written rectangles of a present into fewer copy boxes.
#include "platform/present/rectmerge.h"

#include <algorithm>

namespace {
struct Box {
    int64_t x0, y0, x1, y1;
    int64_t covered;   // the pixels its rectangles cover (a present writes each pixel once)
    int64_t members;
};

int64_t area(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { return (x1 - x0) * (y1 - y0); }

// Boxes still open for joins: the most recent ones, which in top-down order are the nearest.
constexpr size_t kOpen = 8;
}  // namespace

void BLTmergeRects(std::vector<Rect>* rects, int64_t perCopyPixels) {
    std::vector<Rect>& in = *rects;
    in.erase(std::remove_if(in.begin(), in.end(), [](const Rect& r) { return r.w <= 0 || r.h <= 0; }), in.end());
    if (in.size() < 2) return;
    std::sort(in.begin(), in.end(), [](const Rect& a, const Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<Box> boxes;
    boxes.reserve(in.size());
    for (const Rect& r : in) {
        const int64_t x0 = r.x, y0 = r.y, x1 = x0 + r.w, y1 = y0 + r.h, own = int64_t{r.w} * r.h;
        // The open box that the rectangle grows least, among those whose budget the join keeps.
        Box* best = nullptr;
        int64_t bestGrowth = 0;
        for (size_t i = boxes.size() > kOpen ? boxes.size() - kOpen : 0; i < boxes.size(); ++i) {
            Box& b = boxes[i];
            const int64_t unioned = area(std::min(b.x0, x0), std::min(b.y0, y0), std::max(b.x1, x1), std::max(b.y1, y1));
            if (unioned - b.covered - own > b.members * perCopyPixels) continue;
            const int64_t growth = unioned - area(b.x0, b.y0, b.x1, b.y1) - own;
            if (!best || growth < bestGrowth) best = &b, bestGrowth = growth;
        }
        if (!best) {
            boxes.push_back(Box{x0, y0, x1, y1, own, 1});
            continue;
        }
        best->x0 = std::min(best->x0, x0), best->y0 = std::min(best->y0, y0);
        best->x1 = std::max(best->x1, x1), best->y1 = std::max(best->y1, y1);
        best->covered += own;
        ++best->members;
    }
    in.clear();
    for (const Box& b : boxes)
        in.push_back(Rect{static_cast<int32_t>(b.x0), static_cast<int32_t>(b.y0), static_cast<int32_t>(b.x1 - b.x0),
                          static_cast<int32_t>(b.y1 - b.y0)});
}
