// compositor.cpp - the two tile maps, sprite change detection and composition of SURF_BACK.
#include "engine/graphics/compositor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/kernels.h"

namespace {

constexpr int32_t SCREEN_W = TILE_COLUMNS * TILE_SIZE;   // 640
constexpr int32_t SCREEN_H = TILE_ROWS * TILE_SIZE;      // 480

// Script values may sit anywhere in 32 bits, so edge sums wrap as 32-bit words would.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

struct TileRange {
    int32_t c0, r0, c1, r1;
};

// Division truncates toward zero, so -39..-1 fall into tile 0; the far edges are held to the grid.
TileRange tileRange(const Rect& r) {
    TileRange t{r.x / TILE_SIZE, r.y / TILE_SIZE, wrapAdd(wrapAdd(r.x, r.w), -1) / TILE_SIZE,
                wrapAdd(wrapAdd(r.y, r.h), -1) / TILE_SIZE};
    t.c1 = std::min(t.c1, TILE_COLUMNS - 1);
    t.r1 = std::min(t.r1, TILE_ROWS - 1);
    return t;
}

inline uint8_t& tileAt(TileMap& map, int32_t c, int32_t r) { return map.tiles[c * TILE_ROWS + r]; }

int32_t member(const ScriptThread* t, int i) { return t->m[i]; }

// The twelve members change detection compares, each with its shadow.
constexpr int COMPARED[12][2] = {
    {MEM_x, MEM_shadowX},
    {MEM_y, MEM_shadowY},
    {MEM_drawPriority, MEM_shadowDrawPriority},
    {MEM_cell, MEM_shadowCell},
    {MEM_effect1, MEM_shadowEffect1},
    {MEM_effect2, MEM_shadowEffect2},
    {MEM_colorKey, MEM_shadowColorKey},
    {MEM_cell2, MEM_shadowCell2},
    {MEM_waveSkip, MEM_shadowWaveSkip},
    {MEM_waveStep, MEM_shadowWaveStep},
    {MEM_waveAmplitude, MEM_shadowWaveAmplitude},
    {MEM_wavePhase, MEM_shadowWavePhase},
};

uint32_t spriteKey(uint32_t flags, const ScriptThread* t) {
    return (flags & SPR_COLOR_KEY) ? static_cast<uint32_t>(member(t, MEM_colorKey)) : NO_KEY;
}

// Clips a source rectangle to the part that lies inside surface s and moves the destination point
// with it, so a cell reaching past its surface draws the pixels it has and never reads beyond them.
// Returns false when nothing is left. Works in 64 bits: script rectangles may sit anywhere.
bool clipSourceToSurface(const Surface* s, Rect& src, int64_t& dx, int64_t& dy) {
    int64_t x0 = src.x, y0 = src.y, x1 = x0 + src.w, y1 = y0 + src.h;
    if (x0 < 0) { dx -= x0; x0 = 0; }
    if (y0 < 0) { dy -= y0; y0 = 0; }
    x1 = std::min<int64_t>(x1, s->width);
    y1 = std::min<int64_t>(y1, s->height);
    if (x1 <= x0 || y1 <= y0) return false;
    src = Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
               static_cast<int32_t>(y1 - y0)};
    return true;
}

// A cross-fade reads the same rectangle from the second picture: it must lie inside both.
bool usesSecondSource(uint32_t flags) { return !(flags & SPR_FADE) && (flags & SPR_CROSS_FADE); }
int32_t secondSurfaceIndex(const ScriptThread* t) { return member(t, MEM_cell2) >> 16; }

