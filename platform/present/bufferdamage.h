// bufferdamage.h - what each of a window's buffers lacks of the newest picture, where buffers take
// turns on the screen (one is written while the compositor still reads another): the rectangles
// written into the others since it was last written, which are copied into it from the newest one
// before it is written again. Portable: no system headers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/present/blit.h"
#include "platform/present/views.h"

inline constexpr int32_t BLT_BUFFERS_MAX = 4;
// What a buffer lacks is kept in tiles of this many pixels square: bounded bookkeeping whatever the
// number of rectangles, for copying at most a tile's margin more than was written.
inline constexpr int32_t BLT_LACKING_TILE = 16;

// A set of tiles of a width x height image.
struct BLTtiles {
    int32_t columns = 0, rows = 0;
    std::vector<uint8_t> marked;
    bool any = false;
};
void BLTtilesReset(BLTtiles* t, int32_t width, int32_t height);
void BLTtilesMark(BLTtiles* t, const Rect& r);   // clipped to the image
void BLTtilesClear(BLTtiles* t);
// The marked tiles as rectangles clipped to the image (runs along a tile row, grown downwards while
// the row below has the same run).
void BLTtilesRects(const BLTtiles& t, int32_t width, int32_t height, std::vector<Rect>* out);

struct BLTbufferDamage {
    int32_t count = 0;
    int32_t width = 0, height = 0;
    int32_t latest = -1;                    // the buffer written last, which holds the whole picture; -1: none
    BLTtiles lacking[BLT_BUFFERS_MAX];
    bool whole[BLT_BUFFERS_MAX] = {};       // lacks everything (never written, or the picture was redone)
};

// `buffers` buffers of width x height holding nothing of the picture yet (also after a change of
// the views or of the size, when every buffer must be drawn anew).
void BLTdamageReset(BLTbufferDamage* d, int32_t buffers, int32_t width, int32_t height);
// Buffer i is about to be written: `copy` receives the rectangles of the latest buffer that the
// caller copies into it first, after which it shows the whole picture (nothing when i is the latest).
// False when no buffer holds the picture: i is then to be drawn whole (and nothing is copied).
bool BLTdamageCatchUp(BLTbufferDamage* d, int32_t i, std::vector<Rect>* copy);
// Buffer i, brought up to date (or drawn whole), received `rects` on top: it is the latest, and
// every other buffer lacks those rectangles as well.
void BLTdamageWritten(BLTbufferDamage* d, int32_t i, const std::vector<Rect>& rects);
// Buffer i was drawn whole: it is the latest, and every other buffer lacks everything.
void BLTdamageWrittenWhole(BLTbufferDamage* d, int32_t i);

// Copies rectangles (clipped to both) from one image to another of the same pixel layout.
void BLTcopyRects(const BLTtarget& from, const BLTtarget& to, const std::vector<Rect>& rects);

// One turn of buffer i (one the compositor does not hold): brought up to date from the latest buffer,
// then the views of `st` rendered into it by change (st->name set, so that the buffers count as one
// image), or, when no buffer holds the picture, cleared black and rendered whole. `damage` receives
// the rectangles in which it now differs from the picture last shown; `scratch` holds the copy list.
// A null back buffer renders nothing. Returns whether there is damage.
bool BLTrenderTurn(BLTbufferDamage* d, BLTviewState* st, const BLTtarget* buffers, int32_t i, const SurfaceBits* back,
                   std::vector<Rect>* damage, std::vector<Rect>* scratch, bool byChange = true);
