// kernels_blt.cpp - the surface operations: rectangles clipped to both surfaces, then the pixel loops.
#include <algorithm>

#include "engine/graphics/kernels.h"
#include "platform/video.h"

namespace {
// A rectangle of w x h pixels at (sx, sy) in the source, (tx, ty) in the destination and (ux, uy)
// in a second source, cut to lie inside all of them. Edges are moved inward only, so results for
// rectangles that lie inside stay exactly as the loops give them.
struct Area {
    int32_t sx, sy, tx, ty, ux, uy, w, h;
};

const Surface* drawable(int32_t index) {
    const Surface* s = WGLsurface(index);
    return s && s->depth == 32 ? s : nullptr;
}

// The surface an operation draws into. Counted as changed even when clipping leaves nothing to draw:
// a spare count only costs the compositor one recomposition.
Surface* target(int32_t index) {
    Surface* s = WGLsurface(index);
    if (!s || s->depth != 32) return nullptr;
    WGLsurfaceChanged(s);
    return s;
}

bool clipArea(const Surface* s, Rect r, const Surface* d, int32_t dx, int32_t dy, Area& a,
              const Surface* s2 = nullptr, int32_t x2 = 0, int32_t y2 = 0) {
    int64_t sx = r.x, sy = r.y, tx = dx, ty = dy, ux = x2, uy = y2, w = r.w, h = r.h;
    const int64_t cutX = std::max({int64_t(0), -sx, -tx, s2 ? -ux : int64_t(0)});
    const int64_t cutY = std::max({int64_t(0), -sy, -ty, s2 ? -uy : int64_t(0)});
    sx += cutX, tx += cutX, ux += cutX, w -= cutX;
    sy += cutY, ty += cutY, uy += cutY, h -= cutY;
    w = std::min({w, s->width - sx, d->width - tx, s2 ? s2->width - ux : w});
    h = std::min({h, s->height - sy, d->height - ty, s2 ? s2->height - uy : h});
    if (w < 1 || h < 1) return false;
    a = Area{int32_t(sx), int32_t(sy), int32_t(tx), int32_t(ty), int32_t(ux), int32_t(uy), int32_t(w), int32_t(h)};
    return true;
}

inline const uint8_t* at(const Surface* s, int32_t x, int32_t y) { return s->row0 + intptr_t(y) * s->stride + intptr_t(x) * 4; }
inline uint8_t* at(Surface* s, int32_t x, int32_t y) { return s->row0 + intptr_t(y) * s->stride + intptr_t(x) * 4; }

// Prepares a wave copy: clip edges clamped to the destination; source lines outside the source
// surface dropped as if they lay outside the clip edges (the phase still advances over them).
bool waveSetup(const Surface* s, Rect& r, const Surface* d, int32_t& dx, int32_t& dy, WaveParams& wave, bool columns) {
    wave.clipLeft = std::clamp(wave.clipLeft, 0, d->width);
    wave.clipRight = std::clamp(wave.clipRight, 0, d->width);
    wave.clipTop = std::clamp(wave.clipTop, 0, d->height);
    wave.clipBottom = std::clamp(wave.clipBottom, 0, d->height);
    int64_t sx = r.x, sy = r.y, w = r.w, h = r.h, tx = dx, ty = dy;
    const int64_t cutX = std::max(int64_t(0), -sx), cutY = std::max(int64_t(0), -sy);
    sx += cutX, tx += cutX, w -= cutX;
    sy += cutY, ty += cutY, h -= cutY;
    w = std::min(w, s->width - sx);
    h = std::min(h, s->height - sy);
    if (w < 1 || h < 1 || tx > INT32_MAX || ty > INT32_MAX) return false;
    wave.phase = int32_t(uint32_t(wave.phase) + uint32_t(columns ? cutX : cutY) * uint32_t(wave.step));
    r = Rect{int32_t(sx), int32_t(sy), int32_t(w), int32_t(h)};
    dx = int32_t(tx);
    dy = int32_t(ty);
    return true;
}
}  // namespace

void WGLbltCopy(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    Area a;
    if (!s || !d || !clipArea(s, r, d, dx, dy, a)) return;
    if (key == NO_KEY) {
        platformVideo->blockCopy(d, a.tx, a.ty, s, Rect{a.sx, a.sy, a.w, a.h});
        return;
    }
    pixCopyKey(at(s, a.sx, a.sy), a.w, a.h, at(d, a.tx, a.ty), s->stride, d->stride, key);
}

void WGLbltConstAlpha(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t weight) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    Area a;
    if (!s || !d || !clipArea(s, r, d, dx, dy, a)) return;
    pixConstAlpha(at(s, a.sx, a.sy), a.w, a.h, at(d, a.tx, a.ty), s->stride, d->stride, key, weight);
}

void WGLbltFade(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t level, uint32_t colour) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    Area a;
    if (!s || !d || !clipArea(s, r, d, dx, dy, a)) return;
    pixFade(at(s, a.sx, a.sy), a.w, a.h, at(d, a.tx, a.ty), s->stride, d->stride, key, level, colour);
}

void WGLbltCrossFade(int32_t src, Rect r, int32_t src2, Rect r2, int32_t dst, int32_t dx, int32_t dy, uint32_t key, uint32_t weight) {
    const Surface* s = drawable(src);
    const Surface* s2 = drawable(src2);
    Surface* d = target(dst);
    Area a;
    if (!s || !s2 || !d || !clipArea(s, r, d, dx, dy, a, s2, r2.x, r2.y)) return;
    pixCrossFade(at(s, a.sx, a.sy), at(s2, a.ux, a.uy), a.w, a.h, at(d, a.tx, a.ty), s->stride, s2->stride, d->stride, key, weight);
}

void WGLbltAlpha(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    Area a;
    if (!s || !d || !clipArea(s, r, d, dx, dy, a)) return;
    pixAlpha(at(s, a.sx, a.sy), a.w, a.h, at(d, a.tx, a.ty), s->stride, d->stride);
}

void WGLbltAlphaScaled(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, uint32_t scale) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    Area a;
    if (!s || !d || !clipArea(s, r, d, dx, dy, a)) return;
    pixAlphaScaled(at(s, a.sx, a.sy), a.w, a.h, at(d, a.tx, a.ty), s->stride, d->stride, scale);
}

void WGLbltWaveColumns(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, const WaveParams& params) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    WaveParams wave = params;
    if (!s || !d || !waveSetup(s, r, d, dx, dy, wave, true)) return;
    pixWaveColumns(s->row0, s->stride, d->row0, d->stride, r, dx, dy, wave);
}

void WGLbltWaveRows(int32_t src, Rect r, int32_t dst, int32_t dx, int32_t dy, const WaveParams& params) {
    const Surface* s = drawable(src);
    Surface* d = target(dst);
    WaveParams wave = params;
    if (!s || !d || !waveSetup(s, r, d, dx, dy, wave, false)) return;
    pixWaveRows(s->row0, s->stride, d->row0, d->stride, r, dx, dy, wave);
}
