// kernels.cpp - the plain twins of the rectangle pixel loops: copies, constant-weight blends, per-pixel alpha.
#include <cstring>

#include "engine/graphics/kernels.h"
#include "engine/graphics/kernels_dispatch.h"

// Every loop walks h rows of w whole 32-bit pixels (bytes B, G, R, A); blends work per colour
// channel in wrapping unsigned 32-bit arithmetic, keep the low 8 bits, and leave d.A alone.
namespace {
inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// ((x.c * a + y.c * b) >> 8) for the three colour channels, alpha byte taken from `keep`: the plain
// per-channel statement of the blend formulas in kernels.h, exact for any weights.
inline uint32_t mixChannels(uint32_t x, uint32_t a, uint32_t y, uint32_t b, uint32_t keep) {
    const uint32_t blue = ((x & 0xFF) * a + (y & 0xFF) * b) >> 8;
    const uint32_t green = ((x >> 8 & 0xFF) * a + (y >> 8 & 0xFF) * b) >> 8;
    const uint32_t red = ((x >> 16 & 0xFF) * a + (y >> 16 & 0xFF) * b) >> 8;
    return (keep & 0xFF000000u) | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}

// The same with red and blue in one multiply. Exact when a + b <= 256: every channel's sum then
// stays below 65536, so no lane carries into the next.
inline uint32_t mixPacked(uint32_t x, uint32_t a, uint32_t y, uint32_t b, uint32_t keep) {
    const uint32_t rb = ((x & 0x00FF00FFu) * a + (y & 0x00FF00FFu) * b) >> 8 & 0x00FF00FFu;
    const uint32_t g = ((x & 0x0000FF00u) * a + (y & 0x0000FF00u) * b) >> 8 & 0x0000FF00u;
    return (keep & 0xFF000000u) | rb | g;
}

template <bool Packed>
inline uint32_t mix(uint32_t x, uint32_t a, uint32_t y, uint32_t b, uint32_t keep) {
    return Packed ? mixPacked(x, a, y, b, keep) : mixChannels(x, a, y, b, keep);
}

template <bool Packed>
void constAlphaRows(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    const uint32_t other = 256u - weight;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s == key) continue;
            const uint32_t d = load(dst + 4 * x);
            store(dst + 4 * x, mix<Packed>(s, weight, d, other, d));
        }
    }
}

template <bool Packed>
void fadeRows(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    const uint32_t other = 256u - level;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s == key) continue;
            store(dst + 4 * x, mix<Packed>(s, level, colour, other, load(dst + 4 * x)));
        }
    }
}

template <bool Packed>
void crossFadeRows(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    const uint32_t other = 256u - weight;
    for (int32_t y = 0; y < h; ++y, src += srcStride, src2 += src2Stride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s1 = load(src + 4 * x);
            if (s1 == key) continue;
            store(dst + 4 * x, mix<Packed>(s1, weight, load(src2 + 4 * x), other, load(dst + 4 * x)));
        }
    }
}

template <bool Packed>
void alphaScaledRows(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            const uint32_t al = s >> 24;
            if (al == 0) continue;
            const uint32_t b = (al * scale) >> 8;
            if (b == 255) {
                store(dst + 4 * x, s);
                continue;
            }
            const uint32_t d = load(dst + 4 * x);
            store(dst + 4 * x, mix<Packed>(s, b, d, b ^ 255, d));
        }
    }
}
}  // namespace

void pixCopyPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride)
        for (int32_t x = 0; x < w; ++x) store(dst + 4 * x, load(src + 4 * x));
}

void pixCopyKeyPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s != key) store(dst + 4 * x, s);
        }
    }
}

// Weights inside 0..256 (scales up to 256) take the packed blend; others the per-channel one.
void pixConstAlphaPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight <= 256)
        constAlphaRows<true>(src, w, h, dst, srcStride, dstStride, key, weight);
    else
        constAlphaRows<false>(src, w, h, dst, srcStride, dstStride, key, weight);
}

void pixFadePlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    // The old destination colour is not used; the colour's top byte takes no part.
    if (level <= 256)
        fadeRows<true>(src, w, h, dst, srcStride, dstStride, key, level, colour & 0x00FFFFFFu);
    else
        fadeRows<false>(src, w, h, dst, srcStride, dstStride, key, level, colour & 0x00FFFFFFu);
}

void pixCrossFadePlain(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight <= 256)
        crossFadeRows<true>(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
    else
        crossFadeRows<false>(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
}

void pixAlphaPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    // Weights out of 255 divided by 256: half-transparent white over white gives 254. They sum to
    // 255, so the packed blend is exact.
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            const uint32_t al = s >> 24;
            if (al == 0) continue;
            if (al == 255) {
                store(dst + 4 * x, s);
                continue;
            }
            const uint32_t d = load(dst + 4 * x);
            store(dst + 4 * x, mixPacked(s, al, d, 255 - al, d));
        }
    }
}

void pixAlphaScaledPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    // The unscaled alpha decides "nothing", the scaled one "copy"; below scale 256 it always blends.
    // Up to scale 256 the scaled alpha b stays at most 255 and b XOR 255 = 255 - b.
    if (scale <= 256)
        alphaScaledRows<true>(src, w, h, dst, srcStride, dstStride, scale);
    else
        alphaScaledRows<false>(src, w, h, dst, srcStride, dstStride, scale);
}
