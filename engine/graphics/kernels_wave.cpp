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

// One wave loop for both axes. A line is a column (Columns) or a row of the source rectangle; the
// lines are displaced along their own length, which runs down for columns and right for rows.
template <bool Columns>
void waveLines(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
               Rect src, int32_t dx, int32_t dy, const WaveParams& wave) {
    const int32_t lines = Columns ? src.w : src.h, length = Columns ? src.h : src.w;
    const int32_t lineStart = Columns ? dx : dy, alongStart = Columns ? dy : dx;
    const int32_t srcLine = Columns ? src.x : src.y, srcAlong = Columns ? src.y : src.x;
    const int32_t lineLow = Columns ? wave.clipLeft : wave.clipTop, lineHigh = Columns ? wave.clipRight : wave.clipBottom;
    const int32_t alongLow = Columns ? wave.clipTop : wave.clipLeft, alongHigh = Columns ? wave.clipBottom : wave.clipRight;
    // Byte steps from one line to the next and from one pixel of a line to the next.
    const intptr_t srcLineStep = Columns ? 4 : srcStride, srcAlongStep = Columns ? srcStride : 4;
    const intptr_t dstLineStep = Columns ? 4 : dstStride, dstAlongStep = Columns ? dstStride : 4;
    // Read once: the pixel stores could alias the parameters as far as the compiler knows, and
    // would make every pixel reload the key.
    const uint32_t key = wave.key;
    if (lines <= 0) return;
    int32_t counter = 0;
    uint32_t phase = uint32_t(wave.phase);
    for (int32_t j = 0; j < lines; ++j, phase += uint32_t(wave.step)) {
        // Positions in 64 bits: script values near the 32-bit limits must not wrap into the surface.
        const int64_t line = int64_t(lineStart) + j;
        if (line < lineLow || line >= lineHigh) continue;
        if (!takeLine(wave.skip, counter)) continue;
        int64_t start = int64_t(alongStart) + displacement(phase, wave.amplitude);
        int64_t first = srcAlong, n = length;
        if (start < alongLow) {
            first += alongLow - start;
            n -= alongLow - start;
            start = alongLow;
        }
        if (start + n > alongHigh) n = alongHigh - start;
        if (n < 1) continue;
        const uint8_t* from = srcRow0 + intptr_t(int64_t(srcLine) + j) * srcLineStep + intptr_t(first) * srcAlongStep;
        uint8_t* to = dstRow0 + intptr_t(line) * dstLineStep + intptr_t(start) * dstAlongStep;
        for (int64_t k = 0; k < n; ++k) {
            const uint32_t v = load(from + k * srcAlongStep);
            if (v != key) store(to + k * dstAlongStep, v);
        }
    }
}
}  // namespace

void pixWaveColumns(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                    Rect src, int32_t dx, int32_t dy, const WaveParams& wave) {
    waveLines<true>(srcRow0, srcStride, dstRow0, dstStride, src, dx, dy, wave);
}

void pixWaveRows(const uint8_t* srcRow0, int32_t srcStride, uint8_t* dstRow0, int32_t dstStride,
                 Rect src, int32_t dx, int32_t dy, const WaveParams& wave) {
    waveLines<false>(srcRow0, srcStride, dstRow0, dstStride, src, dx, dy, wave);
}
