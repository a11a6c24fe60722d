// scale_avx2.cpp - the smooth scalers' rows with AVX2: four window pixels a step across (two 16-byte
// source loads shuffled into tap pairs), eight a step down; byte-identical to the plain rule.
#include "platform/present/scale_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Built for AVX2 by target attribute only (no file-wide flag), used only when the CPU has it.
//
// a + ((b - a) f) >> 7 is (a (128 - f) + b f) >> 7: bytes paired (a, b) and multiplied by the
// weight pair (128 - f, f) in one multiply-add, whose sum stays below 32768.
bool BLTscaleFastAvailable() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// One group's four pixels as 16-bit channels: pixels 0, 1 in the low half, 2, 3 in the high one.
[[gnu::target("avx2")]] static inline __m256i group(const BLTscaleGroup& grp, const uint32_t* row) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + grp.base[0]));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + grp.base[1]));
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    const __m256i pairs = _mm256_shuffle_epi8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(grp.taps)));
    const __m256i sums = _mm256_maddubs_epi16(pairs, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(grp.weights)));
    return _mm256_srli_epi16(sums, BLT_SCALE_FRACTION_BITS);
}

[[gnu::target("avx2")]] void BLTacrossAvx2(const BLTscalePlan& p, const uint32_t* row, uint32_t* out, int32_t x0, int32_t x1) {
    int32_t c = x0;
    const BLTscaleGroup* groups = p.groups.data();
    while (c < x1) {
        const int32_t g = c / 4;
        // Whole groups, also where they pass x1: the row is scratch, indexed by window column.
        if (c == 4 * g && groups[g].base[0] >= 0) {
            if (c + 4 < x1 && groups[g + 1].base[0] >= 0) {
                // Two groups: packing interleaves their halves, the permute puts pixels 0 to 7 in order.
                const __m256i both = _mm256_packus_epi16(group(groups[g], row), group(groups[g + 1], row));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c), _mm256_permute4x64_epi64(both, 0xD8));
                c += 8;
                continue;
            }
            const __m256i one = _mm256_permute4x64_epi64(_mm256_packus_epi16(group(groups[g], row), _mm256_setzero_si256()), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm256_castsi256_si128(one));
            c += 4;
            continue;
        }
        const int32_t end = std::min(4 * g + 4, x1);
        for (; c < end; ++c) out[c] = BLTacrossPixel(p, row, c);
    }
}

[[gnu::target("avx2")]] void BLTdownAvx2(const uint32_t* a, const uint32_t* b, int32_t f, uint32_t* out, int32_t x0, int32_t x1) {
    if (f == 0) {
        std::memcpy(out + x0, a + x0, static_cast<size_t>(x1 - x0) * 4);
        return;
    }
    const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>((f << 8) | (128 - f)));
    int32_t c = x0;
    for (; c + 8 <= x1; c += 8) {
        const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + c));
        const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + c));
        // Unpacking and packing both work within 128-bit halves: the pixel order comes back.
        const __m256i lo = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(top, bottom), weight), BLT_SCALE_FRACTION_BITS);
        const __m256i hi = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(top, bottom), weight), BLT_SCALE_FRACTION_BITS);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c), _mm256_packus_epi16(lo, hi));
    }
    for (; c < x1; ++c) out[c] = BLTmix(a[c], b[c], f);
}
#else
bool BLTscaleFastAvailable() { return false; }
void BLTacrossAvx2(const BLTscalePlan&, const uint32_t*, uint32_t*, int32_t, int32_t) {}
void BLTdownAvx2(const uint32_t*, const uint32_t*, int32_t, uint32_t*, int32_t, int32_t) {}
#endif
