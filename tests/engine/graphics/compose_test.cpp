// compose_test.cpp - composition of sprites through the marked tiles, clipping and the mode table.
#include <functional>

#include "engine/graphics/kernels.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"
#include "compositor_fixture.h"

namespace {

class Compose : public CompositorTest {
protected:
    void compose(std::vector<ScriptThread*> list) {
        list.push_back(nullptr);
        WGLcompose(list.data());
    }
    // The back buffer pixels that differ from black, as a count.
    int drawnCount() {
        int n = 0;
        for (uint32_t p : pixelsOf(SURF_BACK)) n += p != 0;
        return n;
    }
};

TEST_F(Compose, NothingMarkedDrawsNothingAndClearsPresentTiles) {
    makeSurface(0, 640, 480);
    paintDistinct(0);
    ScriptThread t = makeSprite(cellOf(0), 0, 0);
    WGLmarkPresentRect(Rect{0, 0, 40, 40});
    compose({&t});
    EXPECT_EQ(presentTiles.dirty, 0);
    EXPECT_EQ(markedCount(presentTiles), 0);
    EXPECT_EQ(drawnCount(), 0);
}

TEST_F(Compose, DrawsOnlyInsideRunsOfMarkedTiles) {
    makeSurface(0, 200, 40);
    paintDistinct(0);
    for (int c : {2, 3, 5, 6}) {
        const Rect r{c * 40, 0, 40, 40};
        WGLmarkDrawRect(&r);
    }
    ScriptThread t = makeSprite(cellOf(0), 80, 0);   // spans columns 2 to 6 of row 0
    compose({&t});
    // Runs (80, 0, 80, 40) and (200, 0, 80, 40); column 4 is neither drawn nor presented.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inRun = (x >= 80 && x < 160) || (x >= 200 && x < 280);
            ASSERT_EQ(pixelAt(SURF_BACK, x, y), inRun ? pixelAt(0, x - 80, y) : 0u) << x << "," << y;
        }
    EXPECT_EQ(markedCount(presentTiles), 4);
    for (int c : {2, 3, 5, 6}) EXPECT_TRUE(tile(presentTiles, c, 0));
    EXPECT_EQ(presentTiles.dirty, 1);
    EXPECT_EQ(drawTiles.dirty, 1);   // composition leaves the draw map as it was
    EXPECT_EQ(markedCount(drawTiles), 4);
}

TEST_F(Compose, NegativePositionsDrawFromFurtherIntoTheCell) {
    makeSurface(0, 100, 60);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    ScriptThread t = makeSprite(cellOf(0), -50, -20);
    compose({&t});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(pixelAt(SURF_BACK, x, y), pixelAt(0, x + 50, y + 20));
    EXPECT_EQ(drawnCount(), 50 * 40);
    EXPECT_EQ(markedCount(presentTiles), 2);   // tile columns 0 and 1 of row 0
    EXPECT_TRUE(tile(presentTiles, 0, 0) && tile(presentTiles, 1, 0));
}

TEST_F(Compose, SpritesOffTheScreenDrawAndPresentNothing) {
    makeSurface(0, 100, 100);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    const int32_t places[][2] = {{640, 0}, {641, 0}, {0, 480}, {0, 481}, {-100, 0}, {0, -100}, {-2000000000, 5}};
    for (const auto& p : places) {
        ScriptThread t = makeSprite(cellOf(0), p[0], p[1]);
        compose({&t});
        EXPECT_EQ(presentTiles.dirty, 0) << p[0] << "," << p[1];
    }
    EXPECT_EQ(drawnCount(), 0);
}

TEST_F(Compose, SkipsInvisibleAndUnresolvedSpritesAndDrawsInListOrder) {
    makeSurface(0, 40, 40);
    makeSurface(1, 40, 40);
    paintDistinct(0);
    paintDistinct(1);
    WGLmarkDrawRect(nullptr);
    ScriptThread hidden = makeSprite(cellOf(0), 0, 0, 0);
    hidden.m[MEM_shadowFlags] = static_cast<int32_t>(THR_VISIBLE);   // just turned invisible: still listed
    ScriptThread none = makeSprite(cellOf(9), 0, 0);
    compose({&hidden, &none});
    EXPECT_EQ(drawnCount(), 0);
    EXPECT_EQ(presentTiles.dirty, 0);

    ScriptThread back = makeSprite(cellOf(0), 0, 0), front = makeSprite(cellOf(1), 20, 0);
    compose({&back, &front});
    EXPECT_EQ(pixelAt(SURF_BACK, 10, 0), pixelAt(0, 10, 0));
    EXPECT_EQ(pixelAt(SURF_BACK, 25, 0), pixelAt(1, 5, 0));   // the later sprite lies on top
}

