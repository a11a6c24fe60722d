// scalerect.cpp - the window rectangle of each scaling choice.
#include "platform/present/scalerect.h"

#include <algorithm>

namespace {
// a * b / c rounded to the nearest, halves up; all three positive and small enough for 64 bits.
int64_t mulDivRound(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }

Rect centred(int64_t width, int64_t height, int64_t w, int64_t h) {
    // A fill of an absurdly thin window could pass 32 bits; such a rectangle is held at the limit.
    w = std::min<int64_t>(w, INT32_MAX);
    h = std::min<int64_t>(h, INT32_MAX);
    // Halves rounded down (also when negative), as the centred copy places the picture.
    const int64_t x = (width - w) >> 1, y = (height - h) >> 1;
    return Rect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

// The picture's aspect kept, one side of the rectangle equal to the window's: the side that keeps the
// other within the window (fit) or at least the window's (fill).
Rect aspectKept(int64_t width, int64_t height, int64_t lw, int64_t lh, bool cover) {
    const bool windowWider = width * lh > height * lw;   // than the picture's aspect
    if (windowWider != cover) return centred(width, height, mulDivRound(height, lw, lh), height);
    return centred(width, height, width, mulDivRound(width, lh, lw));
}

Rect wholeFactor(int64_t width, int64_t height, int64_t lw, int64_t lh) {
    const int64_t k = std::min(width / lw, height / lh);
    if (k >= 1) return centred(width, height, k * lw, k * lh);
    // Smaller than the picture: the smallest whole divisor that fits (a 320x240 preview gets 1/2).
    const int64_t n = std::max((lw + width - 1) / width, (lh + height - 1) / height);
    return centred(width, height, std::max<int64_t>(lw / n, 1), std::max<int64_t>(lh / n, 1));
}
}  // namespace

Rect BLTscaleRect(PresentScaling scaling, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight) {
    if (width <= 0 || height <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return Rect{0, 0, 0, 0};
    switch (scaling) {
    case SCALE_FIT: return aspectKept(width, height, logicalWidth, logicalHeight, false);
    case SCALE_FILL: return aspectKept(width, height, logicalWidth, logicalHeight, true);
    case SCALE_INTEGER: return wholeFactor(width, height, logicalWidth, logicalHeight);
    case SCALE_CENTRE: return centred(width, height, logicalWidth, logicalHeight);
    case SCALE_STRETCH:
    default: return Rect{0, 0, width, height};
    }
}
