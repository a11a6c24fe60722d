// surfacepresent.cpp - presentation through SDL's window surface: copies into it (converted when its
// format is not the back buffer's), rectangles collected per tick and put together.
#include "platform/sdl/surfacepresent.h"

#include <SDL.h>

#include <vector>

#include "platform/present/blit.h"
#include "platform/posix/frameclock.h"

namespace {
constexpr int kPendingRects = 256;

struct SurfaceState {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;     // the window surface, re-fetched after size changes
    bool nativeFormat = false;          // window surface holds 4-byte pixels in the back buffer's order
    std::vector<uint32_t> shadow;       // stands in for the window surface in other formats
    SDL_Rect pending[kPendingRects];
    int pendingCount = 0;
};
SurfaceState& ss() {
    static SurfaceState* s = new SurfaceState;
    return *s;
}

// Fetches the window surface and decides whether copies go straight into it.
void refreshSurface() {
    SurfaceState& v = ss();
    v.surface = v.window ? SDL_GetWindowSurface(v.window) : nullptr;
    if (!v.surface) {
        v.nativeFormat = false;
        v.shadow.clear();
        return;
    }
    const SDL_PixelFormat* f = v.surface->format;
    // A window with an alpha channel (a 32-bit visual) goes through the conversion, which makes it
    // opaque: the back buffer's fourth byte is picture alpha, not window transparency.
    v.nativeFormat = f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
                     f->Amask == 0;
    if (v.nativeFormat) v.shadow.clear();
    else v.shadow.assign(static_cast<size_t>(v.surface->w) * static_cast<size_t>(v.surface->h), 0);
}

// The buffer copies write into, laid out for the logical size.
bool target(BLTtarget* t, int32_t logicalWidth, int32_t logicalHeight) {
    SurfaceState& v = ss();
    if (!v.window) return false;
    if (!v.surface) refreshSurface();
    if (!v.surface) return false;
    t->width = v.surface->w;
    t->height = v.surface->h;
    if (v.nativeFormat) {
        t->pixels = static_cast<uint8_t*>(v.surface->pixels);
        t->pitch = v.surface->pitch;
    } else {
        t->pixels = reinterpret_cast<uint8_t*>(v.shadow.data());
        t->pitch = v.surface->w * 4;
    }
    t->logicalWidth = logicalWidth > 0 ? logicalWidth : t->width;
    t->logicalHeight = logicalHeight > 0 ? logicalHeight : t->height;
    return true;
}

// Converts a written rectangle of the shadow buffer into the window surface.
void convertShadow(const Rect& r) {
    SurfaceState& v = ss();
    if (v.nativeFormat || !v.surface || v.shadow.empty()) return;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(v.shadow.data()) +
                          (static_cast<size_t>(r.y) * static_cast<size_t>(v.surface->w) + static_cast<size_t>(r.x)) * 4;
    uint8_t* to = static_cast<uint8_t*>(v.surface->pixels) + static_cast<size_t>(r.y) * static_cast<size_t>(v.surface->pitch) +
                  static_cast<size_t>(r.x) * v.surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, v.surface->w * 4, v.surface->format->format, to,
                      v.surface->pitch);
}

// Records a written rectangle; outside a clock callback it goes to the screen at once.
void written(const Rect& r) {
    SurfaceState& v = ss();
    if (r.w <= 0 || r.h <= 0) return;
    convertShadow(r);
    // Runs come row after row: a run under one of the same span joins it, one put instead of two.
    bool joined = false;
    if (v.pendingCount > 0 && v.pendingCount <= kPendingRects) {
        SDL_Rect& last = v.pending[v.pendingCount - 1];
        if (last.x == r.x && last.w == r.w && last.y + last.h == r.y) {
            last.h += r.h;
            joined = true;
        }
    }
    if (!joined) {
        if (v.pendingCount < kPendingRects) v.pending[v.pendingCount] = SDL_Rect{r.x, r.y, r.w, r.h};
        ++v.pendingCount;
    }
    if (!CLKonClockThread()) SDLsurfaceFlush();
}
}  // namespace

void SDLsurfaceAttach(SDL_Window* window) {
    SurfaceState& v = ss();
    v.window = window;
    v.surface = nullptr;
    v.pendingCount = 0;
}

void SDLsurfaceSizeChanged() {
    if (ss().window) refreshSurface();
}

void SDLsurfaceExposed() {
    if (ss().window && ss().surface) SDL_UpdateWindowSurface(ss().window);
}

int SDLsurfaceCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy, int32_t logicalWidth, int32_t logicalHeight) {
    BLTtarget t;
    if (!target(&t, logicalWidth, logicalHeight)) return 0;
    written(BLTcopy(t, back, r, wx, wy));
    return 1;
}

int SDLsurfaceStretch(const SurfaceBits* back, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight) {
    BLTtarget t;
    if (!target(&t, logicalWidth, logicalHeight)) return 0;
    written(BLTstretch(t, back, width, height));
    return 1;
}

void SDLsurfaceFlush() {
    SurfaceState& v = ss();
    if (v.pendingCount == 0) return;
    if (v.window && v.surface) {
        if (v.pendingCount > kPendingRects) SDL_UpdateWindowSurface(v.window);
        else SDL_UpdateWindowSurfaceRects(v.window, v.pending, v.pendingCount);
    }
    v.pendingCount = 0;
}

void SDLsurfaceDropPending() { ss().pendingCount = 0; }