// Draws the sprite into one run of marked tiles through the first kernel whose mode bit is set.
void drawSpriteRun(const ScriptThread* t, Rect src, int32_t dx, int32_t dy, Rect run) {
    if (dx > run.x + run.w || dy > run.y + run.h) return;
    if (dx < run.x) {
        src.x += run.x - dx;
        src.w -= run.x - dx;
        dx = run.x;
    }
    if (dy < run.y) {
        src.y += run.y - dy;
        src.h -= run.y - dy;
        dy = run.y;
    }
    if (dx + src.w > run.x + run.w) src.w = run.x + run.w - dx;
    if (dy + src.h > run.y + run.h) src.h = run.y + run.h - dy;
    if (src.w <= 0 || src.h <= 0) return;

    const uint32_t flags = THRflags(t);
    const int32_t surf = member(t, MEM_cell) >> 16;
    const uint32_t key = spriteKey(flags, t);
    const auto effect1 = static_cast<uint32_t>(member(t, MEM_effect1));
    if (flags & SPR_FADE)
        WGLbltFade(surf, src, SURF_BACK, dx, dy, key, effect1, static_cast<uint32_t>(member(t, MEM_effect2)));
    else if (flags & SPR_CROSS_FADE)
        WGLbltCrossFade(surf, src, secondSurfaceIndex(t), src, SURF_BACK, dx, dy, key, effect1);
    else if (flags & SPR_CONST_ALPHA)
        WGLbltConstAlpha(surf, src, SURF_BACK, dx, dy, key, effect1);
    else if (flags & SPR_COLOR_KEY)
        WGLbltCopy(surf, src, SURF_BACK, dx, dy, static_cast<uint32_t>(member(t, MEM_colorKey)));
    else if (flags & SPR_ALPHA_SCALED)
        WGLbltAlphaScaled(surf, src, SURF_BACK, dx, dy, effect1);
    else if (flags & SPR_ALPHA)
        WGLbltAlpha(surf, src, SURF_BACK, dx, dy);
    else
        WGLbltCopy(surf, src, SURF_BACK, dx, dy, NO_KEY);
}

// A sprite clipped to its surfaces and the screen: the source rectangle, its place on screen and
// the span of tiles it covers.
struct SpritePlan {
    const ScriptThread* t;
    Rect src;
    int32_t x, y, c0, c1, r0, r1;
};

bool planSprite(const ScriptThread* t, int32_t screenW, int32_t screenH, SpritePlan& plan) {
    Rect src;
    if (!WGLgetCellRect(member(t, MEM_cell), &src)) return false;
    const Surface* s = WGLsurface(member(t, MEM_cell) >> 16);
    if (!s) return false;
    int64_t dx = member(t, MEM_x), dy = member(t, MEM_y);
    if (!clipSourceToSurface(s, src, dx, dy)) return false;
    if (usesSecondSource(THRflags(t))) {
        // The second picture must exist and hold the same rectangle; otherwise nothing is drawn.
        const Surface* s2 = WGLsurface(secondSurfaceIndex(t));
        if (!s2) return false;
        int64_t dx2 = dx, dy2 = dy;
        if (!clipSourceToSurface(s2, src, dx2, dy2)) return false;
        dx = dx2;
        dy = dy2;
    }

    // Clip to the screen (64-bit: positions and sizes come from scripts unchecked).
    if (dx > screenW || dy > screenH) return false;
    int64_t sx = src.x, sy = src.y, w = src.w, h = src.h;
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    if (dx + w > screenW) w = screenW - dx;
    if (dy + h > screenH) h = screenH - dy;
    if (w < 1 || h < 1) return false;
    plan.t = t;
    plan.src = Rect{static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h)};
    plan.x = static_cast<int32_t>(dx);
    plan.y = static_cast<int32_t>(dy);
    plan.c0 = plan.x / TILE_SIZE;
    plan.c1 = (plan.x + plan.src.w - 1) / TILE_SIZE;
    plan.r0 = plan.y / TILE_SIZE;
    plan.r1 = (plan.y + plan.src.h - 1) / TILE_SIZE;
    return true;
}

// Draws a planned sprite into the marked tiles of tile row r of `through` (drawTiles, or those of
// them that may have changed), one kernel call per horizontal run.
void drawPlanRow(const TileMap& through, const SpritePlan& p, int32_t r) {
    const uint8_t* column = through.tiles;
    int32_t c = p.c0;
    while (c <= p.c1) {
        if (!column[c * TILE_ROWS + r]) {
            ++c;
            continue;
        }
        int32_t n = 1;
        while (c + n <= p.c1 && column[(c + n) * TILE_ROWS + r]) ++n;
        const Rect run{c * TILE_SIZE, r * TILE_SIZE, n * TILE_SIZE, TILE_SIZE};
        WGLmarkPresentRect(run);
        drawSpriteRun(p.t, p.src, p.x, p.y, run);
        c += n + 1;   // the tile behind the run is clear
    }
}

// Draws one sprite through the marked tiles it covers, tile row by tile row.
void composeSprite(const TileMap& through, const ScriptThread* t, int32_t screenW, int32_t screenH) {
    SpritePlan plan;
    if (!planSprite(t, screenW, screenH, plan)) return;
    for (int32_t r = plan.r0; r <= plan.r1; ++r) drawPlanRow(through, plan, r);
}

