// presentdiff.h - presenting by change into a window image: the back buffer as last shown is kept, and
// a copy or stretch re-renders only the window pixels whose source pixels differ from it.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/present/blit.h"
#include "platform/present/scale.h"

// What the window image shows, per source pixel: the source as last rendered, and per 16-pixel chunk
// of each source row whether that copy is valid for the current mapping. Any change of the mapping
// (kind, placement, stretch size, image geometry, source size) forgets everything.
struct BLTshown {
    std::vector<uint32_t> shown;    // top row first, width x height
    std::vector<uint8_t> known;     // per chunk
    std::vector<uint32_t> verified; // per chunk: the source's stamp when it was last seen equal, 0 unknown
    std::vector<uint8_t> damaged;   // one row's chunks that the source's damage record names
    int32_t width = 0, height = 0, chunks = 0;
    int64_t key[13] = {};
    std::vector<int32_t> xmap, ymap;   // the mapping's real columns and rows to source ones
    std::vector<int32_t> xfirst, yfirst;   // and back: the first real column and row of each source one
    std::vector<Rect> open, next;      // changed source rectangles still growing downwards
    BLTscalePlan plan;                      // BLTscaleByChange's smooth filters: taps and weights
    bool smooth = false;               // render through the plan (two taps) instead of the maps
    bool bars = false;                 // BLTscaleByChange: the image outside the rectangle is to be made black
    // Names the image in the mapping in place of its address (0: the address): buffers that take
    // turns showing one picture, each brought up to date before it is written, are one image.
    intptr_t name = 0;
};

inline constexpr int32_t BLT_CHUNK = 16;

// The image no longer shows what the state says (it was rebuilt, or drawn by other means).
void BLTforgetShown(BLTshown* st);

// BLTcopy and BLTstretch through the mapping's cached maps: the image ends up exactly as the plain call
// leaves it, and `out` receives the image rectangles written (putting them on the screen is enough to
// show the result). By change, only pixels whose source differs from what was shown are rendered;
// otherwise everything is, as one rectangle. Return how many rectangles were added.
int BLTcopyByChange(BLTshown* st, const BLTtarget& image, const SurfaceBits* src, Rect r, int32_t wx, int32_t wy, std::vector<Rect>* out,
           bool byChange = true);
int BLTstretchByChange(BLTshown* st, const BLTtarget& image, const SurfaceBits* src, int32_t w, int32_t h, std::vector<Rect>* out,
              bool byChange = true);
// The whole source scaled onto the real rectangle `dest` (it may reach past the image, which then
// shows its part) by a filter; the image outside dest is made black when the mapping is new. Sharp
// is nearest: real pixel X inside dest shows source column floor((X - dest.x) * width / dest.w), and
// likewise for rows. The smooth filters re-render the window pixels whose two taps touch a changed
// source pixel, through BLTscale. `part` (null: all) limits the source looked at, as BLTcopyByChange's r does.
int BLTscaleByChange(BLTshown* st, const BLTtarget& image, const SurfaceBits* src, Rect dest, PresentFilter filter, std::vector<Rect>* out,
            bool byChange = true, const Rect* part = nullptr);
