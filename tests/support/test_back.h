// test_back.h - a back buffer for the presentation tests: random 32-bit pixels in bottom-up rows,
// laid out as the engine lays surfaces out, and stamped as every engine write stamps a surface.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/graphics/surface.h"
#include "tests/support/pixels.h"

struct Back {
    std::vector<uint32_t> pixels;
    Surface s{};
    Back(int32_t w, int32_t h, uint32_t seed) : pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {
        std::mt19937 rng(seed);
        for (auto& p : pixels) p = rng();
        s.width = w, s.height = h, s.depth = 32;
        s.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        // Bottom-up rows: the top row is the last in memory, rows below it come before.
        s.stride = -w * 4;
        s.row0 = s.pixels + static_cast<size_t>(h - 1) * static_cast<size_t>(w) * 4;
        WGLsurfaceChanged(&s);
    }
    uint32_t at(int32_t x, int32_t y) const { return TESTpixel(&s, x, y); }
    // For writing: counts as a change of the surface.
    uint32_t& at(int32_t x, int32_t y) {
        WGLsurfaceChanged(&s);
        return TESTpixelRef(&s, x, y);
    }
};