// Consecutive sprites drawn band by band: every sprite of the batch into tile row 0, then every one
// into tile row 1, and so on, so one 640x40 band of the back buffer stays in the cache while the
// sprites pile up on it. Each back-buffer pixel still takes the same sprites in the same order,
// because every sprite pixel lands in exactly one tile row and the sources are not the back buffer.
struct SpriteBatch {
    static constexpr int SIZE = 16;
    const TileMap& through;
    SpritePlan plans[SIZE];
    int count = 0;
    int32_t rowLo = TILE_ROWS, rowHi = -1;

    explicit SpriteBatch(const TileMap& tiles) : through(tiles) {}
    void flush() {
        for (int32_t r = rowLo; r <= rowHi; ++r)
            for (int i = 0; i < count; ++i)
                if (plans[i].r0 <= r && r <= plans[i].r1) drawPlanRow(through, plans[i], r);
        count = 0;
        rowLo = TILE_ROWS;
        rowHi = -1;
    }
    void add(const ScriptThread* t, int32_t screenW, int32_t screenH) {
        SpritePlan& p = plans[count];
        if (!planSprite(t, screenW, screenH, p)) return;
        rowLo = std::min(rowLo, p.r0);
        rowHi = std::max(rowHi, p.r1);
        if (++count == SIZE) flush();
    }
};

// Wave sprites are drawn whole, clipped by their own edges held to the back buffer.
void composeWave(const ScriptThread* t, const Surface* back) {
    const uint32_t flags = THRflags(t);
    Rect src;
    if (!WGLgetCellRect(member(t, MEM_cell), &src)) return;
    const int32_t surf = member(t, MEM_cell) >> 16;
    const Surface* s = WGLsurface(surf);
    if (!s) return;
    const bool rows = (flags & SPR_WAVE_ROWS) != 0;
    int64_t dx = member(t, MEM_x), dy = member(t, MEM_y);
    const int64_t oldX = dx, oldY = dy;
    if (!clipSourceToSurface(s, src, dx, dy)) return;
    WaveParams wave{
        std::clamp(member(t, MEM_clipLeft), 0, back->width),
        std::clamp(member(t, MEM_clipTop), 0, back->height),
        std::clamp(member(t, MEM_clipRight), 0, back->width),
        std::clamp(member(t, MEM_clipBottom), 0, back->height),
        member(t, MEM_waveSkip), member(t, MEM_waveStep), member(t, MEM_waveAmplitude), member(t, MEM_wavePhase),
        spriteKey(flags, t),
    };
    // Lines cut off at the start of the wave's direction keep the phase of the lines that remain.
    const int64_t cut = rows ? dy - oldY : dx - oldX;
    wave.phase = static_cast<int32_t>(static_cast<uint32_t>(wave.phase) +
                                      static_cast<uint32_t>(cut) * static_cast<uint32_t>(wave.step));
    // Lines that all fall outside the buffer across the wave draw nothing. Along the wave the
    // point is held within +-2^30 so the kernel's per-line sums stay in 32 bits.
    if (rows ? (dy >= back->height || dy + src.h <= 0) : (dx >= back->width || dx + src.w <= 0)) return;
    dx = std::clamp<int64_t>(dx, -(int64_t{1} << 30), int64_t{1} << 30);
    dy = std::clamp<int64_t>(dy, -(int64_t{1} << 30), int64_t{1} << 30);
    if (rows)
        WGLbltWaveRows(surf, src, SURF_BACK, static_cast<int32_t>(dx), static_cast<int32_t>(dy), wave);
    else
        WGLbltWaveColumns(surf, src, SURF_BACK, static_cast<int32_t>(dx), static_cast<int32_t>(dy), wave);
}

// Every visible sprite in list order into the tiles of `through`.
void composeThrough(const TileMap& through, ScriptThread* const* drawList, const Surface* back) {
    const int32_t screenW = std::min(back->width, SCREEN_W), screenH = std::min(back->height, SCREEN_H);
    SpriteBatch batch{through};
    for (ScriptThread* const* p = drawList; p && *p; ++p) {
        const ScriptThread* t = *p;
        const uint32_t flags = THRflags(t);
        if (!(flags & THR_VISIBLE)) continue;
        // A wave sprite is drawn whole, and a cross-fade whose second picture is the back buffer
        // reads pixels other rows have written: both take their turn after everything before them.
        if (flags & (SPR_WAVE_ROWS | SPR_WAVE_COLUMNS)) {
            batch.flush();
            composeWave(t, back);
        } else if (usesSecondSource(flags) && WGLsurface(secondSurfaceIndex(t)) == back) {
            batch.flush();
            composeSprite(through, t, screenW, screenH);
        } else {
            batch.add(t, screenW, screenH);
        }
    }
    batch.flush();
}

