// sdlvideo.cpp - the SDL windowing-and-drawing facility: surfaces (shared with the X server where they
// may be shown 1:1), display modes through SDL's full-screen mode, presentation and the prompt.
#include "platform/sdl/sdlvideo.h"

#include <SDL.h>

#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/debug.h"
#include "platform/headless/bitmap.h"
#include "platform/posix/frameclock.h"
#include "platform/sdl/monitors.h"
#include "platform/sdl/renderpresent.h"
#include "platform/sdl/sdlsyswm.h"
#include "platform/sdl/surfacepresent.h"
#include "platform/wayland/wlpresent.h"
#include "platform/x11/xpresent.h"

namespace {
// 32-bit surfaces at least this large may be shown 1:1: their memory is shared with the X server.
constexpr int32_t kSharedWidth = 640, kSharedHeight = 480;

struct VideoState {
    std::mutex lock;
    std::atomic<int> mainWaiting{0};    // main-thread holds asked for and not yet taken (SDLmainLock)
    SDL_Window* window = nullptr;
    bool foreign = false;
    bool x11 = false;                   // presenting on the X11 connection of its own, else through SDL
    bool rp = false;                    // presenting through SDL's renderer (a GPU, or Wayland without wl_shm)
    bool wl = false;                    // presenting on Wayland from buffers of its own
    bool forceRenderer = false;         // YUKIWARI_PRESENT=gpu: the renderer whatever GL is under it
    std::vector<SDL_Window*> extra;     // more windows of the saver (one per monitor under Wayland)
    int32_t measuredWidth = 0, measuredHeight = 0;
    int32_t logicalWidth = 0, logicalHeight = 0;
    bool held = false, fullScreenMode = false;
    bool presentedThisTick = false;
    bool stats = false, timing = false;
    int64_t timerStartNs = 0;
    uint32_t presents = 0;
    uint64_t presentNs = 0;             // processor time spent putting pictures on the screen
    SDLshellHooks hooks{};
    // The presentation choices, and full screen asked for but not switched to (the picture is then
    // scaled over the monitors by the choices).
    PresentChoice choice{};
    bool enlarged = false;
    bool switchRefused = false;
    std::vector<BLTview> views;
    bool viewsOn = false;
};
// Never destroyed: the clock thread may still present while the process exits.
VideoState& vs() {
    static VideoState* s = new VideoState;
    return *s;
}

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
void relayout();

int displayIndex() {
    int i = vs().window ? SDL_GetWindowDisplayIndex(vs().window) : 0;
    return i < 0 ? 0 : i;
}

int32_t bitsOf(Uint32 format) { return static_cast<int32_t>(SDL_BYTESPERPIXEL(format)) * 8; }

// Surface memory: shared with the X server where the window may show the surface 1:1.
int bitmapCreate(SurfaceBits* s, int32_t rowLength) {
    if (rowLength <= 0 || s->height <= 0) return 0;
    size_t bytes = static_cast<size_t>(rowLength) * static_cast<size_t>(s->height);
    if (bytes / static_cast<size_t>(s->height) != static_cast<size_t>(rowLength)) return 0;
    void* shared = nullptr;
    {
        std::lock_guard<std::mutex> g(vs().lock);
        if (vs().x11) shared = X11presentAllocPixels(*s, bytes, kSharedWidth, kSharedHeight);
    }
    if (!shared) return HLbitmapCreate(s, rowLength);
    s->pixels = static_cast<uint8_t*>(shared);
    s->bitmap = s->context = shared;
    return 1;
}

void bitmapDestroy(SurfaceBits* s) {
    bool shared;
    {
        std::lock_guard<std::mutex> g(vs().lock);
        shared = X11presentFreePixels(s->bitmap);
    }
    if (!shared) {
        HLbitmapDestroy(s);
        return;
    }
    s->bitmap = s->context = nullptr;
    s->pixels = s->row0 = nullptr;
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
// restores the desktop's mode. Depth requests alone are ignored (X keeps its depth). The switch is
// made only to exactly the requested size; when it cannot be made (a foreign window, a driver that
// has no such mode or switches none, or the choice not to switch) the copies keep the requested
// layout and the picture is scaled over the monitors by the scaling choice.
int changeMode(int32_t width, int32_t height, int32_t) {
    VideoState& v = vs();
    if (width <= 0 || height <= 0) return 1;
    std::lock_guard<std::mutex> g(v.lock);
    SDL_DisplayMode desk{};
    bool restore = videoUp() && SDL_GetDesktopDisplayMode(displayIndex(), &desk) == 0 && desk.w == width && desk.h == height;
    if (restore) {
        v.logicalWidth = v.measuredWidth;
        v.logicalHeight = v.measuredHeight;
        if (v.window && !v.foreign && v.fullScreenMode && !v.switchRefused) {
            SDL_SetWindowFullscreen(v.window, 0);
            SDL_SetWindowSize(v.window, desk.w, desk.h);
            SDL_SetWindowPosition(v.window, 0, 0);
        }
        v.fullScreenMode = v.switchRefused = false;
        relayout();
        return 1;
    }
    v.logicalWidth = width;
    v.logicalHeight = height;
    v.fullScreenMode = true;
    const char* why = nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_DisplayMode want{0, width, height, 0, nullptr}, got{};
    if (!v.window) why = nullptr;
    else if (v.choice.modeSwitch == 0) why = "";
    else if (v.foreign) why = "the window is another program's";
    else if (!driver || std::strcmp(driver, "x11") != 0) why = "the video driver switches no modes";
    else if (!SDL_GetClosestDisplayMode(displayIndex(), &want, &got) || got.w != width || got.h != height) why = "the display has no such mode";
    else if (SDL_SetWindowDisplayMode(v.window, &got) != 0 || SDL_SetWindowFullscreen(v.window, SDL_WINDOW_FULLSCREEN) != 0)
        why = SDL_GetError();
    v.switchRefused = why != nullptr;
    if (why && *why) {
        char line[256];
        SDL_snprintf(line, sizeof line, "changeMode : %dx%d refused (%s), the picture is scaled instead\n", width, height, why);
        PLTdebugOutput(line);
    }
    relayout();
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
    if (vs().x11) X11presentForgetBack();
    else if (vs().rp) SDLrenderForgetBack();
    else if (vs().wl) WLpresentForgetBack();
    else SDLsurfaceDropPending();
}

// Processor time of the calling thread: what presenting costs, without the wait for the server.
int64_t threadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Presentation time, with YUKIWARI_STATS: from a tick's first presentation to the end of its flush
// (the clock reads are system calls: two a tick), or around one presentation outside ticks.
void timerStart() {
    VideoState& v = vs();
    if (v.stats && !v.timing) {
        v.timing = true;
        v.timerStartNs = threadCpuNs();
    }
}
void timerStop() {
    VideoState& v = vs();
    if (!v.timing) return;
    v.presentNs += static_cast<uint64_t>(threadCpuNs() - v.timerStartNs);
    v.timing = false;
}

// The saver's windows as the Wayland presentation sees them: SDL's handles, the corner and size in
// units, the size in real pixels.
std::vector<WLwindow> waylandWindows() {
    std::vector<SDL_Window*> all{vs().window};
    all.insert(all.end(), vs().extra.begin(), vs().extra.end());
    std::vector<WLwindow> out;
    for (SDL_Window* w : all) {
        const SDLwaylandWindow h = SDLwaylandOf(w);
        WLwindow g{h.display, h.surface, 0, 0, 0, 0, 0, 0};
        SDL_GetWindowPosition(w, &g.x, &g.y);
        SDL_GetWindowSize(w, &g.unitWidth, &g.unitHeight);
#if SDL_VERSION_ATLEAST(2, 26, 0)
        SDL_GetWindowSizeInPixels(w, &g.pixelWidth, &g.pixelHeight);
#else
        SDL_GL_GetDrawableSize(w, &g.pixelWidth, &g.pixelHeight);
#endif
        out.push_back(g);
    }
    return out;
}

// A window's scale may change without a size event (an output's scale changed, or the window entered
// an output of another scale): the sizes are looked at before every flush.
bool waylandFlush() {
    if (WLpresentResize(waylandWindows())) relayout();
    return WLpresentFlush();
}

// End of a presentation operation: outside clock callbacks it is on the screen at once.
void presented() {
    if (CLKonClockThread()) return;
    if (vs().x11) X11presentFlush(true);
    if (vs().rp) vs().presentedThisTick |= SDLrenderFlush();
    if (vs().wl) vs().presentedThisTick |= waylandFlush();
    timerStop();
}

// Whether the picture is placed by views over the monitors, and which: the real mode switch, the
// small window and today's forms with the default choices keep their own exact paths.
void relayout() {
    VideoState& v = vs();
    v.viewsOn = false;
    if (v.rp || v.wl) {
        // The renderer and the Wayland presentation draw views only: today's forms are views too.
        const PresentChoice& c = v.choice;
        PresentScaling scaling = c.scaling;
        PresentMonitors monitors = c.monitors;
        if (v.fullScreenMode && !v.switchRefused) scaling = SCALE_STRETCH, monitors = MONITORS_SPAN;   // the window is the mode
        else if (!v.fullScreenMode && !v.enlarged) scaling = SCALE_CENTRE;
        int32_t w = 0, h = 0;
        // Under Wayland every window is one output; a renderer's single window is split by the monitors.
        std::vector<BLTmonitor> m = v.wl ? WLpresentMonitors(&w, &h) : SDLrenderMonitors(&w, &h);
        if (v.rp && v.extra.empty()) m = SDLwindowMonitors(v.window);
        v.views = BLTlayout(w, h, m, monitors, scaling);
        if (v.wl) WLpresentSetViews(v.views, c.filter);
        else SDLrenderSetViews(v.views, c.filter);
        return;
    }
    if (v.window && v.measuredWidth >= 640 && v.measuredHeight >= 480) {
        const PresentChoice& c = v.choice;
        PresentScaling scaling = c.scaling;
        if (v.fullScreenMode) v.viewsOn = v.switchRefused;
        else if (v.enlarged) v.viewsOn = c.monitors != MONITORS_SPAN || c.scaling != SCALE_STRETCH || c.filter != FILTER_SHARP;
        else {
            v.viewsOn = c.monitors != MONITORS_SPAN;   // windowed: a centred 1:1 copy on each monitor
            scaling = SCALE_CENTRE;
        }
        if (v.viewsOn) {
            int w = 0, h = 0;
            SDL_GetWindowSize(v.window, &w, &h);
            v.views = BLTlayout(w, h, SDLwindowMonitors(v.window), c.monitors, scaling);
            v.viewsOn = !v.views.empty();
        }
    }
    if (v.x11) X11presentSetViews(v.viewsOn ? &v.views : nullptr, v.choice.filter);
}

// SDL's renderer for every window of the saver; v.rp says whether that worked.
void openRenderer() {
    VideoState& v = vs();
    std::vector<SDLrenderWindow> all{{v.window, 0, 0}};
    for (SDL_Window* w : v.extra) all.push_back(SDLrenderWindow{w, 0, 0});
    for (SDLrenderWindow& w : all) SDL_GetWindowPosition(w.window, &w.x, &w.y);
    v.rp = SDLrenderOpen(all);
    if (!v.rp) std::fprintf(stderr, "yukiwari: no renderer for the window: %s\n", SDL_GetError());
    if (v.rp && v.stats) std::fprintf(stderr, "yukiwari-stats: renderer=%s\n", SDLrenderRendererName());
    SDLrenderSetVerify(std::getenv("YUKIWARI_VERIFY") != nullptr);
}

// The saver's windows presented from buffers of its own: v.wl says whether that worked.
void openWayland() {
    VideoState& v = vs();
    std::string why;
    v.wl = WLpresentOpen(waylandWindows(), &why);
    if (!v.wl) {
        std::fprintf(stderr, "yukiwari: no shared-memory presentation on Wayland (%s): SDL's renderer instead\n", why.c_str());
        return;
    }
    if (v.stats) std::fprintf(stderr, "yukiwari-stats: presentation=%s\n", WLpresentDescription().c_str());
    WLpresentSetVerify(std::getenv("YUKIWARI_VERIFY") != nullptr);
}

void closeWayland() {
    VideoState& v = vs();
    if (!v.wl) return;
    if (v.stats) {
        uint32_t commits = 0, waits = 0;
        uint64_t copied = 0, damaged = 0;
        WLpresentCounts(&commits, &waits, &copied, &damaged);
        std::fprintf(stderr, "yukiwari-stats: wayland commits=%u all-buffers-held=%u copied-pixels=%llu damaged-pixels=%llu\n",
                     commits, waits, static_cast<unsigned long long>(copied), static_cast<unsigned long long>(damaged));
    }
    WLpresentClose();
    v.wl = false;
}

int windowCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy) {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    if (!v.window || !v.held) return 0;
    timerStart();
    if (v.rp || v.wl) {
        const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.w >= back->width && r.y + r.h >= back->height;
        if (v.wl) WLpresentPresent(back, whole);
        else SDLrenderPresent(back, whole);
        presented();
        return 1;
    }
    int done = v.x11 ? X11presentCopy(back, r, wx, wy, v.logicalWidth, v.logicalHeight)
                     : SDLsurfaceCopy(back, r, wx, wy, v.logicalWidth, v.logicalHeight);
    v.presentedThisTick |= done != 0;
    presented();
    return done;
}

// Stretches follow the window: the size measured at start maps onto the window's size now.
int windowStretch(const SurfaceBits* back, int32_t width, int32_t height) {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    if (!v.window || !v.held) return 0;
    timerStart();
    if (v.rp || v.wl) {
        if (v.wl) WLpresentPresent(back, true);
        else SDLrenderPresent(back, true);
        presented();
        return 1;
    }
    int done = v.x11 ? X11presentStretch(back, width, height, v.logicalWidth, v.logicalHeight)
                     : SDLsurfaceStretch(back, width, height, v.logicalWidth, v.logicalHeight);
    v.presentedThisTick |= done != 0;
    presented();
    return done;
}

void windowRaise() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (vs().window && !vs().foreign && (SDL_GetWindowFlags(vs().window) & SDL_WINDOW_SHOWN)) SDL_RaiseWindow(vs().window);
}

