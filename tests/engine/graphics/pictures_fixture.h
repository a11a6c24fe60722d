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
#include "tests/support/pixels.h"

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
    static uint32_t pixel(int32_t index, int32_t x, int32_t y) { return TESTpixel(WGLsurfaces[index], x, y); }
    static void setPixel(int32_t index, int32_t x, int32_t y, uint32_t v) { TESTsetPixel(WGLsurfaces[index], x, y, v); }
    // Every pixel of a surface, top row first.
    static std::vector<uint32_t> pixels(int32_t index) { return TESTpixels(WGLsurfaces[index]); }
};
