// kernels_dispatch.cpp - the pix* entry points: each call goes to the active path's loop, or to the
// plain twin when the rectangle's destination memory overlaps a source's.
#include "engine/graphics/kernels_dispatch.h"

#include <atomic>

#include "engine/graphics/kernels.h"

constexpr PixKernels pixKernelsPlain{
    PixPath::Plain, "plain", pixCopyPlain, pixCopyKeyPlain, pixConstAlphaPlain, pixFadePlain,
    pixCrossFadePlain, pixAlphaPlain, pixAlphaScaledPlain,
};

namespace {
// Chosen on first use. The frame-clock thread and the main thread may both get here first; both
// store the same table, and the atomic keeps that a defined race (a plain load on x86).
constinit std::atomic<const PixKernels*> active{nullptr};

bool cpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");   // also checks that the OS saves the wide registers
#else
    return false;
#endif
}

const PixKernels* best() {
    if (const PixKernels* k = pixKernelsFor(PixPath::Avx2)) return k;
    if (const PixKernels* k = pixKernelsFor(PixPath::Sse2)) return k;
    return &pixKernelsPlain;
}

// The bytes a rectangle's rows cover, whatever the sign of the stride.
struct Span {
    uintptr_t lo, hi;
};
Span span(const uint8_t* p, int32_t w, int32_t h, int32_t stride) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p);
    const intptr_t last = static_cast<intptr_t>(h - 1) * stride;
    return {base + static_cast<uintptr_t>(last < 0 ? last : 0),
            base + static_cast<uintptr_t>(last > 0 ? last : 0) + static_cast<uintptr_t>(w) * 4};
}
bool apart(Span a, Span b) { return a.hi <= b.lo || b.hi <= a.lo; }

// The fast loops read a few source pixels before they write; the plain twin goes pixel by pixel.
// The two agree whenever the destination shares no byte with a source, so only then is the fast
// path taken.
const PixKernels& route(const uint8_t* src, int32_t srcStride, const uint8_t* dst, int32_t dstStride, int32_t w, int32_t h,
                        const uint8_t* src2 = nullptr, int32_t src2Stride = 0) {
    const Span d = span(dst, w, h, dstStride);
    if (!apart(span(src, w, h, srcStride), d)) return pixKernelsPlain;
    if (src2 && !apart(span(src2, w, h, src2Stride), d)) return pixKernelsPlain;
    return pixKernelsActive();
}
}  // namespace

const PixKernels* pixKernelsFor(PixPath path) {
    switch (path) {
    case PixPath::Plain:
        return &pixKernelsPlain;
    case PixPath::Sse2:
        return pixKernelsSse2;
    case PixPath::Avx2:
        return pixKernelsAvx2 && cpuHasAvx2() ? pixKernelsAvx2 : nullptr;
    }
    return nullptr;
}

const PixKernels& pixKernelsActive() {
    const PixKernels* k = active.load(std::memory_order_relaxed);
    if (!k) {
        k = best();
        active.store(k, std::memory_order_relaxed);
    }
    return *k;
}

bool pixSelectPath(PixPath path) {
    const PixKernels* k = pixKernelsFor(path);
    if (!k) return false;
    active.store(k, std::memory_order_relaxed);
    return true;
}

void pixSelectBest() { active.store(best(), std::memory_order_relaxed); }

void pixCopy(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).copy(src, w, h, dst, srcStride, dstStride);
}

void pixCopyKey(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).copyKey(src, w, h, dst, srcStride, dstStride, key);
}

void pixConstAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).constAlpha(src, w, h, dst, srcStride, dstStride, key, weight);
}

void pixFade(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).fade(src, w, h, dst, srcStride, dstStride, key, level, colour);
}

void pixCrossFade(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h, src2, src2Stride)
        .crossFade(src, src2, w, h, dst, srcStride, src2Stride, dstStride, key, weight);
}

void pixAlpha(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).alpha(src, w, h, dst, srcStride, dstStride);
}

void pixAlphaScaled(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale) {
    if (w < 1 || h < 1) return;
    route(src, srcStride, dst, dstStride, w, h).alphaScaled(src, w, h, dst, srcStride, dstStride, scale);
}
