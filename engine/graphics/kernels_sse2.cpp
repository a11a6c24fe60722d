// kernels_sse2.cpp - the rectangle loops four pixels at a time with SSE2, byte-identical to the plain twins.
#include "engine/graphics/kernels_dispatch.h"
#include "engine/graphics/kernels_rows.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>

// Blends work on 16-bit lanes, one colour byte per lane, without byte shuffles (SSE2 has one
// shuffle unit, and unpacking four pixels into lanes and packing them back took nine of its
// operations per group): a pixel 0xAARRGGBB is split into blue and red (p & 0x00FF00FF) and green
// and alpha (p >> 8 in each 16-bit lane), each byte in the low half of its lane. A blend is x a +
// y b per lane, two multiplies and an add; for weights with a + b <= 256 every true sum is below
// 65536, so the lane arithmetic gives the blend formula's result exactly. The blue-red sums are shifted
// back down, the green-alpha sums keep their high bytes, which lie where green and alpha belong;
// the alpha lane's weights take the destination's alpha through unchanged (0 and 256). Rows are
// done in groups of four pixels; the last w mod 4 pixels of every row go through the plain twin.
// Weights the lanes cannot hold go to the plain twin whole (formulas in kernels.h).
namespace {
inline __m128i load4(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }

// Per bit: m ? a : b.
inline __m128i pick(__m128i m, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }

inline __m128i laneBR(__m128i p) { return _mm_and_si128(p, set32(0x00FF00FFu)); }
inline __m128i laneGA(__m128i p) { return _mm_srli_epi16(p, 8); }
// x a + y b per lane.
inline __m128i weigh(__m128i x, __m128i a, __m128i y, __m128i b) {
    return _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, b));
}
// The pixels of the sums over 256.
inline __m128i join(__m128i sumBR, __m128i sumGA) {
    return _mm_or_si128(_mm_srli_epi16(sumBR, 8), _mm_and_si128(sumGA, set32(0xFF00FF00u)));
}
// A per-pixel weight (at most 256, in the low lane of each pixel) in both lanes.
inline __m128i bothLanes(__m128i w) { return _mm_or_si128(w, _mm_slli_epi32(w, 16)); }

// Lane weights for one weight a of the source x and 256 - a of the other colour y: blue and red
// both a; green a, alpha 0 (x.A takes no part). For y: 256 - a, and 256 for alpha when y is the
// destination, whose alpha then comes through.
struct ConstWeights {
    __m128i xBR, yBR, xGA, yGA;
};
inline ConstWeights constWeights(uint32_t a, bool keepAlphaOfY) {
    return {_mm_set1_epi16(static_cast<short>(a)), _mm_set1_epi16(static_cast<short>(256 - a)), set32(a),
            set32((256 - a) | (keepAlphaOfY ? 256u << 16 : 0))};
}

// The blends walk their rows with pixRows<8, 4>: `oct` takes eight pixels at a time (one test for
// both groups of four keeps the branches as few as the wide loops have), `quad` the four left over,
// `tail` the last w mod 4 columns of every row through the plain twin.

// The same walk with `hex` first taking sixteen pixels (a cache line) at a time, for the loops whose
// groups mostly come in long runs of one kind: one test then decides twice as many pixels.
template <class Hex, class Oct, class Quad, class Tail>
inline void rows16(int32_t w, int32_t h, Hex hex, Oct oct, Quad quad, Tail tail) {
    const int32_t n = w & ~3;
    if (n)
        for (int32_t y = 0; y < h; ++y) {
            int32_t x = 0;
            for (; x + 16 <= n; x += 16) hex(y, x);
            if (x + 8 <= n) oct(y, x), x += 8;
            if (x < n) quad(y, x);
        }
    if (n < w) tail(n);
}

