// scale_rows.h - the two-tap rule shared by the plain scaler and the fast path's edges, and the fast
// path's row loops (built only where the CPU may have them).
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/present/scale.h"

// a + (b - a) * f / 128 per channel, rounded down (f in 0..127; the shift of a negative product
// rounds towards minus infinity, as the vector shifts do).
inline int32_t BLTlerp(int32_t a, int32_t b, int32_t f) { return a + (((b - a) * f) >> BLT_SCALE_FRACTION_BITS); }

// Two pixels mixed channel by channel.
inline uint32_t BLTmix(uint32_t a, uint32_t b, int32_t f) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(BLTlerp(static_cast<int32_t>((a >> (8 * k)) & 0xFF), static_cast<int32_t>((b >> (8 * k)) & 0xFF), f)) << (8 * k);
    return v;
}

// Window column c of source row `row` scaled across.
inline uint32_t BLTacrossPixel(const BLTscalePlan& p, const uint32_t* row, int32_t c) {
    const int32_t i = p.x.index[static_cast<size_t>(c)], f = p.x.frac[static_cast<size_t>(c)];
    return BLTmix(row[i], row[i + (f > 0)], f);
}

// The fast rows (AVX2); callers check BLTscaleFastAvailable first.
// Across: window columns [x0, x1) of a source row into out (indexed by window column).
// Down: out[c] = rows a and b mixed by f for window columns [x0, x1).
bool BLTscaleFastAvailable();
void BLTacrossAvx2(const BLTscalePlan& p, const uint32_t* row, uint32_t* out, int32_t x0, int32_t x1);
void BLTdownAvx2(const uint32_t* a, const uint32_t* b, int32_t f, uint32_t* out, int32_t x0, int32_t x1);