TEST_F(Compose, FullScreenSpritePresentsEveryTile) {
    makeSurface(0, 640, 480);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    ScriptThread t = makeSprite(cellOf(0), 0, 0);
    compose({&t});
    EXPECT_EQ(markedCount(presentTiles), 192);
    EXPECT_EQ(pixelsOf(SURF_BACK), pixelsOf(0));
}

TEST_F(Compose, CellsReachingOutsideTheirSurfaceAreClippedToIt) {
    makeSurface(0, 100, 100);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    // Table cells: one hanging over the right and bottom edges, one over the top-left corner.
    const Rect cells[] = {{50, 50, 100, 100}, {-20, -30, 60, 60}, {0, 200, 50, 50}};
    CellLayout layout{CELL_TABLE, 0, 0, reinterpret_cast<const uint8_t*>(cells), 3};
    ASSERT_EQ(WGLsetCellLayout(0, layout), 1);

    ScriptThread a = makeSprite(cellOf(0, 0), 0, 0);
    compose({&a});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(pixelAt(SURF_BACK, x, y), (x < 50 && y < 50) ? pixelAt(0, x + 50, y + 50) : 0u);

    setPixels(SURF_BACK, std::vector<uint32_t>(640 * 480, 0));
    ScriptThread b = makeSprite(cellOf(0, 1), 300, 300);   // source (0, 0) lands at (320, 330)
    compose({&b});
    EXPECT_EQ(drawnCount(), 40 * 30);
    EXPECT_EQ(pixelAt(SURF_BACK, 320, 330), pixelAt(0, 0, 0));
    EXPECT_EQ(pixelAt(SURF_BACK, 359, 359), pixelAt(0, 39, 29));

    setPixels(SURF_BACK, std::vector<uint32_t>(640 * 480, 0));
    ScriptThread c = makeSprite(cellOf(0, 2), 0, 0);   // wholly below the surface
    compose({&c});
    EXPECT_EQ(drawnCount(), 0);
    EXPECT_EQ(presentTiles.dirty, 0);

    // A grid cell past the last one lies below the surface too.
    ASSERT_EQ(WGLsetCellLayout(0, CellLayout{CELL_GRID, 50, 50, nullptr, 0}), 1);
    ScriptThread d = makeSprite(cellOf(0, 7), 0, 0);
    compose({&d});
    EXPECT_EQ(drawnCount(), 0);
}

// Each row: the sprite's mode bits and the kernel call that must produce the same picture.
struct ModeCase {
    const char* name;
    uint32_t bits;
    std::function<void(Rect, int32_t, int32_t)> reference;
};

TEST_F(Compose, ModeBitsPickTheFirstKernelOfThePriorityTable) {
    constexpr uint32_t KEY = 0x11223344;
    makeSurface(0, 120, 80);
    makeSurface(1, 120, 80);   // the cross-fade's second picture
    paintRandom(0, 1);
    paintRandom(1, 2);
    for (int x = 0; x < 120; x += 3) pixelAt(0, x, 7) = KEY;   // keyed pixels
    for (int x = 0; x < 120; x += 5) pixelAt(0, x, 9) = NO_KEY;
    paintRandom(SURF_BACK, 3);
    const std::vector<uint32_t> before = pixelsOf(SURF_BACK);
    const uint32_t e1 = 150, e2 = 0x00336699;

    const ModeCase cases[] = {
        {"plain", 0, [](Rect r, int32_t x, int32_t y) { WGLbltCopy(0, r, SURF_BACK, x, y, NO_KEY); }},
        {"alpha", SPR_ALPHA, [](Rect r, int32_t x, int32_t y) { WGLbltAlpha(0, r, SURF_BACK, x, y); }},
        {"scaled over alpha", SPR_ALPHA_SCALED | SPR_ALPHA,
         [&](Rect r, int32_t x, int32_t y) { WGLbltAlphaScaled(0, r, SURF_BACK, x, y, e1); }},
        {"key over alpha", SPR_COLOR_KEY | SPR_ALPHA | SPR_ALPHA_SCALED,
         [&](Rect r, int32_t x, int32_t y) { WGLbltCopy(0, r, SURF_BACK, x, y, KEY); }},
        {"constant alpha with key", SPR_CONST_ALPHA | SPR_COLOR_KEY | SPR_ALPHA,
         [&](Rect r, int32_t x, int32_t y) { WGLbltConstAlpha(0, r, SURF_BACK, x, y, KEY, e1); }},
        {"cross-fade over constant alpha", SPR_CROSS_FADE | SPR_CONST_ALPHA,
         [&](Rect r, int32_t x, int32_t y) { WGLbltCrossFade(0, r, 1, r, SURF_BACK, x, y, NO_KEY, e1); }},
        {"fade over constant alpha", SPR_FADE | SPR_CONST_ALPHA,
         [&](Rect r, int32_t x, int32_t y) { WGLbltFade(0, r, SURF_BACK, x, y, NO_KEY, e1, e2); }},
        {"fade over everything, keyed", SPR_FADE | SPR_CROSS_FADE | SPR_COLOR_KEY | SPR_ALPHA,
         [&](Rect r, int32_t x, int32_t y) { WGLbltFade(0, r, SURF_BACK, x, y, KEY, e1, e2); }},
    };
    for (const ModeCase& mc : cases) {
        SCOPED_TRACE(mc.name);
        for (int32_t x : {30, -10}) {   // also clipped at the left edge, across tile boundaries
            setPixels(SURF_BACK, before);
            WGLresetTilesForTest();
            WGLmarkDrawRect(nullptr);
            ScriptThread t = makeSprite(cellOf(0), x, 25, THR_VISIBLE | mc.bits);
            t.m[MEM_effect1] = static_cast<int32_t>(e1);
            t.m[MEM_effect2] = static_cast<int32_t>(e2);
            t.m[MEM_colorKey] = static_cast<int32_t>(KEY);
            t.m[MEM_cell2] = cellOf(1, 5);   // only the surface index counts
            compose({&t});
            const std::vector<uint32_t> got = pixelsOf(SURF_BACK);
            setPixels(SURF_BACK, before);
            const int32_t skip = x < 0 ? -x : 0;
            mc.reference(Rect{skip, 0, 120 - skip, 80}, x + skip, 25);
            EXPECT_EQ(got, pixelsOf(SURF_BACK)) << "x " << x;
        }
    }
}