void windowShow() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (!vs().window || vs().foreign) return;
    SDL_ShowWindow(vs().window);
    for (SDL_Window* w : vs().extra) SDL_ShowWindow(w);
    SDL_RaiseWindow(vs().window);
    if (vs().x11) X11presentSizeChanged();
    else if (vs().rp) {
        SDLrenderSizeChanged();
        relayout();
    } else if (vs().wl) {
        WLpresentShown();
        WLpresentResize(waylandWindows());
        relayout();
    } else SDLsurfaceSizeChanged();
}

void windowMeasure(int32_t* width, int32_t* height) {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    int w = 0, h = 0;
    if (v.window) SDL_GetWindowSize(v.window, &w, &h);
    *width = w, *height = h;
    v.measuredWidth = w, v.measuredHeight = h;
    if (!v.fullScreenMode) v.logicalWidth = w, v.logicalHeight = h;
    relayout();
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
    "sdl", bitmapCreate, bitmapDestroy, HLfillRect, HLblockCopy,
    currentMode, enumMode, changeMode, desktopMeasure, paletteRealize, paletteRelease,
    windowAcquire, windowRelease, windowCopy, windowStretch,
    windowRaise, windowShow, windowMeasure, windowClose, postQuit, askRetryCancel,
};

std::mutex& SDLvideoLock() { return vs().lock; }

