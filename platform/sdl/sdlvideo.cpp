// sdlvideo.cpp - the SDL windowing-and-drawing facility: plain-memory surfaces, display modes through
// SDL's full-screen mode, copies into the window surface collected per tick, and the prompt.
#include "platform/sdl/sdlvideo.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "host/settings.h"
#include "platform/headless/bitmap.h"
#include "platform/sdl/blit.h"
#include "platform/sdl/frameclock.h"

namespace {
constexpr int kPendingRects = 256;

struct VideoState {
    std::mutex lock;
    SDL_Window* window = nullptr;
    bool foreign = false;
    SDL_Surface* surface = nullptr;     // the window surface, re-fetched after size changes
    bool nativeFormat = false;          // window surface holds 4-byte pixels in the back buffer's order
    std::vector<uint32_t> shadow;       // stands in for the window surface in other formats
    int32_t measuredWidth = 0, measuredHeight = 0;
    int32_t logicalWidth = 0, logicalHeight = 0;
    bool held = false, fullScreenMode = false;
    SDL_Rect pending[kPendingRects];
    int pendingCount = 0;
    bool presentedThisTick = false;
    uint32_t presents = 0;
    uint64_t presentNs = 0;             // processor time spent copying into the window and putting it on screen
    int32_t overrideFullScreen = -1, overrideEnlarged = -1;
    SDLshellHooks hooks{};
};
// Never destroyed: the clock thread may still present while the process exits.
VideoState& vs() {
    static VideoState* s = new VideoState;
    return *s;
}

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

int displayIndex() {
    int i = vs().window ? SDL_GetWindowDisplayIndex(vs().window) : 0;
    return i < 0 ? 0 : i;
}

int32_t bitsOf(Uint32 format) { return static_cast<int32_t>(SDL_BYTESPERPIXEL(format)) * 8; }

// Lock held. Fetches the window surface and decides whether copies go straight into it.
void refreshSurface() {
    VideoState& v = vs();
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

// Lock held. The buffer copies write into, laid out for the logical size.
bool target(BLTtarget* t) {
    VideoState& v = vs();
    if (!v.window || !v.held) return false;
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
    t->logicalWidth = v.logicalWidth > 0 ? v.logicalWidth : t->width;
    t->logicalHeight = v.logicalHeight > 0 ? v.logicalHeight : t->height;
    return true;
}

// Lock held. Converts a written rectangle of the shadow buffer into the window surface.
void convertShadow(const Rect& r) {
    VideoState& v = vs();
    if (v.nativeFormat || !v.surface || v.shadow.empty()) return;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(v.shadow.data()) +
                          (static_cast<size_t>(r.y) * static_cast<size_t>(v.surface->w) + static_cast<size_t>(r.x)) * 4;
    uint8_t* to = static_cast<uint8_t*>(v.surface->pixels) + static_cast<size_t>(r.y) * static_cast<size_t>(v.surface->pitch) +
                  static_cast<size_t>(r.x) * v.surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, v.surface->w * 4, v.surface->format->format, to,
                      v.surface->pitch);
}

// Lock held. Puts the collected rectangles on the screen.
void flushLocked() {
    VideoState& v = vs();
    if (v.pendingCount == 0) return;
    if (v.window && v.surface) {
        if (v.pendingCount > kPendingRects) SDL_UpdateWindowSurface(v.window);
        else SDL_UpdateWindowSurfaceRects(v.window, v.pending, v.pendingCount);
    }
    v.pendingCount = 0;
}

// Lock held. Records a written rectangle; outside a clock callback it goes to the screen at once.
void written(const Rect& r) {
    VideoState& v = vs();
    if (r.w <= 0 || r.h <= 0) return;
    convertShadow(r);
    v.presentedThisTick = true;
    // Runs come row after row: a run under one of the same span joins it, one put instead of two.
    if (v.pendingCount > 0 && v.pendingCount <= kPendingRects) {
        SDL_Rect& last = v.pending[v.pendingCount - 1];
        if (last.x == r.x && last.w == r.w && last.y + last.h == r.y) {
            last.h += r.h;
            if (!CLKonClockThread()) flushLocked();
            return;
        }
    }
    if (v.pendingCount < kPendingRects) v.pending[v.pendingCount] = SDL_Rect{r.x, r.y, r.w, r.h};
    ++v.pendingCount;
    if (!CLKonClockThread()) flushLocked();
}

void currentMode(DisplayModeInfo* out) {
    SDL_DisplayMode m{};
    if (!videoUp() || SDL_GetCurrentDisplayMode(displayIndex(), &m) != 0) {
        *out = DisplayModeInfo{640, 480, 32};
        return;
    }
    *out = DisplayModeInfo{m.w, m.h, bitsOf(m.format)};
}

int enumMode(int32_t index, DisplayModeInfo* out) {
    SDL_DisplayMode m{};
    if (!videoUp() || vs().foreign || index < 0 || index >= SDL_GetNumDisplayModes(displayIndex()) ||
        SDL_GetDisplayMode(displayIndex(), index, &m) != 0)
        return 0;
    *out = DisplayModeInfo{m.w, m.h, bitsOf(m.format)};
    return 1;
}

// The mode a window of ours is switched to is SDL's full-screen display mode; leaving full screen
// restores the desktop's mode. Depth requests alone are ignored (X keeps its depth). When no real
// switch happens (a foreign window, a server with a single mode) the copies keep the requested
// layout and the window shows it scaled, as a monitor shows a lower mode.
int changeMode(int32_t width, int32_t height, int32_t) {
    VideoState& v = vs();
    if (width <= 0 || height <= 0) return 1;
    std::lock_guard<std::mutex> g(v.lock);
    SDL_DisplayMode desk{};
    bool restore = videoUp() && SDL_GetDesktopDisplayMode(displayIndex(), &desk) == 0 && desk.w == width && desk.h == height;
    if (restore) {
        v.logicalWidth = v.measuredWidth;
        v.logicalHeight = v.measuredHeight;
        if (v.window && !v.foreign && v.fullScreenMode) {
            SDL_SetWindowFullscreen(v.window, 0);
            SDL_SetWindowSize(v.window, desk.w, desk.h);
            SDL_SetWindowPosition(v.window, 0, 0);
        }
        v.fullScreenMode = false;
        return 1;
    }
    v.logicalWidth = width;
    v.logicalHeight = height;
    v.fullScreenMode = true;
    if (v.window && !v.foreign) {
        SDL_DisplayMode want{0, width, height, 0, nullptr}, got{};
        if (SDL_GetClosestDisplayMode(displayIndex(), &want, &got)) {
            SDL_SetWindowDisplayMode(v.window, &got);
            SDL_SetWindowFullscreen(v.window, SDL_WINDOW_FULLSCREEN);
        }
    }
    return 1;
}

void desktopMeasure(int32_t* width, int32_t* height, int32_t* depth) {
    SDL_DisplayMode m{};
    if (!videoUp() || SDL_GetDesktopDisplayMode(displayIndex(), &m) != 0) {
        *width = 640, *height = 480, *depth = 32;
        return;
    }
    *width = m.w, *height = m.h, *depth = bitsOf(m.format);
}

// X displays of 8 bits are not offered by SDL's window surfaces: nothing to realise.
void paletteRealize(const uint8_t[256][4]) {}
void paletteRelease() {}

int windowAcquire() {
    std::lock_guard<std::mutex> g(vs().lock);
    vs().held = vs().window != nullptr;
    return vs().held ? 1 : 0;
}

void windowRelease() {
    std::lock_guard<std::mutex> g(vs().lock);
    vs().held = false;
    vs().pendingCount = 0;
}

// Processor time of the calling thread: what presenting costs, without the wait for the server.
int64_t threadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Adds the time from its making to its end to the presentation total (lock held throughout).
struct PresentTimer {
    int64_t start = threadCpuNs();
    ~PresentTimer() { vs().presentNs += static_cast<uint64_t>(threadCpuNs() - start); }
};

int windowCopy(const Surface* back, Rect r, int32_t wx, int32_t wy) {
    std::lock_guard<std::mutex> g(vs().lock);
    PresentTimer timer;
    BLTtarget t;
    if (!target(&t)) return 0;
    written(BLTcopy(t, back, r, wx, wy));
    return 1;
}

// Stretches follow the window: the size measured at start maps onto the window's size now.
int windowStretch(const Surface* back, int32_t width, int32_t height) {
    std::lock_guard<std::mutex> g(vs().lock);
    PresentTimer timer;
    BLTtarget t;
    if (!target(&t)) return 0;
    written(BLTstretch(t, back, width, height));
    return 1;
}

void windowRaise() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (vs().window && !vs().foreign && (SDL_GetWindowFlags(vs().window) & SDL_WINDOW_SHOWN)) SDL_RaiseWindow(vs().window);
}

