// surface.h - Surface records, the 103-slot surface table, Rect, CellId and cell layouts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/graphics/state.h"
#include "platform/surfacebits.h"

inline constexpr int SURF_BACK = 101;
inline constexpr int SURF_SCRATCH = 102;
inline constexpr int32_t CELL_GRID = 1;
inline constexpr int32_t CELL_TABLE = 2;
inline constexpr int32_t CELL_NONE = -1;   // a CellId naming no cell

inline constexpr int WGL_DAMAGE_RECTS = SURFACE_DAMAGE_RECTS;

// A layout request: a grid (cell width, cell height; 0 = the surface's size) or a table of Rect records.
struct CellLayout {
    int32_t mode;
    int32_t cellWidth, cellHeight;
    const uint8_t* table;
    uint32_t tableCount;
};

// The surface table and the change counter are members of the layer's record (state.h).
inline void WGLsurfaceChanged(Surface* s) { s->stamp = WGLsurfaceSerial += 1u; }

// Pixels the graphics layer has filled, converted, decoded or copied on a script's behalf since the
// script engine last took the count: the step budget charges an instruction for the work it caused,
// not by its opcode.
inline void WGLcountPixels(uint64_t n) { WGLpixelWork += n; }
inline uint64_t WGLtakePixelWork() {
    const uint64_t n = WGLpixelWork;
    WGLpixelWork = 0;
    return n;
}

int32_t WGLrowLength(int32_t width, int32_t depth);   // 0 for an unknown depth

// The pixel memory of all surfaces together stays within WGLpixelMemoryLimit (WGL_PIXEL_MEMORY_LIMIT,
// 512 MiB; the show itself needs about 30 MiB; fuzz targets run the same code with a smaller number):
// a creation that would pass it fails before the slot is touched, as does a picture load whose
// decoded block or surface would not fit in what is left (WGLpixelRoom).
inline constexpr int64_t WGL_PIXEL_MEMORY_LIMIT = int64_t(512) << 20;
extern int64_t WGLpixelMemoryLimit;
// WGLpixelBytes (state.h) is the pixel memory of the surfaces now in the table.
inline int64_t WGLpixelRoom() { return WGLpixelMemoryLimit - WGLpixelBytes; }

// Fails (0) for an index outside 0..102, a size below 1 or past the row-length rule, pixel memory
// past the bound (the slot as it was), or a failed allocation (the slot empty).
int WGLcreateSurface(int32_t index, int32_t width, int32_t height, int32_t depth);
int WGLreleaseSurface(int32_t index);
int WGLsetCellLayout(int32_t index, const CellLayout& layout);
int WGLgetCellRect(int32_t cellId, Rect* out);
int WGLfillSurface(int32_t index, const Rect* rect, int32_t red, int32_t green, int32_t blue);
int WGLgetSurfaceBits(int32_t index, uint8_t** row0, int32_t* stride);
Surface* WGLsurface(int32_t index);   // nullptr for an empty slot or an index outside 0..102
inline uint32_t WGLsurfaceStamp(int32_t index) {   // 0 for an empty slot
    const Surface* s = WGLsurface(index);
    return s ? s->stamp : 0;
}

// The layout operand of LoadPic, CreateSurf, SetSurfInfo and LoadRandomCGfile: kind 1 reads two u16
// (cell width, cell height) from data, kind 2 takes data as Rect records; other kinds change nothing.
// `available` is the number of bytes of the script image from data on.
// A script image is about to be freed: table layouts that read from it resolve no cell any more.
void WGLforgetCellTables(const uint8_t* begin, size_t size);
int WGLapplyLayoutOperand(int32_t index, int32_t kind, const uint8_t* data, size_t available);
