// compositor.h - the sprite compositor: the two tile maps, change detection and composition.
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"
#include "engine/script/thread.h"

inline constexpr int TILE_SIZE = 40, TILE_COLUMNS = 16, TILE_ROWS = 12;

// 16 x 12 byte flags stored column after column: tile (c, r) is byte c * 12 + r.
struct TileMap {
    uint8_t tiles[TILE_COLUMNS * TILE_ROWS];
    uint8_t dirty;
};
extern TileMap drawTiles;      // to recompose; never cleared
extern TileMap presentTiles;   // written this frame

void WGLmarkDrawRect(const Rect* r);   // nullptr marks the whole map
void WGLmarkPresentRect(Rect r);
void WGLclearPresentTiles();
void WGLcheckSprite(ScriptThread* t);
void WGLcompose(ScriptThread* const* drawList);
void WGLresetTilesForTest();

// A frame whose recomposition would write exactly the pixels already in the back buffer is left as
// it is (compose_memo.cpp); its present marks are those the last composition wrote.
struct ComposeMemoStats {
    uint32_t composed, repeats;   // frames recomposed, frames left as they were
    uint32_t differed;            // with verify: repeats whose recomposition changed a pixel or a mark
    uint8_t verify;               // tests: recompose the repeats anyway and compare
};
extern ComposeMemoStats WGLcomposeMemoStats;
void WGLmemoBegin(const Surface* back, bool repeatable);
void WGLmemoAddSprite(const ScriptThread* t, const Rect* cell);   // cell: nullptr when unresolved
void WGLmemoRefuse();     // this frame's result depends on the back buffer's old pixels
bool WGLmemoRepeats();    // the frame matches the last composition; present marks restored
void WGLmemoKeep();       // after a composition
void WGLmemoForget();
