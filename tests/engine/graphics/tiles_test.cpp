// tiles_test.cpp - the tile maps' markers and sprite change detection.
#include "compositor_fixture.h"

namespace {

struct MarkCase {
    Rect r;
    std::vector<std::pair<int, int>> tiles;   // (column, row) marked; empty = none and the flag stays 0
};

TEST_F(CompositorTest, MarkDrawRectTruncatesAndClamps) {
    const MarkCase cases[] = {
        {{-50, 0, 20, 10}, {{0, 0}}},           // (-31) / 40 truncates to 0
        {{-80, 0, 20, 10}, {}},                 // (-61) / 40 = -1: left of the grid
        {{600, 440, 100, 100}, {{15, 11}}},     // far edges held to the grid
        {{39, 39, 2, 2}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{640, 0, 10, 10}, {}},                 // right of the grid
        {{0, 0, 0, 10}, {{0, 0}}},              // (0 - 1) / 40 truncates to 0 as well
        {{100, 100, -200, 10}, {}},
    };
    for (const MarkCase& mc : cases) {
        WGLresetTilesForTest();
        WGLmarkDrawRect(&mc.r);
        SCOPED_TRACE(testing::Message() << mc.r.x << "," << mc.r.y << "," << mc.r.w << "," << mc.r.h);
        EXPECT_EQ(markedCount(drawTiles), static_cast<int>(mc.tiles.size()));
        for (auto [c, r] : mc.tiles) EXPECT_TRUE(tile(drawTiles, c, r));
        EXPECT_EQ(drawTiles.dirty, mc.tiles.empty() ? 0 : 1);
    }
}

TEST_F(CompositorTest, TileBytesAreStoredColumnAfterColumn) {
    const Rect r{5 * 40, 7 * 40, 1, 1};
    WGLmarkDrawRect(&r);
    EXPECT_EQ(drawTiles.tiles[5 * 12 + 7], 1);
    EXPECT_EQ(markedCount(drawTiles), 1);
    WGLmarkDrawRect(nullptr);
    EXPECT_EQ(markedCount(drawTiles), 192);
}

TEST_F(CompositorTest, MarkPresentRectSetsFlagEvenWhenEmptyAndClearResetsAll) {
    WGLmarkPresentRect(Rect{640, 0, 40, 40});
    EXPECT_EQ(markedCount(presentTiles), 0);
    EXPECT_EQ(presentTiles.dirty, 1);
    WGLmarkPresentRect(Rect{40, 80, 80, 40});
    EXPECT_TRUE(tile(presentTiles, 1, 2));
    EXPECT_TRUE(tile(presentTiles, 2, 2));
    EXPECT_EQ(markedCount(presentTiles), 2);
    WGLclearPresentTiles();
    EXPECT_EQ(markedCount(presentTiles), 0);
    EXPECT_EQ(presentTiles.dirty, 0);
}

class ChangeDetection : public CompositorTest {
protected:
    void SetUp() override {
        CompositorTest::SetUp();
        makeSurface(0, 80, 80);
        sprite = makeSprite(cellOf(0), 100, 100);
        WGLcheckSprite(&sprite);
        WGLresetTilesForTest();
    }
    ScriptThread sprite{};
};

TEST_F(ChangeDetection, NewSpriteMarksOnlyItsNewRectangle) {
    ScriptThread t = makeSprite(cellOf(0), 40, 0);
    WGLcheckSprite(&t);
    EXPECT_EQ(markedCount(drawTiles), 4);   // columns 1-2, rows 0-1
    EXPECT_TRUE(tile(drawTiles, 1, 0) && tile(drawTiles, 2, 1));
    EXPECT_EQ(t.m[MEM_shadowX], 40);
    EXPECT_EQ(t.m[MEM_shadowCell], cellOf(0));
    EXPECT_EQ(t.m[MEM_shadowFlags], static_cast<int32_t>(THR_VISIBLE));
}

TEST_F(ChangeDetection, EachComparedMemberMarksOldAndNewRectangles) {
    const int members[] = {MEM_flags, MEM_x, MEM_y, MEM_drawPriority, MEM_cell, MEM_effect1, MEM_effect2,
                           MEM_colorKey, MEM_cell2, MEM_waveSkip, MEM_waveStep, MEM_waveAmplitude, MEM_wavePhase};
    for (int m : members) {
        ScriptThread t = sprite;
        t.m[m] += (m == MEM_flags) ? static_cast<int32_t>(SPR_ALPHA) : 1;
        WGLresetTilesForTest();
        WGLcheckSprite(&t);
        SCOPED_TRACE(m);
        EXPECT_TRUE(tile(drawTiles, 2, 2));   // the old rectangle (100, 100, 80, 80)
        EXPECT_TRUE(tile(drawTiles, 4, 4));
        EXPECT_EQ(drawTiles.dirty, 1);
        WGLresetTilesForTest();
        WGLcheckSprite(&t);   // the shadows caught up: nothing changed
        EXPECT_EQ(drawTiles.dirty, 0);
    }
}

TEST_F(ChangeDetection, MovedSpriteMarksBothPlaces) {
    sprite.m[MEM_x] = 400;
    sprite.m[MEM_y] = 0;
    WGLcheckSprite(&sprite);
    EXPECT_TRUE(tile(drawTiles, 2, 2));    // old (100, 100)
    EXPECT_TRUE(tile(drawTiles, 10, 0));   // new (400, 0)
    EXPECT_EQ(markedCount(drawTiles), 9 + 4);   // new: columns 10-11, rows 0-1
}

TEST_F(ChangeDetection, ClipEdgesAloneMarkNothing) {
    for (int m = MEM_clipLeft; m <= MEM_clipBottom; ++m) sprite.m[m] = 1234;
    for (int m = 57; m <= 60; ++m) sprite.m[m] = 99;   // members the engine never reads
    WGLcheckSprite(&sprite);
    EXPECT_EQ(markedCount(drawTiles), 0);
    EXPECT_EQ(drawTiles.dirty, 0);
}

TEST_F(ChangeDetection, RedrawMarksOnceAndClearsTheBit) {
    sprite.m[MEM_flags] |= static_cast<int32_t>(SPR_REDRAW);
    WGLcheckSprite(&sprite);
    EXPECT_EQ(markedCount(drawTiles), 9);
    EXPECT_EQ(THRflags(&sprite) & SPR_REDRAW, 0u);
    EXPECT_EQ(static_cast<uint32_t>(sprite.m[MEM_shadowFlags]) & SPR_REDRAW, 0u);
    WGLresetTilesForTest();
    WGLcheckSprite(&sprite);
    EXPECT_EQ(drawTiles.dirty, 0);
}

TEST_F(ChangeDetection, SpriteTurningInvisibleMarksItsOldRectangleOnceMore) {
    sprite.m[MEM_flags] = 0;
    sprite.m[MEM_x] = 400;
    WGLcheckSprite(&sprite);
    // The new place is marked whether or not the sprite is visible now; the old one because it was.
    EXPECT_TRUE(tile(drawTiles, 2, 2));
    EXPECT_TRUE(tile(drawTiles, 10, 2));
    WGLresetTilesForTest();
    sprite.m[MEM_x] = 0;   // moved while invisible: only the new rectangle
    WGLcheckSprite(&sprite);
    EXPECT_FALSE(tile(drawTiles, 10, 2));
    EXPECT_TRUE(tile(drawTiles, 0, 2));
}

TEST_F(ChangeDetection, OldRectangleTakesTheShadowCellsCurrentSize) {
    makeSurface(0, 200, 40);   // re-created wider: cell 0 is now 200 x 40
    sprite.m[MEM_cell] = -1;
    WGLcheckSprite(&sprite);
    EXPECT_EQ(markedCount(drawTiles), 12);   // (100, 100, 200, 40): columns 2-7, rows 2-3
    EXPECT_TRUE(tile(drawTiles, 7, 3));
}

TEST_F(ChangeDetection, CellsThatDoNotResolveAreNotMarked) {
    ScriptThread t = makeSprite(cellOf(7), 0, 0);   // surface 7 is empty
    WGLcheckSprite(&t);
    EXPECT_EQ(drawTiles.dirty, 0);
    EXPECT_EQ(t.m[MEM_shadowCell], cellOf(7));   // the shadows are still brought up to date
    t.m[MEM_cell] = -1;
    t.m[MEM_x] = 5;
    WGLcheckSprite(&t);
    EXPECT_EQ(drawTiles.dirty, 0);
}

}  // namespace