void SDLvideoAttach(SDL_Window* window, bool foreign) {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    v.window = window;
    v.foreign = foreign;
    v.stats = std::getenv("YUKIWARI_STATS") != nullptr;
    // YUKIWARI_PRESENT=sdl keeps to SDL's window surface, =gpu to SDL's renderer (tests of those paths).
    const char* present = std::getenv("YUKIWARI_PRESENT");
    const char* driver = SDL_GetCurrentVideoDriver();
    v.forceRenderer = present && std::strcmp(present, "gpu") == 0 && !foreign;
    // Under Wayland SDL gives a window surface only through GL: the saver's own buffers are the way to
    // the screen, else SDL's renderer.
    const bool wayland = driver && std::strcmp(driver, "wayland") == 0;
    v.rp = v.wl = false;
    if (wayland && !v.forceRenderer) openWayland();
    if (!v.wl && (v.forceRenderer || wayland)) openRenderer();
    const SDLx11Window x = SDLx11Of(window);
    v.x11 = !v.rp && !v.wl && !(present && std::strcmp(present, "sdl") == 0) && X11presentOpen(x.display, x.window);
    if (v.x11) X11presentSetVerify(std::getenv("YUKIWARI_VERIFY") != nullptr);
    SDLsurfaceAttach(v.x11 || v.rp || v.wl ? nullptr : window);
    if (foreign && !v.x11) SDLsurfaceSizeChanged();
}

