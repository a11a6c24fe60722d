// compose_memo.cpp - what the last composition drew from, to tell a frame whose recomposition would
// write exactly the pixels already in the back buffer.
//
// Recomposing is idempotent only when its result does not depend on what the back buffer held
// before: every tile is marked and the first sprite drawn is an opaque copy over the whole screen,
// so each pixel is overwritten before anything blends onto it. Then the same sprites drawing from
// the same surface contents give the same pixels again. The compositor tells whether a frame
// qualifies; this file keeps the sprites' drawing members and the stamps of the surfaces they draw
// from (and of the back buffer) as the last composition left them, and compares them.
#include <cstring>

#include "engine/graphics/compositor.h"

constinit ComposeMemoStats WGLcomposeMemoStats{};

namespace {

constexpr int MEMO_SPRITES = 64;   // a frame with more visible sprites is always recomposed

// Every member a sprite's drawing reads, the rectangle its cell resolved to (the cell's table may
// live in a script image that changes without a layout call) and the stamps of both its surfaces.
constexpr int DRAWN_MEMBERS[] = {
    MEM_flags, MEM_cell, MEM_cell2, MEM_x, MEM_y, MEM_effect1, MEM_effect2, MEM_colorKey,
    MEM_waveSkip, MEM_waveStep, MEM_waveAmplitude, MEM_wavePhase,
    MEM_clipLeft, MEM_clipTop, MEM_clipRight, MEM_clipBottom,
};
constexpr int MEMBER_COUNT = sizeof DRAWN_MEMBERS / sizeof DRAWN_MEMBERS[0];
constexpr int WORDS = MEMBER_COUNT + 6;

struct Fingerprint {
    bool repeatable;        // the frame qualifies; a later identical frame may reuse its pixels
    int count;
    const Surface* back;
    int32_t words[MEMO_SPRITES][WORDS];
};

struct Memo {
    Fingerprint frames[2];   // the one being built and the kept one, by turns
    int building;
    bool kept;               // frames[1 - building] describes the back buffer's present pixels
    uint32_t backStamp;      // the back buffer's stamp right after that composition
    TileMap presented;       // the present marks that composition wrote
};
constinit Memo memo{};

Fingerprint& building() { return memo.frames[memo.building]; }
const Fingerprint& kept() { return memo.frames[1 - memo.building]; }

}  // namespace

void WGLmemoBegin(const Surface* back, bool repeatable) {
    Fingerprint& f = building();
    f.repeatable = repeatable;
    f.count = 0;
    f.back = back;
}

void WGLmemoAddSprite(const ScriptThread* t, const Rect* cell) {
    Fingerprint& f = building();
    if (!f.repeatable) return;
    if (f.count == MEMO_SPRITES) {
        f.repeatable = false;
        return;
    }
    int32_t* w = f.words[f.count++];
    for (int i = 0; i < MEMBER_COUNT; ++i) w[i] = t->m[DRAWN_MEMBERS[i]];
    const Rect r = cell ? *cell : Rect{-1, -1, -1, -1};
    w[MEMBER_COUNT] = r.x;
    w[MEMBER_COUNT + 1] = r.y;
    w[MEMBER_COUNT + 2] = r.w;
    w[MEMBER_COUNT + 3] = r.h;
    w[MEMBER_COUNT + 4] = int32_t(WGLsurfaceStamp(t->m[MEM_cell] >> 16));
    w[MEMBER_COUNT + 5] = int32_t(WGLsurfaceStamp(t->m[MEM_cell2] >> 16));
}

void WGLmemoRefuse() { building().repeatable = false; }

bool WGLmemoRepeats() {
    const Fingerprint& f = building();
    const Fingerprint& k = kept();
    const bool same = f.repeatable && memo.kept && f.back == k.back && memo.backStamp == f.back->stamp &&
                      f.count == k.count && std::memcmp(f.words, k.words, sizeof f.words[0] * size_t(f.count)) == 0;
    if (same) presentTiles = memo.presented;   // the marks this composition would write
    return same;
}

void WGLmemoKeep() {
    memo.kept = building().repeatable;
    memo.backStamp = building().back->stamp;
    memo.presented = presentTiles;
    memo.building = 1 - memo.building;
}

void WGLmemoForget() { memo.kept = false; }
