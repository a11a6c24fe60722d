// fixture.h - shared setup for compositor tests: a headless display, plain surfaces, sprite records.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/graphics/compositor.h"
#include "engine/graphics/surface.h"
#include "engine/script/thread.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

inline void releaseAllSurfaces() {
    for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
}

// Counts as a change of the surface, as every engine path that hands out its pixels does.
inline uint32_t& pixelAt(int32_t surf, int32_t x, int32_t y) {
    Surface* s = WGLsurface(surf);
    WGLsurfaceChanged(s);
    return TESTpixelRef(s, x, y);
}

inline uint32_t pixelValue(int32_t surf, int32_t x, int32_t y) { return TESTpixel(WGLsurface(surf), x, y); }

// Surface contents, top row first.
inline std::vector<uint32_t> pixelsOf(int32_t surf) { return TESTpixels(WGLsurface(surf)); }

inline void setPixels(int32_t surf, const std::vector<uint32_t>& px) {
    Surface* s = WGLsurface(surf);
    WGLsurfaceChanged(s);
    TESTsetPixels(s, px);
}

// Every pixel distinct from every other surface's (surface number in the top byte).
inline void paintDistinct(int32_t surf) {
    const Surface* s = WGLsurface(surf);
    for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x)
            pixelAt(surf, x, y) = static_cast<uint32_t>(surf + 1) << 24 | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
}

inline void paintRandom(int32_t surf, uint32_t seed) {
    std::mt19937 rng(seed);
    const Surface* s = WGLsurface(surf);
    for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x) pixelAt(surf, x, y) = rng();
}

inline void makeSurface(int32_t surf, int32_t w, int32_t h) { ASSERT_EQ(WGLcreateSurface(surf, w, h, 32), 1); }

// A fresh sprite as thread creation leaves it, then made visible on a cell at (x, y).
inline ScriptThread makeSprite(int32_t cell, int32_t x, int32_t y, uint32_t flags = THR_VISIBLE) {
    ScriptThread t{};
    t.m[MEM_cell] = -1;
    t.m[MEM_shadowCell] = -1;
    t.m[MEM_shadowX] = 0x2800000;
    t.m[MEM_flags] = static_cast<int32_t>(flags);
    t.m[MEM_cell] = cell;
    t.m[MEM_x] = x;
    t.m[MEM_y] = y;
    return t;
}

inline int32_t cellOf(int32_t surf, int32_t n = 0) { return surf << 16 | n; }

inline bool tile(const TileMap& map, int32_t c, int32_t r) { return map.tiles[c * TILE_ROWS + r] != 0; }

inline int markedCount(const TileMap& map) {
    int n = 0;
    for (uint8_t b : map.tiles) n += b != 0;
    return n;
}

// Headless display and a black back buffer, with both tile maps clear.
class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        HLinstall(HeadlessConfig{});
        releaseAllSurfaces();
        WGLresetTilesForTest();
        makeSurface(SURF_BACK, 640, 480);
    }
    void TearDown() override {
        releaseAllSurfaces();
        WGLresetTilesForTest();
    }
};