void SDLvideoSetExtraWindows(const std::vector<SDL_Window*>& windows) {
    std::lock_guard<std::mutex> g(vs().lock);
    vs().extra = windows;
}

void SDLvideoDetach() {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    v.window = nullptr;
    v.held = false;
    if (v.x11) X11presentClose();
    if (v.rp) SDLrenderClose();
    v.rp = false;
    closeWayland();
    v.extra.clear();
    SDLsurfaceAttach(nullptr);
}

void SDLvideoSizeChanged() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (!vs().window) return;
    if (vs().x11) X11presentSizeChanged();
    else if (vs().rp) SDLrenderSizeChanged();
    else if (vs().wl) WLpresentResize(waylandWindows());
    else SDLsurfaceSizeChanged();
    if (vs().viewsOn || vs().rp || vs().wl) relayout();
}

void SDLvideoExposed() {
    std::lock_guard<std::mutex> g(vs().lock);
    if (!vs().window) return;
    if (vs().x11) X11presentExposed();
    else if (vs().rp) SDLrenderExposed();
    else if (vs().wl) WLpresentExposed();
    else SDLsurfaceExposed();
}

bool SDLvideoFlush() {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    if (v.x11) X11presentFlush(false);
    else if (v.rp) v.presentedThisTick = SDLrenderFlush();
    else if (v.wl) v.presentedThisTick |= waylandFlush();
    else SDLsurfaceFlush();
    timerStop();
    if (v.presentedThisTick) ++v.presents;
    v.presentedThisTick = false;
    return !v.x11;
}