void windowShow() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (!vs().window || vs().foreign) return;
    SDL_ShowWindow(vs().window);
    SDL_RaiseWindow(vs().window);
    refreshSurface();
}

// The start measures the window right after it has read the settings: the place where settings
// given on the command line replace the file's.
void windowMeasure(int32_t* width, int32_t* height) {
    VideoState& v = vs();
    if (v.overrideFullScreen >= 0) settings.fullScreen = v.overrideFullScreen;
    if (v.overrideEnlarged >= 0) settings.enlarged = v.overrideEnlarged;
    std::lock_guard<std::mutex> g(v.lock);
    int w = 0, h = 0;
    if (v.window) SDL_GetWindowSize(v.window, &w, &h);
    *width = w, *height = h;
    v.measuredWidth = w, v.measuredHeight = h;
    if (!v.fullScreenMode) v.logicalWidth = w, v.logicalHeight = h;
}

void windowClose(int32_t code) {
    if (vs().hooks.windowClose) vs().hooks.windowClose(code);
}

void postQuit(int32_t code) {
    if (vs().hooks.postQuit) vs().hooks.postQuit(code);
}

int askRetryCancel(const char* text) {
    static constexpr SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    // The lock stays held while the box is up, so the window thread waits as behind a modal box.
    std::lock_guard<std::mutex> g(vs().lock);
    SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, vs().window, "", text, 2, buttons, nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        SDL_Log("askRetryCancel : %s", SDL_GetError());
        return 0;
    }
    return answer == 1 ? 1 : 0;
}
}  // namespace

