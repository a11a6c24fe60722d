// compose_order_test.cpp - composing a draw list band by band gives the pixels and present marks of
// drawing its sprites whole, one after the other; also with a wave sprite between them and with a
// cross-fade that reads the back buffer itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/compositor.h"
#include "engine/graphics/surface.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"

namespace {
std::vector<uint32_t> backPixels() { return TESTpixels(WGLsurface(SURF_BACK)); }
void setBack(const std::vector<uint32_t>& px) { TESTsetPixels(WGLsurface(SURF_BACK), px); }
void paint(int32_t surf, std::mt19937& rng, bool soft) {
    const Surface* s = WGLsurface(surf);
    for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x) {
            uint32_t v = uint32_t(rng());
            if (soft) v = (v & 0xFFFFFF) | (x % 50 < 20 ? 0u : x % 50 < 40 ? 0xFF000000u : v & 0xFF000000u);
            TESTsetPixel(s, x, y, v);
        }
}

ScriptThread sprite(int32_t surf, int32_t x, int32_t y, uint32_t mode, int32_t effect1) {
    ScriptThread t{};
    t.m[MEM_flags] = int32_t(THR_VISIBLE | mode);
    t.m[MEM_cell] = surf << 16;
    t.m[MEM_x] = x;
    t.m[MEM_y] = y;
    t.m[MEM_effect1] = effect1;
    t.m[MEM_effect2] = 0x406080;
    t.m[MEM_cell2] = 2 << 16;
    return t;
}

class BandedCompose : public testing::Test {
protected:
    void SetUp() override {
        HLinstall(HeadlessConfig{});
        WGLresetTilesForTest();
        ASSERT_EQ(WGLcreateSurface(SURF_BACK, 640, 480, 32), 1);
        const int32_t sizes[][2] = {{640, 480}, {336, 480}, {640, 480}, {200, 130}, {90, 470}};
        for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(WGLcreateSurface(i, sizes[i][0], sizes[i][1], 32), 1);
        std::mt19937 rng(31);
        for (int32_t i = 0; i < 5; ++i) paint(i, rng, i != 0 && i != 2);
        paint(SURF_BACK, rng, false);
        // A ragged set of marked tiles: gaps split runs differently in every tile row.
        for (int32_t r = 0; r < TILE_ROWS; ++r)
            for (int32_t c = 0; c < TILE_COLUMNS; ++c)
                if ((c * 7 + r * 3) % 5 != 0) {
                    const Rect tile{c * TILE_SIZE, r * TILE_SIZE, 1, 1};
                    WGLmarkDrawRect(&tile);
                }
    }
    void TearDown() override {
        for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
    }

    // The list composed at once against its sprites composed one at a time from the same start.
    void expectSameAsOneByOne(std::vector<ScriptThread>& sprites) {
        std::vector<ScriptThread*> list;
        for (ScriptThread& t : sprites) list.push_back(&t);
        list.push_back(nullptr);
        const std::vector<uint32_t> start = backPixels();

        uint8_t marked[TILE_COLUMNS * TILE_ROWS] = {};
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            ScriptThread* one[] = {list[i], nullptr};
            WGLcompose(one);
            for (int k = 0; k < TILE_COLUMNS * TILE_ROWS; ++k) marked[k] |= presentTiles.tiles[k];
        }
        const std::vector<uint32_t> want = backPixels();

        setBack(start);
        WGLcompose(list.data());
        EXPECT_TRUE(backPixels() == want);
        EXPECT_TRUE(std::equal(std::begin(marked), std::end(marked), presentTiles.tiles));
    }
};
}  // namespace

// Overlapping sprites in every drawing mode, some cut by the screen's edges, over a background.
TEST_F(BandedCompose, SameAsSpritesOneAfterAnother) {
    std::vector<ScriptThread> s = {
        sprite(0, 0, 0, 0, 0),
        sprite(1, -20, 0, SPR_ALPHA, 0),
        sprite(1, 94, 7, SPR_ALPHA_SCALED, 220),
        sprite(3, 300, 390, SPR_FADE, 130),
        sprite(1, 209, -33, SPR_CROSS_FADE, 77),
        sprite(4, 600, 15, SPR_CONST_ALPHA, 180),
        sprite(3, 17, 123, SPR_COLOR_KEY, 0),
        sprite(1, 324, 0, SPR_ALPHA, 0),
    };
    s[6].m[MEM_colorKey] = int32_t(0xFF000000u);
    expectSameAsOneByOne(s);
}

// A wave sprite draws whole, over everything before it and under everything after it; a cross-fade
// whose second picture is the back buffer reads what the sprites before it left there.
TEST_F(BandedCompose, WavesAndBackBufferReadsKeepTheirTurn) {
    std::vector<ScriptThread> s = {
        sprite(0, 0, 0, 0, 0),
        sprite(1, 50, 0, SPR_ALPHA, 0),
        sprite(4, 100, 5, SPR_WAVE_ROWS, 0),
        sprite(1, 150, 0, SPR_ALPHA_SCALED, 128),
        sprite(3, 20, 200, SPR_CROSS_FADE, 140),
        sprite(1, 10, 0, SPR_ALPHA, 0),   // writes where the cross-fade above reads
    };
    s[2].m[MEM_clipRight] = 640;
    s[2].m[MEM_clipBottom] = 480;
    s[2].m[MEM_waveAmplitude] = 30;
    s[2].m[MEM_waveStep] = 900;
    s[4].m[MEM_cell2] = SURF_BACK << 16;   // reads the back buffer at (0, 0)..(200, 130)
    expectSameAsOneByOne(s);
}

// More sprites than one batch holds.
TEST_F(BandedCompose, LongDrawLists) {
    std::vector<ScriptThread> s = {sprite(0, 0, 0, 0, 0)};
    const int32_t surfaces[] = {1, 3, 4};
    for (int32_t i = 0; i < 40; ++i)
        s.push_back(sprite(surfaces[i % 3], -60 + 17 * i, (i * 37) % 300 - 40, i % 2 ? SPR_ALPHA : SPR_ALPHA_SCALED, 7 * i));
    expectSameAsOneByOne(s);
}
