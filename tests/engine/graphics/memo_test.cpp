// memo_test.cpp - frames left as they were: only when recomposing could not change a pixel.
#include <functional>

#include "engine/graphics/kernels.h"
#include "compositor_fixture.h"

namespace {

// A full-screen background (surface 0) under a sprite with per-pixel alpha (surface 1), every tile
// marked, composed once; each case then changes one thing and composes again.
class Memo : public CompositorTest {
public:   // the cases below change the fixture through a reference
    ScriptThread background{}, sprite{};
    std::vector<ScriptThread*> list;

    void SetUp() override {
        CompositorTest::SetUp();
        WGLcomposeMemoStats = ComposeMemoStats{};
        WGLcomposeMemoStats.verify = 1;
        makeSurface(0, 640, 480);
        makeSurface(1, 200, 120);
        paintRandom(0, 7);
        paintRandom(1, 8);
        WGLmarkDrawRect(nullptr);
        background = makeSprite(cellOf(0), 0, 0);
        sprite = makeSprite(cellOf(1), 100, 90, THR_VISIBLE | SPR_ALPHA);
        list = {&background, &sprite};
    }
    void TearDown() override {
        WGLcomposeMemoStats = ComposeMemoStats{};
        CompositorTest::TearDown();
    }
    void compose() {
        std::vector<ScriptThread*> l = list;
        l.push_back(nullptr);
        WGLcompose(l.data());
    }
};

TEST_F(Memo, UnchangedFrameIsLeftWithTheSamePresentMarks) {
    compose();
    const std::vector<uint32_t> first = pixelsOf(SURF_BACK);
    const TileMap marks = presentTiles;
    WGLclearPresentTiles();
    compose();
    compose();
    EXPECT_EQ(WGLcomposeMemoStats.composed, 1u);
    EXPECT_EQ(WGLcomposeMemoStats.repeats, 2u);
    EXPECT_EQ(WGLcomposeMemoStats.differed, 0u);
    EXPECT_EQ(pixelsOf(SURF_BACK), first);
    EXPECT_EQ(markedCount(presentTiles), markedCount(marks));
    EXPECT_EQ(presentTiles.dirty, 1);
}

TEST_F(Memo, MovedSpriteRecomposesOnlyTheTilesItCoversAndCovered) {
    WGLcomposeMemoStats.verify = 0;   // a whole recomposition would undo the writes below
    compose();
    sprite.m[MEM_x] += 1;   // tile columns 2 to 7, rows 2 to 5
    Surface* back = WGLsurface(SURF_BACK);
    // Written behind the compositor's back, so only a recomposition of their tiles can undo them.
    TESTsetPixel(back, 600, 10, 0xDEADBEEF);   // tile (15, 0)
    TESTsetPixel(back, 81, 100, 0xDEADBEEF);   // tile (2, 2)
    compose();
    EXPECT_EQ(WGLcomposeMemoStats.partial, 1u);
    EXPECT_EQ(pixelValue(SURF_BACK, 600, 10), 0xDEADBEEFu);
    EXPECT_EQ(pixelValue(SURF_BACK, 81, 100), pixelValue(0, 81, 100));
    EXPECT_EQ(markedCount(presentTiles), 192);
}

// The back buffer's damage record names what a composition wrote, between the stamps it moved across.
TEST_F(Memo, CompositionRecordsTheTilesItWrote) {
    compose();
    const Surface* back = WGLsurface(SURF_BACK);
    EXPECT_EQ(back->damage.after, back->stamp);
    EXPECT_LT(back->damage.count, 0);   // a whole composition: anything may have changed
    const uint32_t before = back->stamp;
    sprite.m[MEM_y] += 40;   // rows 2 to 5, now 3 to 6
    compose();
    const SurfaceDamage& d = back->damage;
    EXPECT_EQ(d.before, before);
    EXPECT_EQ(d.after, back->stamp);
    ASSERT_EQ(d.count, 5);   // one run of columns 2 to 7 in each of the rows 2 to 6
    for (int32_t i = 0; i < d.count; ++i) {
        EXPECT_EQ(d.rects[i].x, 80);
        EXPECT_EQ(d.rects[i].w, 240);
        EXPECT_EQ(d.rects[i].y, 40 * (2 + i));
        EXPECT_EQ(d.rects[i].h, 40);
    }
}

// Each change must make the next frame a real composition, with the pixels it gives.
struct ChangeCase {
    const char* name;
    std::function<void(Memo&)> change;
    bool inPart = false;   // the tiles of the changed sprites only
};

TEST_F(Memo, AnyChangeToWhatIsDrawnRecomposes) {
    static Rect table[] = {{0, 0, 200, 120}};
    const ChangeCase cases[] = {
        {"sprite moved", [](Memo& m) { m.sprite.m[MEM_x] += 1; }, true},
        {"sprite moved off its old tiles", [](Memo& m) { m.sprite.m[MEM_y] += 200; }, true},
        {"sprite mode changed", [](Memo& m) { m.sprite.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_ALPHA_SCALED); }, true},
        {"weight changed", [](Memo& m) {
             m.sprite.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_CONST_ALPHA);
             m.sprite.m[MEM_effect1] += 3;
         }, true},
        {"sprite hidden", [](Memo& m) { m.sprite.m[MEM_flags] = 0; }},
        {"sprite removed from the list", [](Memo& m) { m.list.pop_back(); }},
        {"source filled", [](Memo&) { WGLfillSurface(1, nullptr, 1, 2, 3); }, true},
        {"background drawn into", [](Memo&) { WGLbltCopy(1, Rect{0, 0, 50, 50}, 0, 10, 10, NO_KEY); }, true},
        {"pixels handed out", [](Memo&) {
             uint8_t* row0;
             int32_t stride;
             ASSERT_EQ(WGLgetSurfaceBits(1, &row0, &stride), 1);
             row0[0] ^= 0xFF;
         }, true},
        {"back buffer drawn into", [](Memo&) { WGLfillSurface(SURF_BACK, nullptr, 9, 9, 9); }},
        {"sprite made a wave", [](Memo& m) {
             m.sprite.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_WAVE_ROWS);
             m.sprite.m[MEM_clipRight] = 640;
             m.sprite.m[MEM_clipBottom] = 480;
             m.sprite.m[MEM_waveAmplitude] = 5;
         }},
        {"source made again", [](Memo&) {
             ASSERT_EQ(WGLcreateSurface(1, 200, 120, 32), 1);
             paintRandom(1, 8);
         }, true},
        {"cell table changed in place", [](Memo& m) {
             ASSERT_EQ(WGLsetCellLayout(1, CellLayout{CELL_TABLE, 0, 0, reinterpret_cast<const uint8_t*>(table), 1}), 1);
             m.compose();   // the layout change itself recomposes; then the table's bytes change
             table[0].x = 10;
         }, true},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        table[0].x = 0;
        compose();
        c.change(*this);
        const ComposeMemoStats before = WGLcomposeMemoStats;
        compose();
        EXPECT_EQ(WGLcomposeMemoStats.repeats, before.repeats);
        EXPECT_EQ(WGLcomposeMemoStats.partial, before.partial + (c.inPart ? 1 : 0));
        EXPECT_EQ(WGLcomposeMemoStats.differed, 0u);   // checked against a whole recomposition
        // A composition that can reuse nothing gives the same pixels.
        const std::vector<uint32_t> got = pixelsOf(SURF_BACK);
        WGLmemoForget();
        compose();
        EXPECT_EQ(pixelsOf(SURF_BACK), got);
        TearDown();
    }
}