TEST_F(Compose, CrossFadeWithoutItsSecondPictureDrawsNothing) {
    makeSurface(0, 40, 40);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    ScriptThread t = makeSprite(cellOf(0), 0, 0, THR_VISIBLE | SPR_CROSS_FADE);
    t.m[MEM_cell2] = cellOf(6);
    compose({&t});
    EXPECT_EQ(drawnCount(), 0);
}

class Waves : public Compose {
protected:
    void SetUp() override {
        Compose::SetUp();
        makeSurface(0, 60, 50);
        paintDistinct(0);
        for (int x = 0; x < 60; ++x) pixelAt(0, x, 3) = 0xABCDEF01;   // a keyed row
    }
    ScriptThread wave(uint32_t bits) {
        ScriptThread t = makeSprite(cellOf(0), 100, 90, THR_VISIBLE | bits);
        t.m[MEM_clipLeft] = 0;
        t.m[MEM_clipTop] = 0;
        t.m[MEM_clipRight] = 640;
        t.m[MEM_clipBottom] = 480;
        t.m[MEM_waveSkip] = 1;
        t.m[MEM_waveStep] = 0x300;
        t.m[MEM_waveAmplitude] = 12;
        t.m[MEM_wavePhase] = 0x1000;
        t.m[MEM_colorKey] = static_cast<int32_t>(0xABCDEF01);
        return t;
    }
    WaveParams paramsOf(const ScriptThread& t) {
        return WaveParams{t.m[MEM_clipLeft], t.m[MEM_clipTop], t.m[MEM_clipRight], t.m[MEM_clipBottom],
                          t.m[MEM_waveSkip], t.m[MEM_waveStep], t.m[MEM_waveAmplitude], t.m[MEM_wavePhase],
                          (THRflags(&t) & SPR_COLOR_KEY) ? static_cast<uint32_t>(t.m[MEM_colorKey]) : NO_KEY};
    }
};

