// kernels_avx2.cpp - the rectangle loops eight pixels at a time with AVX2, byte-identical to the plain twins.
#include "engine/graphics/kernels_dispatch.h"
#include "engine/graphics/kernels_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Only these functions are built for AVX2 (by their target attribute, not by a file-wide flag, so no
// inline function shared with other files is ever emitted with AVX2 instructions); the dispatch uses
// them only on CPUs that have it.
//
// The arithmetic is that of the SSE2 loops: 16-bit lanes, one colour byte per lane, exact for
// weights inside 0..256. Unpacking and packing work inside each 128-bit half, which keeps the pixel
// order. The last w mod 8 pixels of every row, and weights the lanes cannot hold, go through the
// plain twin. A group of eight pixels whose alphas are all 0 is skipped unread on the destination
// side, one whose alphas are all 255 is stored as it is, one whose pixels all equal the key is
// skipped.
namespace {
[[gnu::target("avx2")]] inline __m256i load8(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
[[gnu::target("avx2")]] inline void store8(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Per byte: m ? a : b (m is all-ones or all-zero per byte).
[[gnu::target("avx2")]] inline __m256i pick(__m256i m, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, m); }

[[gnu::target("avx2")]] inline __m256i low16(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
[[gnu::target("avx2")]] inline __m256i high16(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }

// (x a + y (256 - a)) >> 8 as (256 y + (x - y) a) >> 8; the true sum lies in 0..65280.
[[gnu::target("avx2")]] inline __m256i mix256(__m256i x, __m256i y, __m256i a) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(y, 8), _mm256_mullo_epi16(_mm256_sub_epi16(x, y), a)), 8);
}
// (x a + y (255 - a)) >> 8 for a <= 255, as (256 y - y + (x - y) a) >> 8; sum in 0..65025.
[[gnu::target("avx2")]] inline __m256i mix255(__m256i x, __m256i y, __m256i a) {
    const __m256i y255 = _mm256_sub_epi16(_mm256_slli_epi16(y, 8), y);
    return _mm256_srli_epi16(_mm256_add_epi16(y255, _mm256_mullo_epi16(_mm256_sub_epi16(x, y), a)), 8);
}

// Each pixel's alpha byte in all four 16-bit lanes of that pixel, for the low and the high pixel
// pair of every 128-bit half (the order low16 and high16 give).
[[gnu::target("avx2")]] inline __m256i spreadAlphaLow(__m256i s) {
    return _mm256_shuffle_epi8(s, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                                   3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
}
[[gnu::target("avx2")]] inline __m256i spreadAlphaHigh(__m256i s) {
    return _mm256_shuffle_epi8(s, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                   11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
}

// The weight a in the colour lanes, 0 in the alpha lanes.
[[gnu::target("avx2")]] inline __m256i colourWeight(uint32_t a) {
    const auto v = static_cast<short>(a);
    return _mm256_setr_epi16(v, v, v, 0, v, v, v, 0, v, v, v, 0, v, v, v, 0);
}

[[gnu::target("avx2")]] inline __m256i alphaMask() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

// The loops walk their rows with pixRows (kernels_rows.h), groups of eight pixels, and the last
// w mod 8 columns through the plain twin. Their lambdas carry the AVX2 target themselves: a lambda
// does not take it from the function it is written in.

// 32 pixels (four vectors, two cache lines) at a time, then eight.
[[gnu::target("avx2")]] void copyAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    pixRows<32, 8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const intptr_t ahead = pixAheadOf(y, h, srcStride);
        pixFetchAhead(sp + ahead);
        pixFetchAhead(sp + ahead + 64);
        const __m256i a = load8(sp), b = load8(sp + 32), c = load8(sp + 64), d = load8(sp + 96);
        store8(dp, a);
        store8(dp + 32, b);
        store8(dp + 64, c);
        store8(dp + 96, d);
    }, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        store8(dst + intptr_t(y) * dstStride + 4 * x, load8(src + intptr_t(y) * srcStride + 4 * x));
    }, [&](int32_t n) { pixCopyPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride); });
}

