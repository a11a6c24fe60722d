// picture.cpp - converting described pictures into 32-bit surfaces.
#include "engine/graphics/picture.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/gcp.h"
#include "engine/graphics/loader.h"
#include "engine/graphics/surface.h"
#include "platform/debug.h"

namespace {
uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }
}  // namespace

int WGLconvertPicture(int32_t index, const PictureDescription& pic) {
    // Slot 102 is the conversion's own scratch surface; it cannot also be the target.
    if (index < 0 || index >= SURF_SCRATCH) {
        PLTdebugOutput("WGLload : Surface create error\n");
        return 0;
    }
    const int32_t r = pic.rowLength;
    if (pic.depth == 8) {
        if (!WGLcreateSurface(index, pic.width, pic.height, 32)) {
            PLTdebugOutput("WGLload : Surface create error\n");
            return 0;
        }
        const Surface* t = WGLsurfaces[index];
        // The last stored row is the top picture row.
        WGLconvert8(pic.rows + intptr_t(pic.height - 1) * r, pic.palette, pic.width, pic.height, t->row0, -r, t->stride);
        return 1;
    }
    // Other depths go through the scratch surface, which takes the stored rows in one block.
    if (!WGLcreateSurface(SURF_SCRATCH, pic.width, pic.height, pic.depth)) {
        PLTdebugOutput("WGLload : Surface create error\n");
        return 0;
    }
    const Surface* scratch = WGLsurfaces[SURF_SCRATCH];
    std::memcpy(scratch->pixels, pic.rows, size_t(r) * size_t(pic.height));
    if (!WGLcreateSurface(index, pic.width, pic.height, 32)) {
        WGLreleaseSurface(SURF_SCRATCH);
        PLTdebugOutput("WGLload : Surface create error\n");
        return 0;
    }
    const Surface* t = WGLsurfaces[index];
    WGLconvert24(scratch->row0, pic.width, pic.height, t->row0, scratch->stride, t->stride);
    WGLreleaseSurface(SURF_SCRATCH);
    return 1;
}

void WGLapplyAlphaPlane(int32_t index, const PictureDescription& pic) {
    Surface* t = WGLsurface(index);
    if (!t || !pic.alpha) return;
    WGLsurfaceChanged(t);
    const uint8_t* a = pic.alpha;
    for (int32_t y = 0; y < pic.height; ++y, a += pic.width) {
        uint8_t* row = t->row0 + intptr_t(y) * t->stride;
        for (int32_t x = 0; x < pic.width; ++x) row[4 * x + 3] = a[x];
    }
}

void WGLconvert8(const uint8_t* sourceRow, const uint8_t* palette, int32_t width, int32_t height,
                 uint8_t* targetRow, int32_t sourceStep, int32_t targetStep) {
    // The palette as 0x00RRGGBB words, so each pixel is one lookup.
    uint32_t colours[256];
    WGLcountPixels(uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0));
    for (int k = 0; k < 256; ++k) colours[k] = u32(palette + 4 * k) & 0x00FFFFFFu;
    for (int32_t y = 0; y < height; ++y, sourceRow += sourceStep, targetRow += targetStep) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = colours[sourceRow[x]];
            std::memcpy(targetRow + 4 * x, &v, 4);
        }
    }
}

void WGLconvert24(const uint8_t* sourceRow, int32_t width, int32_t height,
                  uint8_t* targetRow, int32_t sourceStep, int32_t targetStep) {
    WGLcountPixels(uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0));
    for (int32_t y = 0; y < height; ++y, sourceRow += sourceStep, targetRow += targetStep) {
        const uint8_t* s = sourceRow;
        for (int32_t x = 0; x < width; ++x, s += 3) {
            const uint32_t v = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
            std::memcpy(targetRow + 4 * x, &v, 4);
        }
    }
}
