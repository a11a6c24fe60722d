// renderpresent.cpp - presentation through SDL's renderer: a streaming texture per window fed with the
// back buffer's changed rows, drawn into the views (nearest, bilinear, or nearest to a whole factor
// through a target texture and then bilinear), presented only when something changed; the GL context
// is let go after every flush, so that whichever thread presents next can take it.
#include "platform/sdl/renderpresent.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/present/readback.h"

namespace {
struct Output {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;    // the back buffer, 640x480
    SDL_Texture* middle = nullptr;     // sharp-smooth: the picture at a whole factor
    int32_t middleFactor = 0;
    int32_t x = 0, y = 0;              // corner in the desktop's layout, in window units
    int32_t originX = 0, originY = 0;  // and in pixels
    int32_t width = 0, height = 0;     // in pixels
    bool gl = false;
    bool repaint = true;
};

struct RPState {
    std::vector<Output> outs;
    std::vector<BLTview> views;
    PresentFilter filter = FILTER_SHARP;
    std::vector<uint32_t> shadow;      // the back buffer as last uploaded, top row first
    int32_t srcWidth = 0, srcHeight = 0;
    const SurfaceBits* back = nullptr;
    bool due = false, whole = false;
    std::string name;
    bool verify = false;
    uint32_t compared = 0, differed = 0;
    uint64_t rowsUploaded = 0;
    uint32_t presents = 0;
    std::vector<uint32_t> got, want;
};
RPState& rp() {
    static RPState* s = new RPState;
    return *s;
}

// The GL libraries stay loaded to the end of the process. The clock thread presents, so the GL driver
// keeps per-thread data for it whose destructor runs when that thread ends; SDL unloads the driver with
// the last window, before the thread has ended, and the destructor would then call into unmapped code.
void pinGraphicsLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* n = info->dlpi_name;
            if (n && (std::strstr(n, "/dri/") || std::strstr(n, "libEGL") || std::strstr(n, "libGL") || std::strstr(n, "libglapi") ||
                      std::strstr(n, "libgallium")))
                dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The GL context is current on no thread between flushes.
void letGo(Output& o) {
    if (o.gl) SDL_GL_MakeCurrent(o.window, nullptr);
}

void measure(Output& o) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(o.renderer, &w, &h) != 0) w = h = 0;
    o.width = w, o.height = h;
    int uw = 0, uh = 0;
    SDL_GetWindowSize(o.window, &uw, &uh);
    o.originX = uw > 0 ? static_cast<int32_t>(int64_t{o.x} * w / uw) : o.x;
    o.originY = uh > 0 ? static_cast<int32_t>(int64_t{o.y} * h / uh) : o.y;
    o.repaint = true;
}

void freeOutput(Output& o) {
    if (!o.renderer) return;
    if (o.middle) SDL_DestroyTexture(o.middle);
    if (o.texture) SDL_DestroyTexture(o.texture);
    SDL_DestroyRenderer(o.renderer);
    o = Output{};
}

bool textureFor(Output& o) {
    RPState& s = rp();
    if (o.texture) return true;
    o.texture = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.srcWidth, s.srcHeight);
    if (!o.texture) return false;
    SDL_SetTextureBlendMode(o.texture, SDL_BLENDMODE_NONE);   // the fourth byte is picture alpha, not opacity
    SDL_UpdateTexture(o.texture, nullptr, s.shadow.data(), s.srcWidth * 4);
    s.rowsUploaded += static_cast<uint64_t>(s.srcHeight);
    return true;
}

// Compares the back buffer with what was uploaded; runs of changed rows go to every window's texture.
bool upload() {
    RPState& s = rp();
    const SurfaceBits* b = s.back;
    if (!b || !b->row0 || b->depth != 32 || b->width <= 0 || b->height <= 0) return false;
    if (b->width != s.srcWidth || b->height != s.srcHeight) {
        s.srcWidth = b->width, s.srcHeight = b->height;
        s.shadow.assign(static_cast<size_t>(b->width) * static_cast<size_t>(b->height), 0);
        for (Output& o : s.outs) {
            if (o.texture) SDL_DestroyTexture(o.texture);
            o.texture = nullptr;
        }
    }
    const size_t rowBytes = static_cast<size_t>(b->width) * 4;
    bool any = false;
    for (int32_t y = 0; y < b->height;) {
        const uint8_t* from = b->row0 + static_cast<intptr_t>(y) * b->stride;
        uint32_t* to = s.shadow.data() + static_cast<size_t>(y) * static_cast<size_t>(b->width);
        if (std::memcmp(from, to, rowBytes) == 0) {
            ++y;
            continue;
        }
        int32_t y1 = y;
        while (y1 < b->height) {
            const uint8_t* f = b->row0 + static_cast<intptr_t>(y1) * b->stride;
            uint32_t* t = s.shadow.data() + static_cast<size_t>(y1) * static_cast<size_t>(b->width);
            if (std::memcmp(f, t, rowBytes) == 0) break;
            std::memcpy(t, f, rowBytes);
            ++y1;
        }
        const SDL_Rect rows{0, y, b->width, y1 - y};
        for (Output& o : s.outs)
            if (o.texture) {
                SDL_UpdateTexture(o.texture, &rows, to, b->width * 4);
                s.rowsUploaded += static_cast<uint64_t>(rows.h);
            }
        any = true;
        y = y1;
    }
    for (Output& o : s.outs)
        if (!o.texture && textureFor(o)) o.repaint = true;
    return any;
}

