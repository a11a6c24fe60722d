// kernels.h - pixel loops (the pixCopyKey family) and the surface operations (the WGLbltCopy family).
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"

inline constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

extern const uint16_t sineQuarter[1024];
int32_t waveSine(int32_t phase);

// Blend formulas of the rectangle loops. s is the source pixel, d the destination, s2 the second
// source of a cross-fade at the same position; .c is each colour byte B, G, R in turn (pixels are
// 0xAARRGGBB, bytes B G R A). Arithmetic is unsigned 32-bit, wrapping, then >> 8, and the low 8 bits
// are stored; d.A is left alone unless a row says "d = s" (all four bytes). A keyed loop skips every
// source pixel equal to the key, alpha byte included (NO_KEY too, so 0xFFFFFFFF is never written).
//
//   pixCopyKey       (key)           s != key: d = s
//   pixConstAlpha    (key, a)        s != key: d.c = (s.c a + d.c (256 - a)) >> 8
//   pixFade          (key, a, k)     s != key: d.c = (s.c a + k.c (256 - a)) >> 8     k = 0x00RRGGBB
//   pixCrossFade     (key, a)        s != key: d.c = (s.c a + s2.c (256 - a)) >> 8
//   pixAlpha                         al = s.A: 0 nothing; 255 d = s; else d.c = (s.c al + d.c (255 - al)) >> 8
//   pixAlphaScaled   (m)             al = s.A: 0 nothing; b = (al m) >> 8: 255 d = s;
//                                    else d.c = (s.c b + d.c (b ^ 255)) >> 8
//
// The constant weights a run 0..256 (256 gives the source exactly, 0 the destination, colour or
// second source exactly). pixAlpha weighs out of 255 but divides by 256: half-transparent white over
// white gives 254. pixAlphaScaled with m = 256 equals pixAlpha; below 256 it never copies, and a
// pixel whose scaled alpha is 0 still lowers every non-zero channel by one.
//
// Wave lines (pixWaveColumns / pixWaveRows): each column (row) of the source rectangle is copied,
// keyed, displaced down (right) by (waveSine(phase) * amplitude) >> 16 pixels, clipped to the clip
// edges; phase += step after every line. skip N: 0 draws every line, N > 0 the first line inside the
// clip edges and then one in every N + 1, N < 0 none. waveSine: 65536 units per turn in, 16.16 out.

// Rectangle loops: h rows of w pixels, row addresses advanced by their (signed) strides.
void pixCopyKey(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key);
void pixConstAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight);
void pixFade(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour);
void pixCrossFade(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight);
void pixAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride);
void pixAlphaScaled(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale);

struct WaveParams {
    int32_t clipLeft, clipTop, clipRight, clipBottom;
    int32_t skip, step, amplitude, phase;
    uint32_t key;
};
void pixWaveColumns(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                    Rect src, int32_t dx, int32_t dy, const WaveParams& wave);
void pixWaveRows(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                 Rect src, int32_t dx, int32_t dy, const WaveParams& wave);

// Surface operations: source Rect in surface src, destination point in surface dst. Rectangles are
// clipped to both surfaces, so nothing outside a surface is ever read or written.
void WGLbltCopy(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key);
void WGLbltConstAlpha(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t weight);
void WGLbltFade(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t level, uint32_t colour);
void WGLbltCrossFade(int32_t src, Rect r, int32_t src2, Rect r2, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t weight);
void WGLbltAlpha(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy);
void WGLbltAlphaScaled(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t scale);
void WGLbltWaveColumns(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, const WaveParams& wave);
void WGLbltWaveRows(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, const WaveParams& wave);
