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