SDLmainLock::SDLmainLock() {
    vs().mainWaiting.fetch_add(1);
    vs().lock.lock();
    vs().mainWaiting.fetch_sub(1);
}

SDLmainLock::~SDLmainLock() { vs().lock.unlock(); }

void SDLvideoBeforeTick() {
    while (vs().mainWaiting.load() > 0) std::this_thread::yield();
    std::lock_guard<std::mutex> g(vs().lock);
    if (vs().x11) X11presentBeforeWrite();
}

void SDLvideoSetPresentation(const PresentChoice& choice, bool enlarged) {
    VideoState& v = vs();
    std::lock_guard<std::mutex> g(v.lock);
    v.choice = choice;
    v.enlarged = enlarged;
    // Choices beyond the exact forms go to the GPU where there is a real one: Mesa's software GL would
    // cost more than the software path (the forms of the default choices always keep that path).
    const PresentChoice d{};
    const bool exactForms = choice.scaling == d.scaling && choice.filter == d.filter && choice.monitors == d.monitors &&
                            choice.modeSwitch == d.modeSwitch;
    const char* present = std::getenv("YUKIWARI_PRESENT");
    if (!v.rp && v.window && !v.foreign && !exactForms && !present && SDLrenderHardwareGL()) {
        if (v.x11) X11presentClose();
        v.x11 = false;
        const bool wasWayland = v.wl;
        closeWayland();
        SDLsurfaceAttach(nullptr);
        openRenderer();
        if (!v.rp && wasWayland) {
            openWayland();   // no renderer after all: the buffers of our own as before
        } else if (!v.rp) {
            const SDLx11Window x = SDLx11Of(v.window);
            v.x11 = X11presentOpen(x.display, x.window);   // no renderer after all: the software path as before
            SDLsurfaceAttach(v.x11 ? nullptr : v.window);
        }
    }
    relayout();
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

void SDLvideoVerifyCounts(uint32_t* compared, uint32_t* differed) {
    std::lock_guard<std::mutex> g(vs().lock);
    *compared = *differed = 0;
    if (vs().x11) X11presentVerifyCounts(compared, differed);
    if (vs().rp) SDLrenderVerifyCounts(compared, differed);
    if (vs().wl) WLpresentVerifyCounts(compared, differed);
}
