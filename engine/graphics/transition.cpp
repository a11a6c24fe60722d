// transition.cpp - the three dissolve orders and one step of a blinds or dissolve transition.
#include "engine/graphics/transition.h"

#include "engine/graphics/compositor.h"
#include "engine/graphics/kernels.h"
#include "engine/graphics/surface.h"

namespace {

constexpr int32_t AREA_HEIGHT = 480;
constexpr int32_t GRID_ROWS = 120;   // one entry serves rows y, y + 120, y + 240, y + 360

void swapWithRandom(WGLrandomFn random, GridPos* table, uint32_t size, uint32_t k) {
    const uint32_t j = random(size);
    const GridPos held = table[k];
    table[k] = table[j];
    table[j] = held;
}

void fillInOrder(GridPos* table, int32_t width) {
    for (int32_t y = 0; y < GRID_ROWS; ++y)
        for (int32_t x = 0; x < width; ++x) table[y * width + x] = GridPos{uint16_t(x), uint16_t(y)};
}

// A surface a step may use whole: present, 32 bits deep and at least the transition's area.
const Surface* fits(int32_t index, int32_t width) {
    const Surface* s = WGLsurface(index);
    if (!s || s->depth != 32 || s->width < width || s->height < AREA_HEIGHT) return nullptr;
    return s;
}

struct Kind {
    int32_t bands;      // blinds: band count; 0 for a dissolve
    bool columns;       // blinds: sweep columns instead of rows
    int32_t width;      // area width
    bool pairOfBacks;   // pairSource -> 1 - pairSource; otherwise source -> target
    GridPos* table;
    uint32_t entries, perStep;
};

const Kind KINDS[6] = {
    {40, true, 640, true, nullptr, 0, 0},
    {30, false, 640, true, nullptr, 0, 0},
    {0, false, 640, true, dissolveOrder640, DISSOLVE640_SIZE, 1200},
    {0, false, 336, false, dissolveOrder336, DISSOLVE336_SIZE, 960},
    {30, false, 600, false, nullptr, 0, 0},
    {0, false, 600, false, dissolveOrder600, DISSOLVE600_SIZE, 2400},
};

// Band i sweeps its 16 lines 16i .. 16i + 15 one per step, starting i steps after band 0.
void blindsStep(const Kind& k, int32_t src, int32_t dst, int32_t step) {
    for (int32_t i = 0; i < k.bands; ++i) {
        if (step < i || step > i + 15) continue;
        const int32_t line = step + 15 * i;
        const Rect r = k.columns ? Rect{line, 0, 1, AREA_HEIGHT} : Rect{0, line, k.width, 1};
        WGLbltCopy(src, r, dst, r.x, r.y, NO_KEY);
        WGLmarkDrawRect(&r);
        WGLcountPixels(uint64_t(r.w) * uint64_t(r.h));
    }
}

void dissolveStep(const Kind& k, int32_t src, int32_t dst, int32_t step, WGLrandomFn random) {
    if (step == 0) {
        for (uint32_t e = 0; e < k.entries; ++e) swapWithRandom(random, k.table, k.entries, e);
        WGLcountPixels(uint64_t(k.entries) * 8);   // a draw and a swap cost about eight pixels copied
    }
    if (step < 0 || (static_cast<int64_t>(step) + 1) * k.perStep > k.entries) return;
    // Asked for only once there is something to copy: handing out the pixels counts as a change.
    uint8_t *srcRow0 = nullptr, *dstRow0 = nullptr;
    int32_t srcStride = 0, dstStride = 0;
    if (!WGLgetSurfaceBits(src, &srcRow0, &srcStride) || !WGLgetSurfaceBits(dst, &dstRow0, &dstStride)) return;
    const GridPos* entry = k.table + static_cast<uint32_t>(step) * k.perStep;
    WGLcountPixels(uint64_t(k.perStep) * 4);
    for (uint32_t e = 0; e < k.perStep; ++e, ++entry) {
        for (int32_t m = 0; m < 4; ++m) {
            const intptr_t y = entry->y + GRID_ROWS * m;
            const intptr_t x = intptr_t{entry->x} * 4;
            *reinterpret_cast<uint32_t*>(dstRow0 + y * dstStride + x) =
                *reinterpret_cast<const uint32_t*>(srcRow0 + y * srcStride + x);
        }
    }
}

}  // namespace

void WGLbuildTransitionOrders(WGLrandomFn random) {
    fillInOrder(dissolveOrder336, 336);
    fillInOrder(dissolveOrder600, 600);
    fillInOrder(dissolveOrder640, 640);
    // The generator's draws alternate between the tables in exactly this order.
    for (int pass = 0; pass < 5; ++pass) {
        uint32_t k = 0;
        for (; k < DISSOLVE336_SIZE; ++k) {
            swapWithRandom(random, dissolveOrder336, DISSOLVE336_SIZE, k);
            swapWithRandom(random, dissolveOrder600, DISSOLVE600_SIZE, k);
            swapWithRandom(random, dissolveOrder640, DISSOLVE640_SIZE, k);
        }
        for (; k < DISSOLVE600_SIZE; ++k) {
            swapWithRandom(random, dissolveOrder600, DISSOLVE600_SIZE, k);
            swapWithRandom(random, dissolveOrder640, DISSOLVE640_SIZE, k);
        }
        for (; k < DISSOLVE640_SIZE; ++k) swapWithRandom(random, dissolveOrder640, DISSOLVE640_SIZE, k);
    }
}

// A step whose surfaces are missing, shallower than 32 bits or smaller than the kind's area does
// nothing at all (no copy, no mark, no reshuffle), so it can never reach outside a surface.
void WGLtransitionStep(const TransitionStep& operands, WGLrandomFn random) {
    const int32_t kindNumber = operands.kind;
    if (kindNumber < 0 || kindNumber > 5) return;
    const Kind& k = KINDS[kindNumber];
    int32_t src, dst;
    if (k.pairOfBacks) {
        if (operands.pairSource != 0 && operands.pairSource != 1) return;
        src = operands.pairSource;
        dst = 1 - operands.pairSource;
    } else {
        src = operands.source;
        dst = operands.target;
    }
    if (!fits(src, k.width) || !fits(dst, k.width)) return;
    const int32_t step = operands.step;
    if (k.table)
        dissolveStep(k, src, dst, step, random);
    else
        blindsStep(k, src, dst, step);
}
