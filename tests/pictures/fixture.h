// fixture.h - the headless platform, an empty surface table and a captured debugger channel per test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/surface.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HLinstall(HeadlessConfig{});
        releaseAll();
        PLTresourceClearAdded();
        PLTdebugCapture(true);
        PLTdebugClear();
    }
    void TearDown() override {
        releaseAll();
        PLTresourceClearAdded();
        PLTdebugCapture(false);
    }
    static void releaseAll() {
        for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
    }
    static std::vector<std::string> debugLines() {
        std::vector<std::string> lines;
        for (size_t i = 0; i < PLTdebugCount(); ++i) lines.emplace_back(PLTdebugEntry(i));
        return lines;
    }
    // Pixel (x, y) of a surface, y counted from the top.
    static uint32_t pixel(int32_t index, int32_t x, int32_t y) {
        const Surface* s = WGLsurfaces[index];
        uint32_t v;
        std::memcpy(&v, s->row0 + intptr_t(y) * s->stride + 4 * x, 4);
        return v;
    }
    static void setPixel(int32_t index, int32_t x, int32_t y, uint32_t v) {
        const Surface* s = WGLsurfaces[index];
        std::memcpy(s->row0 + intptr_t(y) * s->stride + 4 * x, &v, 4);
    }
    // Every pixel of a surface, top row first.
    static std::vector<uint32_t> pixels(int32_t index) {
        const Surface* s = WGLsurfaces[index];
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < s->height; ++y)
            for (int32_t x = 0; x < s->width; ++x) out.push_back(pixel(index, x, y));
        return out;
    }
};
