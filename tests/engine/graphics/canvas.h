// canvas.h - pixel rectangles inside guarded memory, in either row order, and one loop call on them
// through a chosen kernel table: what the exactness tests compare.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/kernels_dispatch.h"

// A w x h rectangle whose rows lie `bottomUp` (negative stride, as surfaces store them) or top-down,
// starting `shift` pixels into each row, with guard pixels on every side that no loop may write.
struct Canvas {
    static constexpr int32_t GUARD = 9;
    int32_t w = 0, h = 0, shift = 0;
    bool bottomUp = true;
    std::vector<uint32_t> mem;

    Canvas(int32_t width, int32_t height, bool up, int32_t start = 0)
        : w(width), h(height), shift(start), bottomUp(up), mem(size_t(rowPixels()) * size_t(height + 2)) {}
    int32_t rowPixels() const { return w + 2 * GUARD; }
    int32_t stride() const { return (bottomUp ? -4 : 4) * rowPixels(); }
    // Memory row of picture row y: bottom-up canvases keep the top row last.
    size_t index(int32_t x, int32_t y) const {
        const int32_t row = bottomUp ? h - y : y + 1;
        return size_t(row) * size_t(rowPixels()) + size_t(GUARD + shift + x);
    }
    uint32_t& at(int32_t x, int32_t y) { return mem[index(x, y)]; }
    uint8_t* origin() { return reinterpret_cast<uint8_t*>(&mem[index(0, 0)]); }
    const uint8_t* origin() const { return reinterpret_cast<const uint8_t*>(&mem[index(0, 0)]); }
};

enum class Loop { Copy, CopyKey, ConstAlpha, Fade, CrossFade, Alpha, AlphaScaled };

struct Call {
    Loop loop;
    uint32_t key = 0xFFFFFFFFu;
    uint32_t weight = 0;   // weight, level or scale
    uint32_t colour = 0;
};

inline const char* loopName(Loop l) {
    static const char* const names[] = {"copy", "copyKey", "constAlpha", "fade", "crossFade", "alpha", "alphaScaled"};
    return names[int(l)];
}

inline void invoke(const PixKernels& k, const Call& c, const Canvas& s, const Canvas& s2, Canvas& d) {
    const int32_t w = d.w, h = d.h;
    switch (c.loop) {
    case Loop::Copy: return k.copy(s.origin(), w, h, d.origin(), s.stride(), d.stride());
    case Loop::CopyKey: return k.copyKey(s.origin(), w, h, d.origin(), s.stride(), d.stride(), c.key);
    case Loop::ConstAlpha: return k.constAlpha(s.origin(), w, h, d.origin(), s.stride(), d.stride(), c.key, c.weight);
    case Loop::Fade: return k.fade(s.origin(), w, h, d.origin(), s.stride(), d.stride(), c.key, c.weight, c.colour);
    case Loop::CrossFade:
        return k.crossFade(s.origin(), s2.origin(), w, h, d.origin(), s.stride(), s2.stride(), d.stride(), c.key, c.weight);
    case Loop::Alpha: return k.alpha(s.origin(), w, h, d.origin(), s.stride(), d.stride());
    case Loop::AlphaScaled: return k.alphaScaled(s.origin(), w, h, d.origin(), s.stride(), d.stride(), c.weight);
    }
}

// Runs the call through the plain rule and through `fast` on copies of the same destination and
// expects every word of the guarded memory to agree. Returns false (once reported) on a difference.
inline bool sameAsPlain(const PixKernels& fast, const Call& c, const Canvas& s, const Canvas& s2, const Canvas& d) {
    Canvas want = d, got = d;
    invoke(pixKernelsPlain, c, s, s2, want);
    invoke(fast, c, s, s2, got);
    if (want.mem == got.mem) return true;
    size_t i = 0;
    while (want.mem[i] == got.mem[i]) ++i;
    ADD_FAILURE() << fast.name << " " << loopName(c.loop) << " " << d.w << "x" << d.h << (d.bottomUp ? " bottom-up" : " top-down")
                  << " key " << std::hex << c.key << " weight " << std::dec << c.weight << " colour " << std::hex << c.colour
                  << ": word " << std::dec << i << " is " << std::hex << got.mem[i] << ", plain gives " << want.mem[i]
                  << " (source " << s.mem[i < s.mem.size() ? i : 0] << ")";
    return false;
}

// Fillings. Sprite-like: runs of transparent, opaque and soft pixels of 1 to 24, so whole vector
// groups of either kind occur as well as mixed ones. Keyed: runs of the key among few colours.
inline void fillRandom(Canvas& c, std::mt19937& rng) {
    for (auto& v : c.mem) v = rng();
}
inline void fillSprite(Canvas& c, std::mt19937& rng) {
    size_t i = 0;
    while (i < c.mem.size()) {
        const uint32_t kind = rng() % 3, run = 1 + rng() % 24;
        for (uint32_t k = 0; k < run && i < c.mem.size(); ++k, ++i) {
            const uint32_t colour = rng() & 0xFFFFFFu;
            c.mem[i] = kind == 0 ? colour : kind == 1 ? 0xFF000000u | colour : (rng() & 0xFF000000u) | colour;
        }
    }
}
inline void fillKeyed(Canvas& c, std::mt19937& rng, uint32_t key) {
    const uint32_t others[] = {key ^ 0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu, uint32_t(rng()), uint32_t(rng())};
    size_t i = 0;
    while (i < c.mem.size()) {
        const bool keyed = rng() % 2;
        const uint32_t run = 1 + rng() % 20;
        for (uint32_t k = 0; k < run && i < c.mem.size(); ++k, ++i)
            c.mem[i] = keyed ? key : rng() % 4 ? others[rng() % 5] : rng();
    }
}
