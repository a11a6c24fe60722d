// compositor.h - the sprite compositor: the two tile maps, change detection and composition.
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/state.h"

// The two tile maps (drawTiles, presentTiles) are members of the layer's record (state.h).

void WGLmarkDrawRect(const Rect* r);   // nullptr marks the whole map
void WGLmarkPresentRect(Rect r);
void WGLclearPresentTiles();
void WGLcheckSprite(ScriptThread* t);
void WGLcompose(ScriptThread* const* drawList);
void WGLresetTilesForTest();

// Tiles whose recomposition would write exactly the pixels already in the back buffer are left as
// they are (compose_memo.cpp); the present marks are those a whole composition writes. Its counts are
// WGLcomposeMemoStats (state.h).
enum MemoVerdict { MEMO_COMPOSE, MEMO_PARTIAL, MEMO_REPEAT };
void WGLmemoBegin(const Surface* back, bool repeatable);
// cell: nullptr when unresolved; onScreen: the part of the screen it draws through the tiles.
void WGLmemoAddSprite(const ScriptThread* t, const Rect* cell, const Rect* onScreen);
void WGLmemoRefuse();   // this frame's result depends on the back buffer's old pixels
void WGLmemoWhole();    // a sprite draws past the tiles: recompose whole or not at all
// MEMO_PARTIAL fills `changed` with the tiles to recompose; PARTIAL and REPEAT restore the present marks.
int WGLmemoJudge(TileMap* changed);
void WGLmemoKeep();     // after a composition
void WGLmemoForget();