constinit const PlatformVideo SDLvideo = {
    "sdl", MEMbitmapCreate, MEMbitmapDestroy, MEMfillRect, MEMblockCopy,
    currentMode, enumMode, changeMode, desktopMeasure, paletteRealize, paletteRelease,
    windowAcquire, windowRelease, windowCopy, windowStretch,
    windowRaise, windowShow, windowMeasure, windowClose, postQuit, askRetryCancel,
};

std::mutex& SDLvideoLock() { return vs().lock; }

void SDLvideoAttach(SDL_Window* window, bool foreign) {
    std::lock_guard<std::mutex> g(vs().lock);
    vs().window = window;
    vs().foreign = foreign;
    vs().surface = nullptr;
    if (foreign) refreshSurface();
}

void SDLvideoDetach() {
    std::lock_guard<std::mutex> g(vs().lock);
    vs().window = nullptr;
    vs().surface = nullptr;
    vs().held = false;
    vs().pendingCount = 0;
}

void SDLvideoSizeChanged() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (vs().window) refreshSurface();
}

void SDLvideoExposed() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (vs().window && vs().surface) SDL_UpdateWindowSurface(vs().window);
}

void SDLvideoFlush() {
    std::lock_guard<std::mutex> g(vs().lock);
    PresentTimer timer;
    flushLocked();
    if (vs().presentedThisTick) ++vs().presents;
    vs().presentedThisTick = false;
}

void SDLvideoSetOverrides(int32_t fullScreen, int32_t enlarged) {
    vs().overrideFullScreen = fullScreen;
    vs().overrideEnlarged = enlarged;
}

void SDLvideoSetShellHooks(const SDLshellHooks& hooks) { vs().hooks = hooks; }

uint32_t SDLvideoPresentCount() {
    std::lock_guard<std::mutex> g(vs().lock);
    return vs().presents;
}

uint64_t SDLvideoPresentNs() {
    std::lock_guard<std::mutex> g(vs().lock);
    return vs().presentNs;
}
