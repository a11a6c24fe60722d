// kernels_dispatch.h - the table of rectangle loops the pix* calls go through: the plain twins, and
// the SSE2 and AVX2 paths that give byte-identical results, chosen once from the CPU's features.
#pragma once
#include <cstdint>

// The plain per-pixel rules: the reference for every fast path, and its fallback for weights outside
// the ranges a fast path handles and for rectangles whose source and destination memory overlap.
void pixCopyPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride);
void pixCopyKeyPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key);
void pixConstAlphaPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t weight);
void pixFadePlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t key, uint32_t level, uint32_t colour);
void pixCrossFadePlain(const uint8_t* src, const uint8_t* src2, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t src2Stride, int32_t dstStride, uint32_t key, uint32_t weight);
void pixAlphaPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride);
void pixAlphaScaledPlain(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride, uint32_t scale);

// The plain copy as a loop: all four bytes of every pixel, row by row (the platforms' block copies
// may use it; it goes through the same paths as the other loops).
void pixCopy(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t srcStride, int32_t dstStride);

enum class PixPath : uint8_t { Plain, Sse2, Avx2 };

struct PixKernels {
    PixPath path;
    const char* name;
    void (*copy)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t);
    void (*copyKey)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, uint32_t);
    void (*constAlpha)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, uint32_t, uint32_t);
    void (*fade)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, uint32_t, uint32_t, uint32_t);
    void (*crossFade)(const uint8_t*, const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, int32_t, uint32_t, uint32_t);
    void (*alpha)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t);
    void (*alphaScaled)(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t, int32_t, uint32_t);
};

extern const PixKernels pixKernelsPlain;
// Null where the build has no such path (not x86); the AVX2 table exists on every x86 build and
// must only be used when the CPU has AVX2 (pixKernelsFor checks).
extern const PixKernels* const pixKernelsSse2;
extern const PixKernels* const pixKernelsAvx2;

// The table for a path when this build has it and this CPU runs it, else null.
const PixKernels* pixKernelsFor(PixPath path);
// The table the pix* calls use: the best available, detected on first use.
const PixKernels& pixKernelsActive();
// Test and benchmark hook: routes every pix* call through one path. False (and nothing changed)
// when that path is not available here.
bool pixSelectPath(PixPath path);
// Back to the detected best path.
void pixSelectBest();
