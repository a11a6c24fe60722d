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

int32_t WGLrowLength(int32_t width, int32_t depth);   // 0 for an unknown depth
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
