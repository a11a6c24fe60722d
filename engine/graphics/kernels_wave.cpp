// kernels_wave.cpp - the sine-wave copies: every column (or row) displaced by its own sine value.
#include <cstring>

#include "engine/graphics/kernels.h"

namespace {
inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// (sine x amplitude) >> 16 with a wrapping 32-bit product and an arithmetic shift (toward minus infinity).
inline int32_t displacement(uint32_t phase, int32_t amplitude) {
    const int32_t product = int32_t(uint32_t(waveSine(int32_t(phase))) * uint32_t(amplitude));
    return product >> 16;
}

// The skip rule for a line inside the clip edges: with N > 0 the first such line is drawn and then
// one of every N + 1; N = 0 draws all, N < 0 none.
inline bool takeLine(int32_t skip, int32_t& counter) {
    if (skip == 0) return true;
    ++counter;
    if (counter > skip) {
        counter = 0;
        return false;
    }
    return counter == 1;
}
}  // namespace

void pixWaveColumns(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                    Rect src, int32_t dx, int32_t dy, const WaveParams& wave) {
    if (src.w <= 0) return;
    int32_t counter = 0;
    uint32_t phase = uint32_t(wave.phase);
    for (int32_t j = 0; j < src.w; ++j, phase += uint32_t(wave.step)) {
        // Positions in 64 bits: script values near the 32-bit limits must not wrap into the surface.
        const int64_t x = int64_t(dx) + j;
        if (x < wave.clipLeft || x >= wave.clipRight) continue;
        if (!takeLine(wave.skip, counter)) continue;
        int64_t top = int64_t(dy) + displacement(phase, wave.amplitude);
        int64_t first = src.y, n = src.h;
        if (top < wave.clipTop) {
            first += wave.clipTop - top;
            n -= wave.clipTop - top;
            top = wave.clipTop;
        }
        if (top + n > wave.clipBottom) n = wave.clipBottom - top;
        if (n < 1) continue;
        const uint8_t* from = srcRow0 + intptr_t(first) * srcStride + intptr_t(int64_t(src.x) + j) * 4;
        uint8_t* to = dstRow0 + intptr_t(top) * dstStride + intptr_t(x) * 4;
        for (int64_t r = 0; r < n; ++r, from += srcStride, to += dstStride) {
            const uint32_t v = load(from);
            if (v != wave.key) store(to, v);
        }
    }
}

void pixWaveRows(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                 Rect src, int32_t dx, int32_t dy, const WaveParams& wave) {
    if (src.h <= 0) return;
    int32_t counter = 0;
    uint32_t phase = uint32_t(wave.phase);
    for (int32_t i = 0; i < src.h; ++i, phase += uint32_t(wave.step)) {
        const int64_t y = int64_t(dy) + i;
        if (y < wave.clipTop || y >= wave.clipBottom) continue;
        if (!takeLine(wave.skip, counter)) continue;
        int64_t left = int64_t(dx) + displacement(phase, wave.amplitude);
        int64_t first = src.x, n = src.w;
        if (left < wave.clipLeft) {
            first += wave.clipLeft - left;
            n -= wave.clipLeft - left;
            left = wave.clipLeft;
        }
        if (left + n > wave.clipRight) n = wave.clipRight - left;
        if (n < 1) continue;
        const uint8_t* from = srcRow0 + intptr_t(int64_t(src.y) + i) * srcStride + intptr_t(first) * 4;
        uint8_t* to = dstRow0 + intptr_t(y) * dstStride + intptr_t(left) * 4;
        for (int64_t q = 0; q < n; ++q) {
            const uint32_t v = load(from + 4 * q);
            if (v != wave.key) store(to + 4 * q, v);
        }
    }
}