// Eight pixels, some of which may be the key: those keep the destination.
[[gnu::target("avx2")]] inline void copyKeyOct(const uint8_t* sp, uint8_t* dp, __m256i k) {
    const __m256i s = load8(sp);
    const __m256i keyed = _mm256_cmpeq_epi32(s, k);
    const int bits = _mm256_movemask_epi8(keyed);
    if (bits == -1) return;
    store8(dp, bits ? pick(keyed, load8(dp), s) : s);
}

// 32 pixels (two cache lines) per step with one test for "no pixel is the key", the common case,
// which is then a plain copy of four vectors: the loop costs about what a copy costs.
[[gnu::target("avx2")]] void copyKeyAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    pixRows<32, 8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const intptr_t ahead = pixAheadOf(y, h, srcStride);
        pixFetchAhead(sp + ahead);
        pixFetchAhead(sp + ahead + 64);
        const __m256i s0 = load8(sp), s1 = load8(sp + 32), s2 = load8(sp + 64), s3 = load8(sp + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi32(s0, k), _mm256_cmpeq_epi32(s1, k)),
                                            _mm256_or_si256(_mm256_cmpeq_epi32(s2, k), _mm256_cmpeq_epi32(s3, k)));
        if (_mm256_testz_si256(any, any)) {
            store8(dp, s0);
            store8(dp + 32, s1);
            store8(dp + 64, s2);
            store8(dp + 96, s3);
            return;
        }
        for (int32_t i = 0; i < 128; i += 32) copyKeyOct(sp + i, dp + i, k);
    }, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        copyKeyOct(src + intptr_t(y) * srcStride + 4 * x, dst + intptr_t(y) * dstStride + 4 * x, k);
    }, [&](int32_t n) { pixCopyKeyPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key); });
}

[[gnu::target("avx2")]] void constAlphaAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixConstAlphaPlain(src, w, h, dst, srcStride, dstStride, key, weight);
    if (weight == 0) return;   // every colour byte keeps its value and the alpha byte is never written
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i a = colourWeight(weight);   // weight 0 in the alpha lane keeps d.A
    pixRows<8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m256i s = load8(sp);
        const __m256i keyed = _mm256_cmpeq_epi32(s, k);
        const int bits = _mm256_movemask_epi8(keyed);
        if (bits == -1) return;
        const __m256i d = load8(dp);
        const __m256i r = _mm256_packus_epi16(mix256(low16(s), low16(d), a), mix256(high16(s), high16(d), a));
        store8(dp, bits ? pick(keyed, d, r) : r);
    }, [&](int32_t n) { pixConstAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, weight); });
}

[[gnu::target("avx2")]] void fadeAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    if (level > 256) return pixFadePlain(src, w, h, dst, srcStride, dstStride, key, level, colour);
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i a = colourWeight(level);
    // k.c (256 - level) per colour lane, 0 in the alpha lane: at most 65280.
    const __m256i term = _mm256_mullo_epi16(low16(_mm256_set1_epi32(static_cast<int>(colour & 0x00FFFFFFu))), colourWeight(256 - level));
    const __m256i keepMask = alphaMask();
    pixRows<8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m256i s = load8(sp);
        const __m256i keyed = _mm256_cmpeq_epi32(s, k);
        if (_mm256_movemask_epi8(keyed) == -1) return;
        // s.c level + term <= 65280; the alpha lanes come out 0.
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(low16(s), a), term), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(high16(s), a), term), 8);
        const __m256i d = load8(dp);
        store8(dp, pick(_mm256_or_si256(keyed, keepMask), d, _mm256_packus_epi16(lo, hi)));
    }, [&](int32_t n) { pixFadePlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, level, colour); });
}