constexpr uint32_t SPR_MODES = SPR_WAVE_COLUMNS | SPR_WAVE_ROWS | SPR_CROSS_FADE | SPR_FADE | SPR_COLOR_KEY |
                               SPR_CONST_ALPHA | SPR_ALPHA | SPR_ALPHA_SCALED;

// An opaque copy whose planned pixels reach every screen pixel: it overwrites the whole back buffer.
bool coversScreen(uint32_t flags, const SpritePlan& plan) {
    return !(flags & SPR_MODES) && plan.x == 0 && plan.y == 0 && plan.src.w == SCREEN_W && plan.src.h == SCREEN_H;
}

bool readsBack(const ScriptThread* t, const Surface* back) {
    return WGLsurface(member(t, MEM_cell) >> 16) == back ||
           (usesSecondSource(THRflags(t)) && WGLsurface(secondSurfaceIndex(t)) == back);
}

// Takes this frame's fingerprint and judges it against the last composition (MEMO_ verdicts). Only a
// frame that overwrites the whole back buffer before anything blends onto it can reuse pixels:
// otherwise its pixels depend on the old ones. Wave sprites ignore the tiles, so with one on screen
// a frame is recomposed whole or not at all.
int judgeFrame(ScriptThread* const* drawList, const Surface* back, TileMap& changed) {
    bool repeatable = back->width == SCREEN_W && back->height == SCREEN_H;
    for (uint8_t marked : drawTiles.tiles) repeatable = repeatable && marked;
    WGLmemoBegin(back, repeatable);
    bool first = true;
    for (ScriptThread* const* p = drawList; p && *p; ++p) {
        const ScriptThread* t = *p;
        const uint32_t flags = THRflags(t);
        if (!(flags & THR_VISIBLE)) continue;
        const bool wave = (flags & (SPR_WAVE_ROWS | SPR_WAVE_COLUMNS)) != 0;
        SpritePlan plan;
        const bool planned = !wave && planSprite(t, SCREEN_W, SCREEN_H, plan);
        if ((first && !(planned && coversScreen(flags, plan))) || readsBack(t, back)) WGLmemoRefuse();
        first = false;
        if (wave) WGLmemoWhole();
        Rect cell;
        const Rect onScreen = planned ? Rect{plan.x, plan.y, plan.src.w, plan.src.h} : Rect{0, 0, 0, 0};
        WGLmemoAddSprite(t, WGLgetCellRect(member(t, MEM_cell), &cell) ? &cell : nullptr, &onScreen);
    }
    if (first) WGLmemoRefuse();
    return WGLmemoJudge(&changed);
}

// Recomposes a frame that reused pixels, whole, and counts it when a pixel or a present mark came
// out different. The back buffer keeps its stamp: when nothing differed its pixels are the same.
void verifyShortcut(ScriptThread* const* drawList, Surface* back) {
    static uint8_t* before = nullptr;   // one back buffer's bytes, kept for the process
    static size_t capacity = 0;
    const size_t bytes = size_t(back->height) * size_t(-back->stride);
    if (bytes > capacity) {
        std::free(before);
        before = static_cast<uint8_t*>(std::malloc(bytes));
        capacity = before ? bytes : 0;
        if (!before) return;
    }
    std::memcpy(before, back->pixels, bytes);
    const TileMap marks = presentTiles;
    const uint32_t stamp = back->stamp;
    WGLclearPresentTiles();
    composeThrough(drawTiles, drawList, back);
    back->stamp = stamp;
    if (std::memcmp(before, back->pixels, bytes) != 0 || std::memcmp(&marks, &presentTiles, sizeof marks) != 0)
        WGLcomposeMemoStats.differed += 1;
}

}  // namespace

void WGLmarkDrawRect(const Rect* r) {
    if (!r) {
        std::memset(drawTiles.tiles, 1, sizeof drawTiles.tiles);
        drawTiles.dirty = 1;
        return;
    }
    TileRange t = tileRange(*r);
    t.c0 = std::max(t.c0, 0);
    t.r0 = std::max(t.r0, 0);
    if (t.c0 > t.c1 || t.r0 > t.r1) return;
    for (int32_t c = t.c0; c <= t.c1; ++c)
        for (int32_t row = t.r0; row <= t.r1; ++row) tileAt(drawTiles, c, row) = 1;
    drawTiles.dirty = 1;
}

