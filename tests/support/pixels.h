// pixels.h - the tests' one way to the pixels of a surface: one pixel by (x, y) with y from the top,
// through row0 and the signed stride; every pixel, top row first; a whole surface set from such a list.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/surfacebits.h"

inline uint8_t* TESTrow(const SurfaceBits* s, int32_t y) { return s->row0 + static_cast<intptr_t>(y) * s->stride; }

inline uint32_t TESTpixel(const SurfaceBits* s, int32_t x, int32_t y) {
    uint32_t v;
    std::memcpy(&v, TESTrow(s, y) + 4 * static_cast<intptr_t>(x), 4);
    return v;
}

// Writes behind the compositor's back: a test that means a change of the surface says so itself
// (WGLsurfaceChanged), as every engine path that hands out pixels does.
inline uint32_t& TESTpixelRef(const SurfaceBits* s, int32_t x, int32_t y) {
    return reinterpret_cast<uint32_t*>(TESTrow(s, y))[x];
}
inline void TESTsetPixel(const SurfaceBits* s, int32_t x, int32_t y, uint32_t v) {
    std::memcpy(TESTrow(s, y) + 4 * static_cast<intptr_t>(x), &v, 4);
}

inline std::vector<uint32_t> TESTpixels(const SurfaceBits* s) {
    std::vector<uint32_t> out(static_cast<size_t>(s->width) * static_cast<size_t>(s->height));
    for (int32_t y = 0; y < s->height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(s->width), TESTrow(s, y), size_t(s->width) * 4);
    return out;
}
inline void TESTsetPixels(const SurfaceBits* s, const std::vector<uint32_t>& px) {
    for (int32_t y = 0; y < s->height; ++y)
        std::memcpy(TESTrow(s, y), px.data() + static_cast<size_t>(y) * static_cast<size_t>(s->width), size_t(s->width) * 4);
}