[[gnu::target("avx2")]] void crossFadeAvx2(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixCrossFadePlain(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i a = colourWeight(weight);
    const __m256i keepMask = alphaMask();
    pixRows<8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        const uint8_t* sp2 = src2 + intptr_t(y) * src2Stride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m256i s = load8(sp);
        const __m256i keyed = _mm256_cmpeq_epi32(s, k);
        if (_mm256_movemask_epi8(keyed) == -1) return;
        pixFetchAhead(sp2 + pixAheadOf(y, h, src2Stride));
        const __m256i s2 = load8(sp2);
        const __m256i r = _mm256_packus_epi16(mix256(low16(s), low16(s2), a), mix256(high16(s), high16(s2), a));
        const __m256i d = load8(dp);
        store8(dp, pick(_mm256_or_si256(keyed, keepMask), d, r));
    }, [&](int32_t n) {
        pixCrossFadePlain(src + 4 * n, src2 + 4 * n, w - n, h, dst + 4 * n, srcStride, src2Stride, dstStride, key, weight);
    });
}

[[gnu::target("avx2")]] void alphaAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i keepMask = alphaMask();
    pixRows<8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m256i s = load8(sp);
        if (_mm256_testz_si256(s, keepMask)) return;   // every alpha 0
        if (_mm256_testc_si256(s, keepMask)) {          // every alpha 255
            store8(dp, s);
            return;
        }
        const __m256i d = load8(dp);
        const __m256i r = _mm256_packus_epi16(mix255(low16(s), low16(d), spreadAlphaLow(s)),
                                              mix255(high16(s), high16(d), spreadAlphaHigh(s)));
        const __m256i al = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(al, zero), full = _mm256_cmpeq_epi32(al, opaque);
        // Blended colour with d.A; then whole s where alpha is 255, whole d where it is 0.
        store8(dp, pick(full, s, pick(_mm256_or_si256(clear, keepMask), d, r)));
    }, [&](int32_t n) { pixAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride); });
}

[[gnu::target("avx2")]] void alphaScaledAvx2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    // At 256 the scaled alpha is the alpha itself and pixAlphaScaled is pixAlpha; above it the
    // scaled alpha leaves the byte range.
    if (scale == 256) return alphaAvx2(src, w, h, dst, srcStride, dstStride);
    if (scale > 256) return pixAlphaScaledPlain(src, w, h, dst, srcStride, dstStride, scale);
    // Below 256 the scaled alpha b stays at most 254: never a copy, and b XOR 255 = 255 - b.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i m = _mm256_set1_epi16(static_cast<short>(scale));
    const __m256i keepMask = alphaMask();
    pixRows<8>(w, h, [&](int32_t y, int32_t x) __attribute__((target("avx2"))) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m256i s = load8(sp);
        if (_mm256_testz_si256(s, keepMask)) return;   // every alpha 0
        const __m256i d = load8(dp);
        // al m <= 65025 fits a lane.
        const __m256i blo = _mm256_srli_epi16(_mm256_mullo_epi16(spreadAlphaLow(s), m), 8);
        const __m256i bhi = _mm256_srli_epi16(_mm256_mullo_epi16(spreadAlphaHigh(s), m), 8);
        const __m256i r = _mm256_packus_epi16(mix255(low16(s), low16(d), blo), mix255(high16(s), high16(d), bhi));
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero);
        store8(dp, pick(_mm256_or_si256(clear, keepMask), d, r));
    }, [&](int32_t n) { pixAlphaScaledPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, scale); });
}

constexpr PixKernels table{
    PixPath::Avx2, "avx2", copyAvx2, copyKeyAvx2, constAlphaAvx2, fadeAvx2, crossFadeAvx2, alphaAvx2, alphaScaledAvx2,
};
}  // namespace

const PixKernels* const pixKernelsAvx2 = &table;
#else
const PixKernels* const pixKernelsAvx2 = nullptr;
#endif