bool wholeFactors(const BLTview& v) {
    const RPState& s = rp();
    return s.srcWidth > 0 && v.dest.w % s.srcWidth == 0 && v.dest.h % s.srcHeight == 0 && v.dest.w / s.srcWidth == v.dest.h / s.srcHeight;
}

// Sharp-smooth: the picture at the largest whole factor that the view's rectangle holds (nearest),
// which the bilinear scaling then takes to the final size. Null when that factor is 1.
SDL_Texture* middleFor(Output& o, const BLTview& v) {
    RPState& s = rp();
    const int32_t k = std::min(v.dest.w / s.srcWidth, v.dest.h / s.srcHeight);
    if (k < 2) return nullptr;
    if (o.middle && o.middleFactor != k) {
        SDL_DestroyTexture(o.middle);
        o.middle = nullptr;
    }
    if (!o.middle) {
        o.middle = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, s.srcWidth * k, s.srcHeight * k);
        if (!o.middle) return nullptr;
        o.middleFactor = k;
        SDL_SetTextureBlendMode(o.middle, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(o.middle, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(o.texture, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(o.renderer, o.middle) != 0) return nullptr;
    SDL_RenderCopy(o.renderer, o.texture, nullptr, nullptr);
    SDL_SetRenderTarget(o.renderer, nullptr);
    return o.middle;
}

void draw(Output& o) {
    RPState& s = rp();
    SDL_RenderSetClipRect(o.renderer, nullptr);
    SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 255);
    SDL_RenderClear(o.renderer);
    for (const BLTview& v : s.views) {
        SDL_Rect area{v.area.x - o.originX, v.area.y - o.originY, v.area.w, v.area.h};
        SDL_Rect all{0, 0, o.width, o.height}, clip;
        if (!SDL_IntersectRect(&area, &all, &clip)) continue;
        const SDL_Rect dest{v.dest.x - o.originX, v.dest.y - o.originY, v.dest.w, v.dest.h};
        SDL_Texture* from = o.texture;
        if (s.filter == FILTER_SHARP_SMOOTH) {
            if (SDL_Texture* m = middleFor(o, v)) from = m;
            else SDL_SetTextureScaleMode(o.texture, SDL_ScaleModeLinear);
        } else {
            SDL_SetTextureScaleMode(o.texture, s.filter == FILTER_SMOOTH ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        SDL_RenderSetClipRect(o.renderer, &clip);
        SDL_RenderCopy(o.renderer, from, nullptr, &dest);
    }
    SDL_RenderSetClipRect(o.renderer, nullptr);
}

void verifyOutput(Output& o) {
    RPState& s = rp();
    if (o.width <= 0 || o.height <= 0 || !s.back) return;
    const size_t n = static_cast<size_t>(o.width) * static_cast<size_t>(o.height);
    s.got.assign(n, 0);
    s.want.assign(n, 0);
    if (SDL_RenderReadPixels(o.renderer, nullptr, SDL_PIXELFORMAT_RGB888, s.got.data(), o.width * 4) != 0) return;
    std::vector<BLTview> local;
    bool exact = s.filter == FILTER_SHARP;
    for (const BLTview& v : s.views) {
        local.push_back(BLTview{Rect{v.area.x - o.originX, v.area.y - o.originY, v.area.w, v.area.h},
                               Rect{v.dest.x - o.originX, v.dest.y - o.originY, v.dest.w, v.dest.h}});
        exact = exact && wholeFactors(v);
    }
    BLTtarget t{reinterpret_cast<uint8_t*>(s.want.data()), o.width * 4, o.width, o.height, o.width, o.height};
    BLTviewsRenderReference(local, s.filter, t, s.back);
    ++s.compared;
    if (!SDLrenderWithinTolerance(s.got.data(), s.want.data(), o.width, o.height, exact, s.filter != FILTER_SHARP)) ++s.differed;
}
}  // namespace

bool SDLrenderWithinTolerance(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth) {
    return BLTreadBackMatches(got, want, width, height, exact, smooth, RP_SMOOTH_TOLERANCE);
}

bool SDLrenderOpen(const std::vector<SDLrenderWindow>& windows) {
    SDLrenderClose();
    RPState& s = rp();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");   // the frame clock paces; a present never waits for the display
    for (const SDLrenderWindow& w : windows) {
        Output o;
        o.window = w.window;
        o.x = w.x, o.y = w.y;
        o.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (!o.renderer) {
            SDLrenderClose();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(o.renderer, &info);
        o.gl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
        if (s.name.empty()) {
            s.name = info.name ? info.name : "?";
            if (o.gl) {
                using GetString = const unsigned char* (*)(unsigned);
                auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const unsigned char* r = glGetString ? glGetString(0x1F01) : nullptr;   // GL_RENDERER
                if (r) s.name += std::string(" / ") + reinterpret_cast<const char*>(r);
            }
        }
        measure(o);
        letGo(o);
        s.outs.push_back(o);
    }
    pinGraphicsLibraries();
    return !s.outs.empty();
}

void SDLrenderClose() {
    RPState& s = rp();
    for (Output& o : s.outs) freeOutput(o);
    s.outs.clear();
    s.back = nullptr;
    s.due = s.whole = false;
    s.srcWidth = s.srcHeight = 0;
    s.shadow.clear();
    s.name.clear();
    s.rowsUploaded = 0;
    s.presents = 0;
}

bool SDLrenderIsOpen() { return !rp().outs.empty(); }
const char* SDLrenderRendererName() { return rp().name.c_str(); }

bool SDLrenderHardwareGL() {
    static int known = -1;
    if (known >= 0) return known == 1;
    known = 0;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!w) return false;
    if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* r = glGetString ? reinterpret_cast<const char*>(glGetString(0x1F01)) : nullptr;
        // Mesa's software rasterisers call themselves accelerated too: only the renderer's name tells.
        known = r && !std::strstr(r, "llvmpipe") && !std::strstr(r, "softpipe") && !std::strstr(r, "swrast") ? 1 : 0;
        SDL_GL_MakeCurrent(w, nullptr);
        SDL_GL_DeleteContext(c);
    }
    SDL_DestroyWindow(w);
    return known == 1;
}

std::vector<BLTmonitor> SDLrenderMonitors(int32_t* boxWidth, int32_t* boxHeight) {
    std::vector<BLTmonitor> m;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Output& o : rp().outs) {
        if (m.empty()) x0 = o.originX, y0 = o.originY, x1 = o.originX + o.width, y1 = o.originY + o.height;
        x0 = std::min(x0, o.originX), y0 = std::min(y0, o.originY);
        x1 = std::max(x1, o.originX + o.width), y1 = std::max(y1, o.originY + o.height);
        m.push_back(BLTmonitor{Rect{o.originX, o.originY, o.width, o.height}, m.empty()});
    }
    // The common coordinates start at the box's corner.
    for (Output& o : rp().outs) o.originX -= x0, o.originY -= y0;
    for (BLTmonitor& v : m) v.r.x -= x0, v.r.y -= y0;
    *boxWidth = x1 - x0, *boxHeight = y1 - y0;
    return m;
}

