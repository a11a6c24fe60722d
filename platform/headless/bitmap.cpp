// bitmap.cpp - plain-memory surface bitmaps: zeroed bottom-up rows, fills and block copies.
#include "platform/headless/bitmap.h"

#include <cstdlib>
#include <cstring>

int HLbitmapCreate(SurfaceBits* s, int32_t rowLength) {
    if (rowLength <= 0 || s->height <= 0) return 0;
    size_t bytes = static_cast<size_t>(rowLength) * static_cast<size_t>(s->height);
    if (bytes / static_cast<size_t>(s->height) != static_cast<size_t>(rowLength)) return 0;
    void* p = std::calloc(bytes, 1);
    if (!p) return 0;
    s->pixels = static_cast<uint8_t*>(p);
    s->bitmap = p;
    s->context = p;
    return 1;
}

void HLbitmapDestroy(SurfaceBits* s) {
    std::free(s->bitmap);
    s->bitmap = s->context = nullptr;
    s->pixels = s->row0 = nullptr;
}

void HLfillRect(SurfaceBits* s, Rect r, uint32_t pixel) {
    if (s->depth != 32) {
        // Fills of other depths write the low bytes of the pixel value per pixel position.
        int32_t bpp = s->depth / 8;
        if (bpp < 1) return;
        for (int32_t y = 0; y < r.h; ++y) {
            uint8_t* row = s->row0 + static_cast<intptr_t>(r.y + y) * s->stride + static_cast<intptr_t>(r.x) * bpp;
            for (int32_t x = 0; x < r.w; ++x)
                std::memcpy(row + x * bpp, &pixel, static_cast<size_t>(bpp));
        }
        return;
    }
    for (int32_t y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->row0 + static_cast<intptr_t>(r.y + y) * s->stride) + r.x;
        for (int32_t x = 0; x < r.w; ++x) row[x] = pixel;
    }
}

int HLblockCopy(SurfaceBits* dst, int32_t dx, int32_t dy, const SurfaceBits* src, Rect r) {
    if (src->depth != 32 || dst->depth != 32) return 0;
    const size_t bytes = static_cast<size_t>(r.w) * 4;
    for (int32_t y = 0; y < r.h; ++y) {
        const uint8_t* from = src->row0 + static_cast<intptr_t>(r.y + y) * src->stride + static_cast<intptr_t>(r.x) * 4;
        uint8_t* to = dst->row0 + static_cast<intptr_t>(dy + y) * dst->stride + static_cast<intptr_t>(dx) * 4;
        std::memmove(to, from, bytes);
    }
    return 1;
}
