// cell_layout.cpp - cell layouts of script surfaces: grids, Rect tables, CellId lookup, the layout operand.
#include <cstring>

#include "engine/graphics/surface.h"

namespace {
// Surfaces 100 and above are never given a layout nor named by a CellId.
constexpr int32_t LAYOUT_SURFACES = 100;
constexpr size_t RECT_BYTES = 16;

// Assembles a little-endian value byte by byte, so p needs no alignment: 40 01 00 00 (hex) gives
// 320.
int32_t loadInt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
}  // namespace

int WGLsetCellLayout(int32_t index, const CellLayout& layout) {
    if (index < 0 || index >= LAYOUT_SURFACES) return 0;
    Surface* s = WGLsurfaces[index];
    if (!s) return 0;
    WGLsurfaceChanged(s);
    if (layout.mode == CELL_GRID) {
        // A zero cell size means the whole surface, which also keeps the division below from
        // dividing by zero: width 0 on a 640-wide surface gives one column.
        const int32_t cw = layout.cellWidth ? layout.cellWidth : s->width;
        const int32_t ch = layout.cellHeight ? layout.cellHeight : s->height;
        s->cellMode = CELL_GRID;
        s->cellWidth = cw;
        s->cellHeight = ch;
        // Unsigned, as the lookup is: a cell wider than the surface gives 0 columns.
        s->columns = int32_t(uint32_t(s->width) / uint32_t(cw));
        s->cellTable = nullptr;
        s->cellTableCount = 0;
        return 1;
    }
    if (layout.mode == CELL_TABLE) {
        s->cellMode = CELL_TABLE;
        // The table is borrowed, not copied, so its memory must outlive the layout or be dropped
        // through WGLforgetCellTables. A null table gets count 0, and every lookup then fails.
        s->cellTable = layout.table;
        s->cellTableCount = layout.table ? layout.tableCount : 0;
        return 1;
    }
    return 0;
}

int WGLgetCellRect(int32_t cellId, Rect* out) {
    // The high half of the id is the surface, the low half the cell: 0x00030005 is cell 5 of
    // surface 3. The unsigned compare rejects negative ids as well as surfaces from 100 up. On
    // failure out is left untouched.
    if (uint32_t(cellId) >= uint32_t(LAYOUT_SURFACES) << 16) return 0;
    const Surface* s = WGLsurfaces[uint32_t(cellId) >> 16];
    if (!s) return 0;
    const uint32_t cell = uint32_t(cellId) & 0xFFFF;
    if (s->cellMode == CELL_TABLE) {
        if (cell >= s->cellTableCount) return 0;   // past the records the script image holds
        const uint8_t* r = s->cellTable + cell * RECT_BYTES;
        *out = Rect{loadInt(r), loadInt(r + 4), loadInt(r + 8), loadInt(r + 12)};
        return 1;
    }
    if (s->columns == 0) return 0;
    // Cells count left to right, then down. With 6 columns of 100x50 cells, cell 8 lies at 200,
    // 50; the last two values are the cell's size, not its far corner.
    const uint32_t columns = uint32_t(s->columns);
    *out = Rect{int32_t(cell % columns * uint32_t(s->cellWidth)), int32_t(cell / columns * uint32_t(s->cellHeight)),
                s->cellWidth, s->cellHeight};
    return 1;
}

int WGLapplyLayoutOperand(int32_t index, int32_t kind, const uint8_t* data, size_t available) {
    if (kind == CELL_GRID) {
        if (!data || available < 4) return 0;
        // Two little-endian 16-bit words, width then height, each 0 to 65535.
        CellLayout grid{CELL_GRID, int32_t(data[0] | data[1] << 8), int32_t(data[2] | data[3] << 8), nullptr, 0};
        return WGLsetCellLayout(index, grid);
    }
    if (kind == CELL_TABLE) {
        // Only whole records count: 50 bytes hold 3, and the last 2 bytes are ignored.
        const size_t count = data ? available / RECT_BYTES : 0;
        CellLayout table{CELL_TABLE, 0, 0, data, count > UINT32_MAX ? UINT32_MAX : uint32_t(count)};
        return WGLsetCellLayout(index, table);
    }
    return 1;   // any other kind keeps the layout the surface has
}

void WGLforgetCellTables(const uint8_t* begin, size_t size) {
    if (!begin) return;
    const uintptr_t lo = reinterpret_cast<uintptr_t>(begin), hi = lo + size;
    for (int32_t i = 0; i < LAYOUT_SURFACES; ++i) {
        Surface* s = WGLsurfaces[i];
        if (!s || s->cellMode != CELL_TABLE || !s->cellTable) continue;
        const uintptr_t at = reinterpret_cast<uintptr_t>(s->cellTable);
        // The range is half-open, and only the table's start is tested. A match stays in table
        // mode with no records, so lookups return 0 until a new layout is set.
        if (at >= lo && at < hi) {
            WGLsurfaceChanged(s);
            s->cellTable = nullptr;
            s->cellTableCount = 0;
        }
    }
}
