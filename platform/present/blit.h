// blit.h - presentation pixel paths: back-buffer rectangles and stretches into a 32-bit window
// buffer whose real size may differ from the size the copies are laid out for.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/surfacebits.h"

// A window buffer of 4-byte pixels in the back buffer's byte order (B, G, R, unused), top row first.
struct BLTtarget {
    uint8_t* pixels;
    int32_t pitch;            // bytes from one row to the next, positive
    int32_t width, height;    // real size
    int32_t logicalWidth, logicalHeight;   // the size copies are laid out for
};

// The real pixel X shows the logical pixel floor(X * logicalWidth / width), and likewise for rows;
// with equal sizes copies are 1:1. Both return the real rectangle written (w = 0 when none).
// BLTcopy: back-buffer rectangle r lands at logical (wx, wy), clipped to the buffer and the source.
Rect BLTcopy(const BLTtarget& dst, const SurfaceBits* src, Rect r, int32_t wx, int32_t wy);
// BLTstretch: the whole back buffer stretched over the logical rectangle (0, 0, w, h).
Rect BLTstretch(const BLTtarget& dst, const SurfaceBits* src, int32_t w, int32_t h);
// The part of BLTcopy's rectangle that lands in the logical window: the source rectangle `src` and
// the logical position (lx, ly) of its corner. False when nothing lands. Reads only dst's geometry.
bool BLTclipCopy(const BLTtarget& dst, const SurfaceBits* src, Rect r, int32_t wx, int32_t wy, Rect* srcPart, int32_t* lx,
                 int32_t* ly);

// The maps of a whole copy (source pixel + (dx, dy) = logical pixel) or stretch (the source over the
// logical rectangle (0, 0, w, h)): for every real column and row the source column or row it shows;
// -1 before and INT32_MAX after what the source covers, so that both maps only rise. Window geometry only.
void BLTcopyMaps(const BLTtarget& dst, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy, std::vector<int32_t>* xmap,
                 std::vector<int32_t>* ymap);
void BLTstretchMaps(const BLTtarget& dst, int32_t srcWidth, int32_t srcHeight, int32_t w, int32_t h, std::vector<int32_t>* xmap,
                    std::vector<int32_t>* ymap);
// Real rectangle `real` from maps: pixel (real.x + i, real.y + j) takes source pixel (xmap[i], ymap[j]).
void BLTmapFill(const BLTtarget& dst, const SurfaceBits* src, Rect real, const int32_t* xmap, const int32_t* ymap);

// Plain per-pixel twins of the two, for tests.
Rect BLTcopyReference(const BLTtarget& dst, const SurfaceBits* src, Rect r, int32_t wx, int32_t wy);
Rect BLTstretchReference(const BLTtarget& dst, const SurfaceBits* src, int32_t w, int32_t h);