TEST_F(Waves, DrawnWholeWhateverTilesAreMarkedAndPresentNothing) {
    const Rect r{600, 0, 1, 1};
    WGLmarkDrawRect(&r);   // one far tile: composition runs, the wave's tiles are not marked
    struct {
        uint32_t bits;
        bool rows;
    } cases[] = {{SPR_WAVE_ROWS, true}, {SPR_WAVE_COLUMNS, false}, {SPR_WAVE_ROWS | SPR_WAVE_COLUMNS | SPR_FADE, true},
                 {SPR_WAVE_COLUMNS | SPR_COLOR_KEY | SPR_ALPHA, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        setPixels(SURF_BACK, std::vector<uint32_t>(640 * 480, 0));
        ScriptThread t = wave(c.bits);
        compose({&t});
        EXPECT_EQ(presentTiles.dirty, 0);
        const std::vector<uint32_t> got = pixelsOf(SURF_BACK);
        EXPECT_GT(drawnCount(), 0);
        setPixels(SURF_BACK, std::vector<uint32_t>(640 * 480, 0));
        if (c.rows)
            WGLbltWaveRows(0, Rect{0, 0, 60, 50}, SURF_BACK, 100, 90, paramsOf(t));
        else
            WGLbltWaveColumns(0, Rect{0, 0, 60, 50}, SURF_BACK, 100, 90, paramsOf(t));
        EXPECT_EQ(got, pixelsOf(SURF_BACK));
    }
}

TEST_F(Waves, ClipEdgesAllZeroDrawNothingAndWildEdgesStayInsideTheBuffer) {
    WGLmarkDrawRect(nullptr);
    ScriptThread t = wave(SPR_WAVE_ROWS);
    for (int m = MEM_clipLeft; m <= MEM_clipBottom; ++m) t.m[m] = 0;
    compose({&t});
    EXPECT_EQ(drawnCount(), 0);

    // Edges far outside the buffer are held to it; the sprite hangs over the bottom-right corner.
    for (uint32_t bits : {SPR_WAVE_ROWS, SPR_WAVE_COLUMNS}) {
        ScriptThread w = wave(bits);
        w.m[MEM_clipLeft] = -100000;
        w.m[MEM_clipTop] = -100000;
        w.m[MEM_clipRight] = 100000;
        w.m[MEM_clipBottom] = 100000;
        w.m[MEM_x] = 610;
        w.m[MEM_y] = 460;
        w.m[MEM_waveAmplitude] = 40;
        compose({&w});
        ScriptThread far = wave(bits);
        far.m[MEM_x] = 2000000000;
        far.m[MEM_y] = -2000000000;
        compose({&far});
    }
    EXPECT_GT(drawnCount(), 0);
}

TEST_F(Waves, CellAboveItsSurfaceKeepsThePhaseOfTheLinesLeft) {
    WGLmarkDrawRect(nullptr);
    const Rect cells[] = {{0, -10, 60, 60}, {0, 0, 60, 50}};
    ASSERT_EQ(WGLsetCellLayout(0, CellLayout{CELL_TABLE, 0, 0, reinterpret_cast<const uint8_t*>(cells), 2}), 1);
    ScriptThread hanging = wave(SPR_WAVE_ROWS);
    hanging.m[MEM_cell] = cellOf(0, 0);
    hanging.m[MEM_waveSkip] = 0;
    compose({&hanging});
    const std::vector<uint32_t> got = pixelsOf(SURF_BACK);
    // The ten rows above the surface are dropped; the rest sit where and as they would have.
    setPixels(SURF_BACK, std::vector<uint32_t>(640 * 480, 0));
    ScriptThread inside = hanging;
    inside.m[MEM_cell] = cellOf(0, 1);
    inside.m[MEM_y] += 10;
    inside.m[MEM_wavePhase] += 10 * inside.m[MEM_waveStep];
    compose({&inside});
    EXPECT_EQ(got, pixelsOf(SURF_BACK));
    EXPECT_GT(drawnCount(), 0);
}

// Through the engine's own draw-list build: a sprite that turns invisible is listed and change-
// detected once more, so its old place is recomposed, and it is not drawn.
TEST_F(Compose, SpriteTurningInvisibleIsListedOnceMoreAndNotDrawn) {
    SCRresetState();
    SCRinitThreads();
    makeSurface(0, 640, 480);
    makeSurface(1, 80, 80);
    paintDistinct(0);
    paintDistinct(1);
    SCRgroupFlagWords[0] = GRP_VISIBLE;
    ScriptThread* background = SCRallocThread(0);
    ScriptThread* actor = SCRallocThread(0);
    ASSERT_TRUE(background && actor);
    SCRsetStartMembers(background);
    SCRsetStartMembers(actor);
    background->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    background->m[MEM_cell] = cellOf(0);
    actor->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    actor->m[MEM_cell] = cellOf(1);
    actor->m[MEM_x] = 200;
    actor->m[MEM_y] = 120;
    actor->m[MEM_drawPriority] = 1;
    auto frame = [] {
        SCRbuildDrawList(0);
        SCRsortDrawList();
        WGLcompose(SCRdrawList());
        int n = 0;
        for (ScriptThread* const* p = SCRdrawList(); *p; ++p) ++n;
        return n;
    };
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(pixelAt(SURF_BACK, 200, 120), pixelAt(1, 0, 0));

    WGLresetTilesForTest();
    actor->m[MEM_flags] = 0;
    EXPECT_EQ(frame(), 2);   // still listed this once
    EXPECT_EQ(markedCount(drawTiles), 4);   // its old rectangle: columns 5-6, rows 3-4
    EXPECT_EQ(pixelAt(SURF_BACK, 200, 120), pixelAt(0, 200, 120));   // recomposed without it
    EXPECT_EQ(markedCount(presentTiles), 4);
    EXPECT_EQ(frame(), 1);
    SCRresetState();
}

}  // namespace
