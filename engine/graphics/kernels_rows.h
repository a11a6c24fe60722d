// kernels_rows.h - the row walker and the one-row-ahead prefetch that the SSE2 and AVX2 rectangle loops share.
#pragma once
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

// Surfaces lie bottom-up: the row below lies below in memory while each row runs upward, so the
// hardware's stream prefetch fetches the wrong way. The loops ask for the next row's bytes at the
// same column themselves, one row ahead (the last row asks for its own).
inline void pixFetchAhead(const uint8_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
inline intptr_t pixAheadOf(int32_t y, int32_t h, int32_t stride) { return y + 1 < h ? stride : 0; }

// Walks h rows over the first w & ~(Unit - 1) columns: `block(y, x)` takes Block pixels at a time
// while they fit, `group(y, x)` the Unit-pixel groups left over; then `tail(n)` does columns n..w-1
// of every row, through the plain twin. Always inlined, so the walk is compiled for the caller's
// instruction set and the callers' vector lambdas inline into it (an AVX2 lambda could not be
// inlined into a walker compiled for the baseline).
template <int32_t Block, int32_t Unit, class BlockFn, class GroupFn, class TailFn>
[[gnu::always_inline]] inline void pixRows(int32_t w, int32_t h, BlockFn block, GroupFn group, TailFn tail) {
    static_assert(Block % Unit == 0 && (Unit & (Unit - 1)) == 0);
    const int32_t n = w & ~(Unit - 1);
    if (n)
        for (int32_t y = 0; y < h; ++y) {
            int32_t x = 0;
            for (; x + Block <= n; x += Block) block(y, x);
            for (; x < n; x += Unit) group(y, x);
        }
    if (n < w) tail(n);
}

// One group size: every group goes through `group`.
template <int32_t Unit, class GroupFn, class TailFn>
[[gnu::always_inline]] inline void pixRows(int32_t w, int32_t h, GroupFn group, TailFn tail) {
    pixRows<Unit, Unit>(w, h, group, group, tail);
}
#endif
