// kernels_sse2.cpp - the rectangle loops four pixels at a time with SSE2, byte-identical to the plain rules.
#include "engine/graphics/kernels_dispatch.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>

// Blends work on 16-bit lanes, one colour byte per lane. For weights inside 0..256 every true sum
// of the rule fits in 16 bits, so the lane arithmetic gives the rule's result exactly. Rows are done
// in groups of four pixels; the last w mod 4 pixels of every row go through the plain rule. Weights
// the lanes cannot hold go to the plain rule whole.
namespace {
inline __m128i load4(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Per bit: m ? a : b.
inline __m128i pick(__m128i m, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }

inline __m128i low16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i high16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// (x a + y (256 - a)) >> 8 per lane for x, y <= 255 and a <= 256, as (256 y + (x - y) a) >> 8: the
// true sum lies in 0..65280, so its 16-bit remainder is the sum itself.
inline __m128i mix256(__m128i x, __m128i y, __m128i a) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(y, 8), _mm_mullo_epi16(_mm_sub_epi16(x, y), a)), 8);
}
// (x a + y (255 - a)) >> 8 per lane for a <= 255, as (256 y - y + (x - y) a) >> 8; sum in 0..65025.
inline __m128i mix255(__m128i x, __m128i y, __m128i a) {
    const __m128i y255 = _mm_sub_epi16(_mm_slli_epi16(y, 8), y);
    return _mm_srli_epi16(_mm_add_epi16(y255, _mm_mullo_epi16(_mm_sub_epi16(x, y), a)), 8);
}

// Each pixel's alpha byte repeated over its four 16-bit lanes.
inline __m128i spreadAlpha(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }

// The weight a in the three colour lanes of both pixels, 0 in the alpha lanes.
inline __m128i colourWeight(uint32_t a) {
    const auto v = static_cast<short>(a);
    return _mm_set_epi16(0, v, v, v, 0, v, v, v);
}

// Surfaces lie bottom-up: the row below lies below in memory while each row runs upward, so the
// hardware's stream prefetch fetches the wrong way. The loops ask for the next row's bytes at the
// same column themselves, one row ahead (the last row asks for its own).
inline void fetchAhead(const uint8_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
inline intptr_t aheadOf(int32_t y, int32_t h, int32_t stride) { return y + 1 < h ? stride : 0; }

__m128i alphaMask() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }

// Walks the rows: `oct` takes eight pixels at a time (one test for both groups of four keeps the
// branches as few as the wide loops have), `quad` the four left over, `tail` the last w mod 4
// columns of every row through the plain rule.
template <class Oct, class Quad, class Tail>
inline void rows(int32_t w, int32_t h, Oct oct, Quad quad, Tail tail) {
    const int32_t n = w & ~3;
    if (n)
        for (int32_t y = 0; y < h; ++y) {
            int32_t x = 0;
            for (; x + 8 <= n; x += 8) oct(y, x);
            if (x < n) quad(y, x);
        }
    if (n < w) tail(n);
}

void copySse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    const int32_t n = w & ~3;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        const intptr_t ahead = aheadOf(y, h, srcStride);
        int32_t x = 0;
        for (; x + 16 <= n; x += 16) {
            fetchAhead(src + ahead + 4 * x);
            const __m128i a = load4(src + 4 * x), b = load4(src + 4 * x + 16);
            const __m128i c = load4(src + 4 * x + 32), d = load4(src + 4 * x + 48);
            store4(dst + 4 * x, a);
            store4(dst + 4 * x + 16, b);
            store4(dst + 4 * x + 32, c);
            store4(dst + 4 * x + 48, d);
        }
        for (; x < n; x += 4) store4(dst + 4 * x, load4(src + 4 * x));
        if (n < w) pixCopyPlain(src + 4 * n, w - n, 1, dst + 4 * n, 0, 0);
    }
}

void copyKeySse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i keyed = _mm_cmpeq_epi32(s, k);
        const int bits = _mm_movemask_epi8(keyed);
        if (bits == 0xFFFF) return;
        store4(dp, bits ? pick(keyed, load4(dp), s) : s);
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        const __m128i k0 = _mm_cmpeq_epi32(s0, k), k1 = _mm_cmpeq_epi32(s1, k);
        if (_mm_movemask_epi8(_mm_and_si128(k0, k1)) == 0xFFFF) return;   // all keyed
        if (_mm_movemask_epi8(_mm_or_si128(k0, k1)) == 0) {                // none keyed
            store4(dp, s0);
            store4(dp + 16, s1);
            return;
        }
        quad(y, x);
        quad(y, x + 4);
    }, quad, [&](int32_t n) { pixCopyKeyPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key); });
}

void constAlphaSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixConstAlphaPlain(src, w, h, dst, srcStride, dstStride, key, weight);
    if (weight == 0) return;   // every colour byte keeps its value and the alpha byte is never written
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i a = colourWeight(weight);   // weight 0 in the alpha lane keeps d.A
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i keyed = _mm_cmpeq_epi32(s, k);
        const int bits = _mm_movemask_epi8(keyed);
        if (bits == 0xFFFF) return;
        const __m128i d = load4(dp);
        const __m128i r = _mm_packus_epi16(mix256(low16(s), low16(d), a), mix256(high16(s), high16(d), a));
        store4(dp, bits ? pick(keyed, d, r) : r);
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        quad(y, x);
        quad(y, x + 4);
    }, quad, [&](int32_t n) { pixConstAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, weight); });
}

void fadeSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    if (level > 256) return pixFadePlain(src, w, h, dst, srcStride, dstStride, key, level, colour);
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i a = colourWeight(level);
    // k.c (256 - level) per colour lane, 0 in the alpha lane: at most 65280.
    const __m128i term = _mm_mullo_epi16(low16(_mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFFu))), colourWeight(256 - level));
    const __m128i keepMask = alphaMask();
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i keyed = _mm_cmpeq_epi32(s, k);
        if (_mm_movemask_epi8(keyed) == 0xFFFF) return;
        // s.c level + term <= 65280; the alpha lanes come out 0.
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(low16(s), a), term), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(high16(s), a), term), 8);
        const __m128i d = load4(dp);
        store4(dp, pick(_mm_or_si128(keyed, keepMask), d, _mm_packus_epi16(lo, hi)));
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        quad(y, x);
        quad(y, x + 4);
    }, quad, [&](int32_t n) { pixFadePlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, level, colour); });
}

void crossFadeSse2(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixCrossFadePlain(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i a = colourWeight(weight);
    const __m128i keepMask = alphaMask();
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        const uint8_t* sp2 = src2 + intptr_t(y) * src2Stride + 4 * x;
        fetchAhead(sp2 + aheadOf(y, h, src2Stride));
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i keyed = _mm_cmpeq_epi32(s, k);
        if (_mm_movemask_epi8(keyed) == 0xFFFF) return;
        const __m128i s2 = load4(sp2);
        const __m128i r = _mm_packus_epi16(mix256(low16(s), low16(s2), a), mix256(high16(s), high16(s2), a));
        const __m128i d = load4(dp);
        store4(dp, pick(_mm_or_si128(keyed, keepMask), d, r));
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        quad(y, x);
        quad(y, x + 4);
    }, quad, [&](int32_t n) {
        pixCrossFadePlain(src + 4 * n, src2 + 4 * n, w - n, h, dst + 4 * n, srcStride, src2Stride, dstStride, key, weight);
    });
}

void alphaSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i keepMask = alphaMask();
    // Four pixels of any alphas: blended colour with d.A, then whole s where alpha is 255 and
    // whole d where it is 0.
    auto blend = [&](__m128i s, uint8_t* dp) {
        const __m128i al = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(al, zero), full = _mm_cmpeq_epi32(al, opaque);
        const __m128i d = load4(dp);
        const __m128i slo = low16(s), shi = high16(s);
        const __m128i r = _mm_packus_epi16(mix255(slo, low16(d), spreadAlpha(slo)), mix255(shi, high16(d), spreadAlpha(shi)));
        store4(dp, pick(full, s, pick(_mm_or_si128(clear, keepMask), d, r)));
    };
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i a = _mm_and_si128(s, keepMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, keepMask)) == 0xFFFF) return store4(dp, s);
        blend(s, dp);
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        const __m128i a0 = _mm_and_si128(s0, keepMask), a1 = _mm_and_si128(s1, keepMask);
        // Alphas all 0 when their OR is 0, all 255 when their AND is 255.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(a0, a1), zero)) == 0xFFFF) return;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(a0, a1), keepMask)) == 0xFFFF) {
            store4(dp, s0);
            store4(dp + 16, s1);
            return;
        }
        blend(s0, dp);
        blend(s1, dp + 16);
    }, quad, [&](int32_t n) { pixAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride); });
}

void alphaScaledSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    // At 256 the scaled alpha is the alpha itself and the rule is the plain alpha blend; above it the
    // scaled alpha leaves the byte range.
    if (scale == 256) return alphaSse2(src, w, h, dst, srcStride, dstStride);
    if (scale > 256) return pixAlphaScaledPlain(src, w, h, dst, srcStride, dstStride, scale);
    // Below 256 the scaled alpha b stays at most 254: never a copy, and b XOR 255 = 255 - b.
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(static_cast<short>(scale));
    const __m128i keepMask = alphaMask();
    auto blend = [&](__m128i s, uint8_t* dp) {
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, keepMask), zero);
        const __m128i d = load4(dp);
        const __m128i slo = low16(s), shi = high16(s);
        // al m <= 65025 fits a lane.
        const __m128i blo = _mm_srli_epi16(_mm_mullo_epi16(spreadAlpha(slo), m), 8);
        const __m128i bhi = _mm_srli_epi16(_mm_mullo_epi16(spreadAlpha(shi), m), 8);
        const __m128i r = _mm_packus_epi16(mix255(slo, low16(d), blo), mix255(shi, high16(d), bhi));
        store4(dp, pick(_mm_or_si128(clear, keepMask), d, r));
    };
    auto quad = [&](int32_t y, int32_t x) {
        const __m128i s = load4(src + intptr_t(y) * srcStride + 4 * x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, keepMask), zero)) == 0xFFFF) return;
        blend(s, dst + intptr_t(y) * dstStride + 4 * x);
    };
    rows(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        fetchAhead(sp + aheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(s0, s1), keepMask), zero)) == 0xFFFF) return;
        blend(s0, dp);
        blend(s1, dp + 16);
    }, quad, [&](int32_t n) { pixAlphaScaledPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, scale); });
}

constexpr PixKernels table{
    PixPath::Sse2, "sse2", copySse2, copyKeySse2, constAlphaSse2, fadeSse2, crossFadeSse2, alphaSse2, alphaScaledSse2,
};
}  // namespace

const PixKernels* const pixKernelsSse2 = &table;
#else
const PixKernels* const pixKernelsSse2 = nullptr;
#endif
