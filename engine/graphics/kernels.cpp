// kernels.cpp - the rectangle pixel loops: keyed copy, constant alpha, fade, cross-fade, per-pixel alpha.
#include <cstring>

#include "engine/graphics/kernels.h"

// Every loop walks h rows of w whole 32-bit pixels (bytes B, G, R, A); blends work per colour
// channel in wrapping unsigned 32-bit arithmetic, keep the low 8 bits, and leave d.A alone.
namespace {
inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// ((x.c * a + y.c * b) >> 8) for the three colour channels, alpha byte taken from `keep`.
inline uint32_t mix(uint32_t x, uint32_t a, uint32_t y, uint32_t b, uint32_t keep) {
    const uint32_t blue = ((x & 0xFF) * a + (y & 0xFF) * b) >> 8;
    const uint32_t green = ((x >> 8 & 0xFF) * a + (y >> 8 & 0xFF) * b) >> 8;
    const uint32_t red = ((x >> 16 & 0xFF) * a + (y >> 16 & 0xFF) * b) >> 8;
    return (keep & 0xFF000000u) | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}
}  // namespace

void pixCopyKey(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s != key) store(dst + 4 * x, s);
        }
    }
}

void pixConstAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    const uint32_t other = 256u - weight;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s == key) continue;
            const uint32_t d = load(dst + 4 * x);
            store(dst + 4 * x, mix(s, weight, d, other, d));
        }
    }
}

void pixFade(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    // The colour's share is the same for every pixel.
    const uint32_t other = 256u - level;
    const uint32_t kb = (colour & 0xFF) * other, kg = (colour >> 8 & 0xFF) * other, kr = (colour >> 16 & 0xFF) * other;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s = load(src + 4 * x);
            if (s == key) continue;
            const uint32_t d = load(dst + 4 * x);
            const uint32_t blue = ((s & 0xFF) * level + kb) >> 8;
            const uint32_t green = ((s >> 8 & 0xFF) * level + kg) >> 8;
            const uint32_t red = ((s >> 16 & 0xFF) * level + kr) >> 8;
            store(dst + 4 * x, (d & 0xFF000000u) | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
        }
    }
}

void pixCrossFade(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    const uint32_t other = 256u - weight;
    for (int32_t y = 0; y < h; ++y, src += srcStride, src2 += src2Stride, dst += dstStride) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t s1 = load(src + 4 * x);
            if (s1 == key) continue;
            const uint32_t s2 = load(src2 + 4 * x);
            store(dst + 4 * x, mix(s1, weight, s2, other, load(dst + 4 * x)));
        }
    }
}

void pixAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    // Weights out of 255 divided by 256: half-transparent white over white gives 254.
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
            store(dst + 4 * x, mix(s, al, d, 255 - al, d));
        }
    }
}

void pixAlphaScaled(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    // The unscaled alpha decides "nothing", the scaled one "copy"; below scale 256 it always blends.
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
            store(dst + 4 * x, mix(s, b, d, b ^ 255, d));
        }
    }
}
