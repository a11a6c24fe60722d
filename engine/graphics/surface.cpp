// surface.cpp - the 103-slot surface table: creating, releasing and filling surfaces, row lengths.
#include "engine/graphics/surface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/video.h"

// A bound a harness may lower (the fuzz targets); a setting, not state: WGLresetState keeps it.
constinit int64_t WGLpixelMemoryLimit = WGL_PIXEL_MEMORY_LIMIT;

namespace {
// Pixel memory stays below 2 GiB so that every byte offset of a surface fits a signed 32-bit value.
constexpr int64_t SURFACE_BYTES_LIMIT = INT32_MAX;

bool validIndex(int32_t index) { return index >= 0 && index < WGL_SURFACES; }
}  // namespace

int32_t WGLrowLength(int32_t width, int32_t depth) {
    if (width < 1) return 0;
    const int64_t w = width;
    int64_t bytes;
    switch (depth) {
    case 4: bytes = (w + 7) / 8 * 4; break;
    case 8: bytes = (w + 3) & ~int64_t(3); break;
    case 16: bytes = (2 * w + 3) & ~int64_t(3); break;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, and 18 with its two low
    // bits cleared gives 16.
    case 24: bytes = (3 * w + 3) & ~int64_t(3); break;
    case 32: bytes = 4 * w; break;
    default: return 0;
    }
    return bytes <= SURFACE_BYTES_LIMIT ? int32_t(bytes) : 0;
}

Surface* WGLsurface(int32_t index) { return validIndex(index) ? WGLsurfaces[index] : nullptr; }

int WGLcreateSurface(int32_t index, int32_t width, int32_t height, int32_t depth) {
    // Requests that can never succeed fail before the slot is touched.
    if (!validIndex(index) || height < 1) return 0;
    const int32_t row = WGLrowLength(width, depth);
    if (row == 0 || int64_t(row) * height > SURFACE_BYTES_LIMIT) return 0;
    const Surface* old = WGLsurfaces[index];
    const int64_t held = old ? int64_t(-old->stride) * old->height : 0;
    if (int64_t(row) * height > WGLpixelRoom() + held) return 0;

    WGLreleaseSurface(index);
    auto* s = static_cast<Surface*>(std::calloc(1, sizeof(Surface)));
    if (!s) return 0;
    s->width = width;
    s->height = height;
    s->depth = depth;
    s->description.size = sizeof(BitmapDescription);
    s->description.width = width;
    s->description.height = height;
    s->description.planes = 1;
    s->description.bitCount = uint16_t(depth);
    s->stride = -row;
    if (!platformVideo->bitmapCreate(s, row)) {
        std::free(s);
        return 0;
    }
    s->row0 = s->pixels + intptr_t(height - 1) * row;
    WGLpixelBytes += int64_t(row) * height;
    s->cellMode = CELL_GRID;
    s->columns = 1;
    s->cellWidth = width;
    s->cellHeight = height;
    WGLsurfaces[index] = s;
    WGLsurfaceChanged(s);
    WGLfillSurface(index, nullptr, 0, 0, 0);
    return 1;
}

int WGLreleaseSurface(int32_t index) {
    if (!validIndex(index)) return 0;
    Surface* s = WGLsurfaces[index];
    if (!s) return 1;
    WGLpixelBytes -= int64_t(-s->stride) * s->height;
    platformVideo->bitmapDestroy(s);
    std::free(s);
    WGLsurfaces[index] = nullptr;
    return 1;
}

int WGLfillSurface(int32_t index, const Rect* rect, int32_t red, int32_t green, int32_t blue) {
    Surface* s = WGLsurface(index);
    if (!s) return 0;
    const uint32_t pixel = (uint32_t(red) & 0xFF) << 16 | (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF);
    // Clipped to the surface; an empty or negative rectangle fills nothing.
    int64_t x0 = 0, y0 = 0, x1 = s->width, y1 = s->height;
    if (rect) {
        x0 = std::max<int64_t>(rect->x, 0);
        y0 = std::max<int64_t>(rect->y, 0);
        x1 = std::min<int64_t>(int64_t(rect->x) + rect->w, s->width);
        y1 = std::min<int64_t>(int64_t(rect->y) + rect->h, s->height);
    }
    if (x1 > x0 && y1 > y0) {
        WGLsurfaceChanged(s);
        // One value stored over whole rows: about a quarter of what converting a pixel costs.
        WGLcountPixels(uint64_t(x1 - x0) * uint64_t(y1 - y0) / 4);
        platformVideo->fillRect(s, Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)}, pixel);
    }
    return 1;
}

int WGLgetSurfaceBits(int32_t index, uint8_t** row0, int32_t* stride) {
    Surface* s = WGLsurface(index);
    if (!s) return 0;
    WGLsurfaceChanged(s);   // the caller may write through the pointer
    if (row0) *row0 = s->row0;
    if (stride) *stride = s->stride;
    return 1;
}