void copySse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    const int32_t n = w & ~3;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        const intptr_t ahead = pixAheadOf(y, h, srcStride);
        int32_t x = 0;
        for (; x + 16 <= n; x += 16) {
            pixFetchAhead(src + ahead + 4 * x);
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

// Four pixels, some of which may be the key: those keep the destination.
inline void copyKeyQuad(const uint8_t* sp, uint8_t* dp, __m128i k) {
    const __m128i s = load4(sp);
    const __m128i keyed = _mm_cmpeq_epi32(s, k);
    const int bits = _mm_movemask_epi8(keyed);
    if (bits == 0xFFFF) return;
    store4(dp, bits ? pick(keyed, load4(dp), s) : s);
}

// 32 pixels (two cache lines) per step with one test for "no pixel is the key", the common case,
// which is then a plain copy of eight vectors: the loop costs about what a copy costs. Rows
// are walked with their own pointers, not recomputed from y per group as the blends do.
void copyKeySse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    const __m128i k = set32(key);
    const int32_t n = w & ~3;
    for (int32_t y = 0; y < h; ++y, src += srcStride, dst += dstStride) {
        const intptr_t ahead = pixAheadOf(y, h, srcStride);
        int32_t x = 0;
        for (; x + 32 <= n; x += 32) {
            const uint8_t* sp = src + 4 * x;
            uint8_t* dp = dst + 4 * x;
            pixFetchAhead(sp + ahead);
            pixFetchAhead(sp + ahead + 64);
            __m128i v[8];
            for (int32_t i = 0; i < 8; ++i) v[i] = load4(sp + 16 * i);
            __m128i any = _mm_cmpeq_epi32(v[0], k);
            for (int32_t i = 1; i < 8; ++i) any = _mm_or_si128(any, _mm_cmpeq_epi32(v[i], k));
            if (_mm_movemask_epi8(any) == 0) {
                for (int32_t i = 0; i < 8; ++i) store4(dp + 16 * i, v[i]);
                continue;
            }
            for (int32_t i = 0; i < 128; i += 16) copyKeyQuad(sp + i, dp + i, k);
        }
        for (; x < n; x += 4) copyKeyQuad(src + 4 * x, dst + 4 * x, k);
        if (n < w) pixCopyKeyPlain(src + 4 * n, w - n, 1, dst + 4 * n, 0, 0, key);
    }
}

// The loops with a key: a group of eight pixels none of whose source pixels is the key takes
// `blend(s, d, y, x)` twice with no further test; otherwise each group of four skips when all four
// are the key and keeps the destination of the keyed ones. `fetch(y, x)` asks for what the group
// reads besides the source, `tail(n)` does columns n.. of every row.
template <class Blend, class Fetch, class Tail>
inline void keyedRows(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride,
                      uint32_t key, Blend blend, Fetch fetch, Tail tail) {
    const __m128i k = set32(key);
    auto quad = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        const __m128i s = load4(sp);
        const __m128i keyed = _mm_cmpeq_epi32(s, k);
        const int bits = _mm_movemask_epi8(keyed);
        if (bits == 0xFFFF) return;
        const __m128i d = load4(dp);
        const __m128i r = blend(s, d, y, x);
        store4(dp, bits ? pick(keyed, d, r) : r);
    };
    pixRows<8, 4>(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        fetch(y, x);
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(s0, k), _mm_cmpeq_epi32(s1, k))) == 0) {
            store4(dp, blend(s0, load4(dp), y, x));
            store4(dp + 16, blend(s1, load4(dp + 16), y, x + 4));
            return;
        }
        quad(y, x);
        quad(y, x + 4);
    }, quad, tail);
}

void constAlphaSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixConstAlphaPlain(src, w, h, dst, srcStride, dstStride, key, weight);
    if (weight == 0) return;   // every colour byte keeps its value and the alpha byte is never written
    const ConstWeights m = constWeights(weight, true);
    keyedRows(src, w, h, dst, srcStride, dstStride, key, [&](__m128i s, __m128i d, int32_t, int32_t) {
        return join(weigh(laneBR(s), m.xBR, laneBR(d), m.yBR), weigh(laneGA(s), m.xGA, laneGA(d), m.yGA));
    }, [](int32_t, int32_t) {}, [&](int32_t n) {
        pixConstAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, weight);
    });
}

void fadeSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    if (level > 256) return pixFadePlain(src, w, h, dst, srcStride, dstStride, key, level, colour);
    // The colour's share k.c (256 - level) per lane, at most 65280; the alpha lane gets d.A 256,
    // which is d's alpha byte where it lies (d & 0xFF000000 read as lanes).
    const uint32_t other = 256 - level;
    const __m128i xBR = _mm_set1_epi16(static_cast<short>(level)), xGA = set32(level);
    const __m128i termBR = set32((colour & 0xFF) * other | (colour >> 16 & 0xFF) * other << 16);
    const __m128i termG = set32((colour >> 8 & 0xFF) * other), alpha = set32(0xFF000000u);
    keyedRows(src, w, h, dst, srcStride, dstStride, key, [&](__m128i s, __m128i d, int32_t, int32_t) {
        const __m128i br = _mm_add_epi16(_mm_mullo_epi16(laneBR(s), xBR), termBR);
        const __m128i ga = _mm_add_epi16(_mm_mullo_epi16(laneGA(s), xGA), _mm_or_si128(termG, _mm_and_si128(d, alpha)));
        return join(br, ga);
    }, [](int32_t, int32_t) {}, [&](int32_t n) {
        pixFadePlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride, key, level, colour);
    });
}

void crossFadeSse2(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (weight > 256) return pixCrossFadePlain(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
    // Alpha lanes weigh 0 and 0; d.A 256 is added in.
    const ConstWeights m = constWeights(weight, false);
    const __m128i alpha = set32(0xFF000000u);
    keyedRows(src, w, h, dst, srcStride, dstStride, key, [&](__m128i s, __m128i d, int32_t y, int32_t x) {
        const __m128i s2 = load4(src2 + intptr_t(y) * src2Stride + 4 * x);
        const __m128i br = weigh(laneBR(s), m.xBR, laneBR(s2), m.yBR);
        const __m128i ga = _mm_add_epi16(weigh(laneGA(s), m.xGA, laneGA(s2), m.yGA), _mm_and_si128(d, alpha));
        return join(br, ga);
    }, [&](int32_t y, int32_t x) {
        pixFetchAhead(src2 + intptr_t(y) * src2Stride + 4 * x + pixAheadOf(y, h, src2Stride));
    }, [&](int32_t n) {
        pixCrossFadePlain(src + 4 * n, src2 + 4 * n, w - n, h, dst + 4 * n, srcStride, src2Stride, dstStride, key, weight);
    });
}

// Per-pixel weights for the alpha blends, exact at both ends: the source weighs a and the
// destination 255 - a, but an opaque source 256 and 0 (pixAlpha copies it whole, alpha too) and a
// clear one 0 and 256 (pixAlpha leaves the destination). Alpha lanes weigh 256 and 0 where the
// source is opaque, else 0 and 256.
struct PixelWeights {
    __m128i sBR, dBR, sGA, dGA;
};
inline PixelWeights pixelWeights(__m128i a, __m128i opaque, __m128i clear) {
    const __m128i ws = _mm_sub_epi32(a, opaque);                                  // a, 256 where opaque
    const __m128i wd = _mm_sub_epi32(_mm_xor_si128(a, set32(255)), clear);        // 255 - a, 256 where clear
    const __m128i alphaLane = set32(256u << 16);
    return {bothLanes(ws), bothLanes(wd), _mm_or_si128(ws, _mm_and_si128(opaque, alphaLane)),
            _mm_or_si128(wd, _mm_andnot_si128(opaque, alphaLane))};
}
inline __m128i blendPixels(__m128i s, __m128i d, const PixelWeights& m) {
    return join(weigh(laneBR(s), m.sBR, laneBR(d), m.dBR), weigh(laneGA(s), m.sGA, laneGA(d), m.dGA));
}

void alphaSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepMask = set32(0xFF000000u);
    // Four pixels of any alphas.
    auto blend = [&](__m128i s, uint8_t* dp) {
        const __m128i a = _mm_srli_epi32(s, 24);
        store4(dp, blendPixels(s, load4(dp), pixelWeights(a, _mm_cmpeq_epi32(a, set32(255)), _mm_cmpeq_epi32(a, zero))));
    };
    // Four pixels none of whose alphas is 0 or 255: weights a and 255 - a in every lane, the alpha
    // in both lanes by a word shuffle of the green-alpha lanes (the loop uses the shuffle unit for
    // nothing else). The alpha lanes' sums are then of no use and are masked off; the destination's
    // alpha byte is taken as it is. One weight pair for all four lanes saves the register copies
    // that two-operand SSE2 spends on a second pair.
    auto blendSoft = [&](__m128i s, uint8_t* dp) {
        const __m128i sGA = laneGA(s);
        const __m128i ws = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sGA, 0xF5), 0xF5);
        const __m128i wd = _mm_xor_si128(ws, set32(0x00FF00FFu));
        const __m128i d = load4(dp);
        const __m128i br = weigh(laneBR(s), ws, laneBR(d), wd), ga = weigh(sGA, ws, laneGA(d), wd);
        const __m128i colour = _mm_or_si128(_mm_srli_epi16(br, 8), _mm_and_si128(ga, set32(0x0000FF00u)));
        store4(dp, _mm_or_si128(colour, _mm_and_si128(d, keepMask)));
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
    auto oct = [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        // All clear (nothing to do), all opaque (a copy), none either (the soft blend): the order
        // sprites want, whose groups are mostly clear or opaque. The byte-wise largest and
        // smallest of the two vectors hold, in each alpha byte, the larger and the smaller alpha
        // of a pixel pair (bits 3, 7, 11, 15 of a byte mask are the alpha bytes').
        const __m128i most = _mm_max_epu8(s0, s1);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(most, zero)) & 0x8888) == 0x8888) return;
        const __m128i least = _mm_min_epu8(s0, s1);
        const __m128i ones = _mm_cmpeq_epi8(zero, zero);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(least, ones)) & 0x8888) == 0x8888) {
            store4(dp, s0);
            store4(dp + 16, s1);
            return;
        }
        if ((_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(least, zero), _mm_cmpeq_epi8(most, ones))) & 0x8888) == 0) {
            blendSoft(s0, dp);
            blendSoft(s1, dp + 16);
            return;
        }
        blend(s0, dp);
        blend(s1, dp + 16);
    };
    // Sixteen pixels by the same three tests over four vectors; anything else goes eight by eight.
    // Soft groups come in runs (a blended picture, a shadow): after one, the soft test comes first.
    bool lastSoft = false;
    rows16(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16), s2 = load4(sp + 32), s3 = load4(sp + 48);
        const __m128i ones = _mm_cmpeq_epi8(zero, zero);
        auto soft = [&] {
            blendSoft(s0, dp);
            blendSoft(s1, dp + 16);
            blendSoft(s2, dp + 32);
            blendSoft(s3, dp + 48);
        };
        // No alpha is 0 or 255 where the smaller of the least and 255 - the most is never 0.
        auto allSoft = [&](__m128i most, __m128i least) {
            return (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(least, _mm_xor_si128(most, ones)), zero)) & 0x8888) == 0;
        };
        if (lastSoft) {
            if (allSoft(_mm_max_epu8(_mm_max_epu8(s0, s1), _mm_max_epu8(s2, s3)), _mm_min_epu8(_mm_min_epu8(s0, s1), _mm_min_epu8(s2, s3))))
                return soft();
            lastSoft = false;
        }
        const __m128i most = _mm_max_epu8(_mm_max_epu8(s0, s1), _mm_max_epu8(s2, s3));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(most, zero)) & 0x8888) == 0x8888) return;
        const __m128i least = _mm_min_epu8(_mm_min_epu8(s0, s1), _mm_min_epu8(s2, s3));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(least, ones)) & 0x8888) == 0x8888) {
            store4(dp, s0);
            store4(dp + 16, s1);
            store4(dp + 32, s2);
            store4(dp + 48, s3);
            return;
        }
        if (allSoft(most, least)) {
            lastSoft = true;
            return soft();
        }
        oct(y, x);
        oct(y, x + 8);
    }, oct, quad, [&](int32_t n) { pixAlphaPlain(src + 4 * n, w - n, h, dst + 4 * n, srcStride, dstStride); });
}

