// scale.h - the smooth scalers: the whole back buffer onto a window rectangle through two taps per
// axis (bilinear, or nearest up to a whole factor and bilinear from there), in integers, with a
// plain per-pixel twin of the fast path.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/presentchoice.h"
#include "platform/surfacebits.h"

// Fractions of the second tap are in 1/128 (7 bits): (b - a) * f then fits a signed 16-bit lane.
inline constexpr int32_t BLT_SCALE_FRACTION_BITS = 7;

// One axis of a mapping, per window pixel: the first source tap and the weight of the one after it
// (0 = the first tap alone). index is -1 before the rectangle and INT32_MAX after it, so it only rises.
struct BLTscaleAxis {
    std::vector<int32_t> index;
    std::vector<uint8_t> frac;
};

// The fast path's unit: four window columns, two in each 128-bit half, whose taps all lie within the
// four source pixels from `base` of their half. Each channel becomes a byte pair (first tap, second
// tap) weighted (128 - f, f); a lone tap is paired with itself at (64, 64).
struct BLTscaleGroup {
    int32_t base[2];          // source column of each half's 16-byte load; base[0] < 0: no fast path
    uint8_t taps[32];         // byte shuffle giving the pairs
    int8_t weights[32];       // per byte of the pairs
};

// A mapping: the back buffer (srcWidth x srcHeight) onto the window rectangle `rect` of a window of
// width x height (the rectangle may reach outside the window), by a filter.
struct BLTscalePlan {
    int32_t width = 0, height = 0, srcWidth = 0, srcHeight = 0;
    Rect rect{0, 0, 0, 0};
    PresentFilter filter = FILTER_SMOOTH;
    BLTscaleAxis x, y;
    std::vector<BLTscaleGroup> groups;   // per four window columns from column 0
    // Scratch of the fast path: two source rows scaled across, indexed by window column.
    std::vector<uint32_t> rowA, rowB;
};

// The largest window side a plan is made for; larger windows get an empty plan (nothing drawn).
inline constexpr int32_t BLT_SCALE_MAX_SIDE = 1 << 16;

// One axis: the window pixels [0, size) against the rectangle [start, start + length) showing a
// source of `source` pixels. Sharp is nearest (source = position * source / length); smooth samples
// at pixel centres with the edges held; sharp-smooth as smooth over the source enlarged by the
// largest whole factor of length / source (so at whole factors it is nearest).
void BLTbuildScaleAxis(BLTscaleAxis* out, PresentFilter filter, int32_t source, int64_t start, int64_t length, int32_t size);
// Both axes and the fast path's groups. False (an empty plan) when a size is out of range.
bool BLTbuildScalePlan(BLTscalePlan* plan, int32_t width, int32_t height, Rect rect, int32_t srcWidth, int32_t srcHeight,
                  PresentFilter filter);

// The window pixels of `region` (clipped to the window and the rectangle) rendered from the source
// into dst (pitch bytes a row, top row first, 4-byte pixels in the back buffer's order). All four
// bytes are interpolated. Returns the rectangle written (w = 0 when none).
Rect BLTscale(BLTscalePlan* plan, const SurfaceBits* src, uint8_t* dst, int32_t pitch, Rect region);
// The plain per-pixel twin: the same bytes.
Rect BLTscaleReference(const BLTscalePlan& plan, const SurfaceBits* src, uint8_t* dst, int32_t pitch, Rect region);
// Tests and benchmarks: false routes BLTscale through the plain twin. Returns whether a fast path exists.
bool BLTscaleUseFast(bool on);