// Frames whose result depends on the back buffer's old pixels are always recomposed.
TEST_F(Memo, FramesThatDoNotOverwriteEveryPixelAlwaysRecompose) {
    const ChangeCase cases[] = {
        {"no background", [](Memo& m) { m.list = {&m.sprite}; }},
        {"background one pixel short", [](Memo& m) { m.background.m[MEM_x] = 1; }},
        {"background with a colour key", [](Memo& m) {
             m.background.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_COLOR_KEY);
             m.background.m[MEM_colorKey] = 0x12345678;
         }},
        {"background blended", [](Memo& m) { m.background.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_ALPHA); }},
        {"background drawn after the sprite", [](Memo& m) { m.list = {&m.sprite, &m.background}; }},
        {"a cross-fade with the back buffer", [](Memo& m) {
             m.sprite.m[MEM_flags] = int32_t(THR_VISIBLE | SPR_CROSS_FADE);
             m.sprite.m[MEM_effect1] = 128;
             m.sprite.m[MEM_cell2] = cellOf(SURF_BACK);
         }},
        {"a tile not marked", [](Memo&) {
             WGLresetTilesForTest();
             const Rect most{0, 0, 640, 440};
             WGLmarkDrawRect(&most);
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.change(*this);
        compose();
        compose();
        compose();
        EXPECT_EQ(WGLcomposeMemoStats.repeats, 0u);
        EXPECT_EQ(WGLcomposeMemoStats.composed, 3u);
        TearDown();
    }
}

}  // namespace
