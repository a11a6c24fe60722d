// compose_memo.cpp - what the last composition drew from, to tell which tiles of a frame would come
// out as the back buffer already holds them.
//
// Recomposing is idempotent only when its result does not depend on what the back buffer held
// before: every tile is marked and the first sprite drawn is an opaque copy over the whole screen,
// so each pixel is overwritten before anything blends onto it. Then the same sprites drawing from
// the same surface contents give the same pixels again. The compositor tells whether a frame
// qualifies; this file keeps the sprites' drawing members and the stamps of the surfaces they draw
// from (and of the back buffer) as the last composition left them, and compares them. When they are
// all equal the frame repeats; when the same sprites are listed and only some changed, only the
// tiles those cover now or covered then need recomposing, because every kernel works pixel by
// pixel and the other tiles take the same sprites from the same pixels.
#include <cstring>

#include "engine/graphics/compositor.h"

namespace {

constexpr auto& memo = WGLstate.memo;

MemoFrame& building() { return memo.frames[memo.building]; }
const MemoFrame& kept() { return memo.frames[1 - memo.building]; }

void markTiles(TileMap& map, const Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (int32_t c = r.x / TILE_SIZE; c <= (r.x + r.w - 1) / TILE_SIZE; ++c)
        for (int32_t row = r.y / TILE_SIZE; row <= (r.y + r.h - 1) / TILE_SIZE; ++row)
            map.tiles[c * TILE_ROWS + row] = 1;
    map.dirty = 1;
}

}  // namespace

void WGLmemoBegin(const Surface* back, bool repeatable) {
    MemoFrame& f = building();
    f.repeatable = repeatable;
    f.partial = true;
    f.count = 0;
    f.back = back;
}

void WGLmemoAddSprite(const ScriptThread* t, const Rect* cell, const Rect* onScreen) {
    MemoFrame& f = building();
    if (!f.repeatable) return;
    if (f.count == MEMO_SPRITES) {
        f.repeatable = false;
        return;
    }
    MemoSprite& sw = f.sprites[f.count++];
    int32_t* w = sw.compared;
    for (int i = 0; i < MEMO_MEMBER_COUNT; ++i) w[i] = t->m[MEMO_DRAWN_MEMBERS[i]];
    const Rect r = cell ? *cell : Rect{-1, -1, -1, -1};
    w[MEMO_MEMBER_COUNT] = r.x;
    w[MEMO_MEMBER_COUNT + 1] = r.y;
    w[MEMO_MEMBER_COUNT + 2] = r.w;
    w[MEMO_MEMBER_COUNT + 3] = r.h;
    w[MEMO_MEMBER_COUNT + 4] = int32_t(WGLsurfaceStamp(t->m[MEM_cell] >> 16));
    w[MEMO_MEMBER_COUNT + 5] = int32_t(WGLsurfaceStamp(t->m[MEM_cell2] >> 16));
    sw.onScreen = onScreen ? *onScreen : Rect{0, 0, 0, 0};
}

void WGLmemoRefuse() { building().repeatable = false; }
void WGLmemoWhole() { building().partial = false; }

int WGLmemoJudge(TileMap* changed) {
    const MemoFrame& f = building();
    const MemoFrame& k = kept();
    if (!f.repeatable || !memo.kept || f.back != k.back || memo.backStamp != f.back->stamp || f.count != k.count)
        return MEMO_COMPOSE;
    std::memset(changed, 0, sizeof *changed);
    for (int i = 0; i < f.count; ++i) {
        if (std::memcmp(f.sprites[i].compared, k.sprites[i].compared, sizeof f.sprites[i].compared) == 0) continue;
        if (!f.partial || !k.partial) return MEMO_COMPOSE;
        markTiles(*changed, f.sprites[i].onScreen);
        markTiles(*changed, k.sprites[i].onScreen);
    }
    // The marks a whole composition would write: every tile, as the first sprite covers them all.
    presentTiles = memo.presented;
    return changed->dirty ? MEMO_PARTIAL : MEMO_REPEAT;
}

void WGLmemoKeep() {
    memo.kept = building().repeatable;
    memo.backStamp = building().back->stamp;
    memo.presented = presentTiles;
    memo.building = 1 - memo.building;
}

void WGLmemoForget() { memo.kept = false; }
