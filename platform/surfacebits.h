// surfacebits.h - what the windowing-and-drawing facility knows of a surface (facility interface): its
// size and depth, its pixel memory and the platform's handles to it, and its change stamp and damage,
// which presentation by change reads. The engine's surface record extends it.
#pragma once
#include <cstdint>

struct Rect {
    int32_t x, y, w, h;   // y counts downward from the top row
};

// The platform's device-independent-bitmap description of a surface (40-byte header layout).
struct BitmapDescription {
    uint32_t size;        // 40
    int32_t width, height;  // height positive: rows stored bottom-up
    uint16_t planes, bitCount;
    uint32_t compression, sizeImage;
    int32_t xPelsPerMeter, yPelsPerMeter;
    uint32_t clrUsed, clrImportant;
};
static_assert(sizeof(BitmapDescription) == 40);

// The parts of a surface that one drawing pass changed, taking its stamp from `before` to `after`:
// a reader that last saw the surface at `before` need look only at them. count < 0: not known.
inline constexpr int SURFACE_DAMAGE_RECTS = 32;
struct SurfaceDamage {
    uint32_t before, after;
    int32_t count;
    Rect rects[SURFACE_DAMAGE_RECTS];
};

struct SurfaceBits {
    int32_t width, height, depth;
    BitmapDescription description;
    uint8_t* pixels;      // start of pixel memory = the bottom row
    uint8_t* row0;        // first byte of the top row
    int32_t stride;       // bytes from one row to the row below: minus the row length
    void* bitmap;         // platform bitmap owning the pixel memory
    void* context;        // platform drawing context with the bitmap selected
    uint32_t stamp;       // a number naming one state of the pixels (0: unknown)
    SurfaceDamage damage; // recorded by the compositor for the back buffer
};