// Its rectangles are runs on screen; the lower clamp only guards the map against stray callers.
void WGLmarkPresentRect(Rect r) {
    TileRange t = tileRange(r);
    t.c0 = std::max(t.c0, 0);
    t.r0 = std::max(t.r0, 0);
    for (int32_t c = t.c0; c <= t.c1; ++c)
        for (int32_t row = t.r0; row <= t.r1; ++row) tileAt(presentTiles, c, row) = 1;
    presentTiles.dirty = 1;
}

void WGLclearPresentTiles() {
    std::memset(presentTiles.tiles, 0, sizeof presentTiles.tiles);
    presentTiles.dirty = 0;
}

void WGLcheckSprite(ScriptThread* t) {
    bool same = member(t, MEM_flags) == member(t, MEM_shadowFlags);
    for (const auto& pair : COMPARED) same = same && member(t, pair[0]) == member(t, pair[1]);
    if (same) return;

    Rect cell;
    if (member(t, MEM_shadowCell) != CELL_NONE &&
        (static_cast<uint32_t>(member(t, MEM_shadowFlags)) & THR_VISIBLE) &&
        WGLgetCellRect(member(t, MEM_shadowCell), &cell)) {
        const Rect old{member(t, MEM_shadowX), member(t, MEM_shadowY), cell.w, cell.h};
        WGLmarkDrawRect(&old);
    }
    if (WGLgetCellRect(member(t, MEM_cell), &cell)) {
        const Rect now{member(t, MEM_x), member(t, MEM_y), cell.w, cell.h};
        WGLmarkDrawRect(&now);
    }

    t->m[MEM_flags] = static_cast<int32_t>(THRflags(t) & ~SPR_REDRAW);
    t->m[MEM_shadowFlags] = t->m[MEM_flags];
    for (const auto& pair : COMPARED) t->m[pair[1]] = t->m[pair[0]];
}

namespace {
// Records which parts of the back buffer this composition wrote: runs of the tiles of `through`,
// row by row (nullptr: all of it, as far as a reader knows).
void recordDamage(Surface* back, uint32_t before, const TileMap* through) {
    SurfaceDamage& d = back->damage;
    d.before = before;
    d.after = back->stamp;
    d.count = 0;
    for (int32_t r = 0; through && r < TILE_ROWS; ++r) {
        for (int32_t c = 0; c < TILE_COLUMNS; ++c) {
            if (!through->tiles[c * TILE_ROWS + r]) continue;
            int32_t n = 1;
            while (c + n < TILE_COLUMNS && through->tiles[(c + n) * TILE_ROWS + r]) ++n;
            if (d.count == WGL_DAMAGE_RECTS) {
                d.count = -1;
                return;
            }
            d.rects[d.count++] = Rect{c * TILE_SIZE, r * TILE_SIZE, n * TILE_SIZE, TILE_SIZE};
            c += n;
        }
    }
    if (!through) d.count = -1;
}
}  // namespace

void WGLcompose(ScriptThread* const* drawList) {
    Surface* back = WGLsurface(SURF_BACK);
    if (!drawTiles.dirty || !back || back->depth != 32) {
        WGLclearPresentTiles();
        WGLmemoForget();
        return;
    }
    TileMap changed;
    switch (judgeFrame(drawList, back, changed)) {
    case MEMO_REPEAT:
        WGLcomposeMemoStats.repeats += 1;
        break;
    case MEMO_PARTIAL: {   // the present marks are already those of the whole frame
        const uint32_t before = back->stamp;
        composeThrough(changed, drawList, back);
        recordDamage(back, before, &changed);
        WGLmemoKeep();
        WGLcomposeMemoStats.partial += 1;
        break;
    }
    default:
        WGLclearPresentTiles();
        composeThrough(drawTiles, drawList, back);
        recordDamage(back, 0, nullptr);
        WGLmemoKeep();
        WGLcomposeMemoStats.composed += 1;
        return;
    }
    if (WGLcomposeMemoStats.verify) verifyShortcut(drawList, back);
}

void WGLresetTilesForTest() {
    std::memset(&drawTiles, 0, sizeof drawTiles);
    std::memset(&presentTiles, 0, sizeof presentTiles);
    WGLmemoForget();
}