void SDLrenderSetViews(const std::vector<BLTview>& views, PresentFilter filter) {
    RPState& s = rp();
    s.views = views;
    s.filter = filter;
    for (Output& o : s.outs) o.repaint = true;
}

void SDLrenderSizeChanged() {
    for (Output& o : rp().outs) measure(o);
}

void SDLrenderExposed() {
    for (Output& o : rp().outs) o.repaint = true;
}

void SDLrenderPresent(const SurfaceBits* back, bool whole) {
    rp().back = back;
    rp().due = true;
    rp().whole |= whole;
}

void SDLrenderForgetBack() {
    rp().back = nullptr;
    rp().due = false;
}

bool SDLrenderFlush() {
    RPState& s = rp();
    if (s.outs.empty()) return false;
    const bool changed = s.due && upload();
    s.due = false;
    const bool check = s.verify && s.whole;
    s.whole = false;
    bool presented = false;
    for (Output& o : s.outs) {
        if (!o.texture || (!changed && !o.repaint)) {
            letGo(o);
            continue;
        }
        o.repaint = false;
        draw(o);
        if (check) verifyOutput(o);
        SDL_RenderPresent(o.renderer);
        letGo(o);
        ++s.presents;
        presented = true;
    }
    return presented;
}

void SDLrenderSetVerify(bool on) { rp().verify = on; }

void SDLrenderVerifyCounts(uint32_t* compared, uint32_t* differed) {
    *compared = rp().compared;
    *differed = rp().differed;
}

void SDLrenderCounts(uint64_t* rowsUploaded, uint32_t* presents) {
    *rowsUploaded = rp().rowsUploaded;
    *presents = rp().presents;
}
