// kernels.h - pixel loops (the pixCopyKey family) and the surface operations (the WGLbltCopy family).
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"

inline constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

extern const uint16_t sineQuarter[1024];
int32_t waveSine(int32_t phase);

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