void alphaScaledSse2(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    // At 256 the scaled alpha is the alpha itself and pixAlphaScaled is pixAlpha; above it the
    // scaled alpha leaves the byte range.
    if (scale == 256) return alphaSse2(src, w, h, dst, srcStride, dstStride);
    if (scale > 256) return pixAlphaScaledPlain(src, w, h, dst, srcStride, dstStride, scale);
    // Below 256 the scaled alpha b = (a scale) >> 8 stays at most 254: never a copy, and the
    // destination weighs 255 - b, or 256 where a is 0 (pixAlphaScaled leaves those pixels).
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(static_cast<short>(scale));
    const __m128i keepMask = set32(0xFF000000u);
    auto blend = [&](__m128i s, uint8_t* dp) {
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(a, m), 8);   // a scale <= 65025 in the low lane
        const __m128i wd = _mm_sub_epi32(_mm_xor_si128(b, set32(255)), _mm_cmpeq_epi32(a, zero));
        const PixelWeights pw{bothLanes(b), bothLanes(wd), b, _mm_or_si128(wd, set32(256u << 16))};
        store4(dp, blendPixels(s, load4(dp), pw));
    };
    // Four pixels none of whose alphas is 0: the destination weighs 255 - b throughout, and the
    // alpha comes into both lanes by a word shuffle of the green-alpha lanes (the scaled alpha is
    // then computed in both at once).
    auto blendLit = [&](__m128i s, uint8_t* dp) {
        const __m128i bb = _mm_srli_epi16(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(laneGA(s), 0xF5), 0xF5), m), 8);
        const __m128i b = _mm_and_si128(bb, set32(0xFFFFu));
        const PixelWeights pw{bb, _mm_xor_si128(bb, set32(0x00FF00FFu)), b, _mm_xor_si128(b, set32(0x010000FFu))};
        store4(dp, blendPixels(s, load4(dp), pw));
    };
    // Opaque pixels all take the same weights: b0 = (255 scale) >> 8 and 255 - b0. Sprite bodies
    // are opaque, so their groups of eight skip the per-pixel weights.
    const uint32_t b0 = (255 * scale) >> 8;
    const PixelWeights opaqueWeights{_mm_set1_epi16(static_cast<short>(b0)), _mm_set1_epi16(static_cast<short>(255 - b0)),
                                     set32(b0), set32((255 - b0) | 256u << 16)};
    const __m128i ones = _mm_cmpeq_epi32(zero, zero);
    auto quad = [&](int32_t y, int32_t x) {
        const __m128i s = load4(src + intptr_t(y) * srcStride + 4 * x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, keepMask), zero)) == 0xFFFF) return;
        blend(s, dst + intptr_t(y) * dstStride + 4 * x);
    };
    pixRows<8, 4>(w, h, [&](int32_t y, int32_t x) {
        const uint8_t* sp = src + intptr_t(y) * srcStride + 4 * x;
        uint8_t* dp = dst + intptr_t(y) * dstStride + 4 * x;
        pixFetchAhead(sp + pixAheadOf(y, h, srcStride));
        const __m128i s0 = load4(sp), s1 = load4(sp + 16);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(s0, s1), keepMask), zero)) == 0xFFFF) return;
        // Bits 3, 7, 11, 15 of a byte mask are the alpha bytes'.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(s0, s1), ones)) & 0x8888) == 0x8888) {
            store4(dp, blendPixels(s0, load4(dp), opaqueWeights));
            store4(dp + 16, blendPixels(s1, load4(dp + 16), opaqueWeights));
            return;
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(s0, s1), zero)) & 0x8888) == 0) {
            blendLit(s0, dp);
            blendLit(s1, dp + 16);
            return;
        }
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
