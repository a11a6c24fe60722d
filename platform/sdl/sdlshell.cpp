// sdlshell.cpp - the window shell on SDL: window creation, the message loop on the main thread,
// close requests from input, signals, the host window's end or a fatal exit, and the exit status.
#include "platform/sdl/sdlshell.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/closerules.h"
#include "platform/posix/frameclock.h"
#include "platform/shell.h"
#include "platform/sdl/sdlsyswm.h"
#include "platform/sdl/sdlvideo.h"
#include "platform/x11/x11connection.h"
#include "platform/x11/x11handover.h"
#include "platform/x11/x11windows.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {
constexpr const char* kSaverTitle = "Screen Saver";
constexpr const char* kWindowClass = "yukiwari";

struct ShellState {
    ShellClient client{};
    SDL_Window* window = nullptr;
    std::vector<SDL_Window*> more;   // the saver's other windows (one per output under Wayland)
    uint64_t foreignXid = 0;
    CloseRules rules{};
    bool created = false, closed = false, closeRequested = false;
    bool focusCheck = false;   // a window of several lost the focus: does another one have it now?
    // Under Wayland a client learns where the pointer is only when it enters one of its windows: the
    // close rule's reference is then the first position reported.
    bool referenceUnknown = false;
    int motionX = 0, motionY = 0;   // the desktop position of the window the last motion came in
    bool quitPosted = false;
    int32_t quitCode = 0;
    int wake[2] = {-1, -1};
    std::thread::id mainThread;
    // A close asked for by the clock thread (fatalExit inside a tick): done on the main thread.
    std::mutex m;
    std::condition_variable cv;
    bool remoteClose = false, remoteDone = false;
    uint32_t startMs = 0;
};
ShellState& sh() {
    static ShellState* s = new ShellState;
    return *s;
}
volatile sig_atomic_t signalled = 0;

void wakeMain() {
    if (sh().wake[1] >= 0) {
        char c = 1;
        ssize_t r = write(sh().wake[1], &c, 1);
        (void)r;
    }
}

void onSignal(int) {
    signalled = 1;
    wakeMain();
}

void installSignals() {
    if (sh().wake[0] < 0 && pipe2(sh().wake, O_CLOEXEC | O_NONBLOCK) != 0) sh().wake[0] = sh().wake[1] = -1;
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SIGQUIT (Ctrl-\ in a terminal) too: every orderly end restores the display mode.
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(s, &sa, nullptr);
}

void postQuit(int32_t code) {
    // The loop ends with the first quit request: the shell's own, made before the destruction message.
    if (!sh().quitPosted) sh().quitCode = code;
    sh().quitPosted = true;
    wakeMain();
}

intptr_t send(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!sh().created || sh().closed) return 0;
    return sh().client.windowProc(sh().window, message, wparam, lparam);
}

intptr_t defaultProc(void*, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    int32_t sx = 0, sy = 0;
    if (message == SHELL_MSG_MOUSEMOVE) {
        sx = static_cast<int32_t>(static_cast<uint32_t>(lparam) & 0xFFFFu) + sh().motionX;
        sy = static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFFu) + sh().motionY;
    }
    if (CLOSEjudge(&sh().rules, message, wparam, sx, sy)) sh().closeRequested = true;
    return 0;
}

void takeMouseReference() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    sh().rules.refX = x;
    sh().rules.refY = y;
    const char* driver = SDL_GetCurrentVideoDriver();
    sh().referenceUnknown = driver && std::strcmp(driver, "wayland") == 0;
}

void printStats() {
    if (!std::getenv("YUKIWARI_STATS")) return;
    uint32_t ms = platformTimer->nowMs() - sh().startMs;
    uint32_t presents = SDLvideoPresentCount();
    double seconds = ms / 1000.0;
    double presentMs = presents ? static_cast<double>(SDLvideoPresentNs()) / 1e6 / presents : 0.0;
    uint32_t compared = 0, differed = 0;
    SDLvideoVerifyCounts(&compared, &differed);
    const uint32_t drawn = sh().client.drawnFrames();
    char figures[160] = "";
    sh().client.reportFigures(figures, sizeof figures);
    std::fprintf(stderr,
                 "yukiwari-stats: seconds=%.2f callbacks=%u drawn=%u presents=%u fps=%.1f present-ms=%.3f verified=%u "
                 "differed=%u%s\n",
                 seconds, CLKcallbackCount(), drawn, presents, seconds > 0 ? drawn / seconds : 0.0, presentMs, compared,
                 differed, figures);
}

// Destroys the window the way a close request does: the shell's quit request, the destruction
// message (with no clock callback running meanwhile), then the SDL window itself. Main thread only.
void closeWindow() {
    ShellState& s = sh();
    if (!s.closed) {
        printStats();
        postQuit(0);
        CLKhold();
        if (s.created) s.client.windowProc(s.window, SHELL_MSG_DESTROY, 0, 0);
        s.closed = true;
        CLKrelease();
        SDLvideoDetach();
        SDLmainLock g;
        if (s.window) SDL_DestroyWindow(s.window);
        for (SDL_Window* w : s.more) SDL_DestroyWindow(w);
        s.window = nullptr;
        s.more.clear();
    }
    std::unique_lock<std::mutex> g(s.m);
    if (s.remoteClose && !s.remoteDone) {
        // The clock thread ends the process as soon as it hears back; leave SDL in its first state.
        g.unlock();
        SDL_Quit();
        g.lock();
        s.remoteDone = true;
        s.cv.notify_all();
        for (;;) s.cv.wait(g);
    }
}

// fatalExit's close request: synchronous, from whichever thread called it.
void windowClose(int32_t) {
    ShellState& s = sh();
    if (std::this_thread::get_id() == s.mainThread) {
        closeWindow();
        SDL_Quit();   // the process ends next: leave the display as it was
        return;
    }
    CLKpark(true);
    std::unique_lock<std::mutex> g(s.m);
    s.remoteClose = true;
    wakeMain();
    s.cv.wait(g, [&] { return s.remoteDone; });
}

void afterTick() {
    // Events SDL's connection read while presenting sit in its queue, not on the socket: let the loop look.
    if (SDLvideoFlush()) wakeMain();
    // From the tenth callback on the mouse counts: tests wait for this line before they move it.
    // The environment is looked at once: a walk through it on every tick is not free.
    static bool told = false;
    if (!told && sh().client.ticks() >= 10) {
        told = true;
        if (std::getenv("YUKIWARI_STATS")) std::fputs("yukiwari-stats: mouse-ready\n", stderr);
    }
}

uint32_t buttonMessage(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return SHELL_MSG_LBUTTONDOWN;
    case SDL_BUTTON_RIGHT: return SHELL_MSG_RBUTTONDOWN;
    case SDL_BUTTON_MIDDLE: return SHELL_MSG_MBUTTONDOWN;
    default: return 0;
    }
}

void dispatch(const SDL_Event& e) {
    ShellState& s = sh();
    switch (e.type) {
    case SDL_QUIT:
        s.closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (s.rules.saver) s.closeRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDLvideoSizeChanged();
            // A display-mode change moves the pointer with it: measure from where it is now.
            if (s.rules.saver) takeMouseReference();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            SDLvideoExposed();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // With a window per monitor the focus may only move to another of them.
            if (s.more.empty()) send(SHELL_MSG_ACTIVATEAPP, 0, 0);
            else s.focusCheck = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        send((e.key.keysym.mod & KMOD_ALT) ? SHELL_MSG_SYSKEYDOWN : SHELL_MSG_KEYDOWN, static_cast<uintptr_t>(e.key.keysym.sym), 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (uint32_t m = buttonMessage(e.button.button)) send(m, 0, CLOSEpackPoint(e.button.x, e.button.y));
        break;
    case SDL_MOUSEWHEEL:
        send(SHELL_MSG_MOUSEWHEEL, 0, 0);
        break;
    case SDL_MOUSEMOTION: {
        // Positions are the window's own: with a window per monitor, each has its place on the desktop.
        int wx = 0, wy = 0;
        {
            SDLmainLock g;
            SDL_Window* w = SDL_GetWindowFromID(e.motion.windowID);
            if (w || s.window) SDL_GetWindowPosition(w ? w : s.window, &wx, &wy);
        }
        s.motionX = wx, s.motionY = wy;
        if (s.referenceUnknown && s.rules.saver) {
            s.rules.refX = e.motion.x + wx;
            s.rules.refY = e.motion.y + wy;
            s.referenceUnknown = false;
        }
        send(SHELL_MSG_MOUSEMOVE, 0, CLOSEpackPoint(e.motion.x, e.motion.y));
        break;
    }
    case SDL_SYSWMEVENT:
        if (s.foreignXid && X11isDestroyed(SDLx11Event(e), s.foreignXid)) s.closeRequested = true;
        break;
    default:
        break;
    }
}

int messageLoop() {
    ShellState& s = sh();
    int xfd = X11connectionFd(SDLx11Of(s.window).display);
    while (!s.quitPosted) {
        {
            std::lock_guard<std::mutex> g(s.m);
            if (s.remoteClose) s.closeRequested = true;
        }
        if (signalled || (s.foreignXid && X11sawErrorOn(s.foreignXid))) s.closeRequested = true;
        {
            SDLmainLock g;
            SDL_PumpEvents();
        }
        SDL_Event e;
        while (!s.closeRequested && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) dispatch(e);
        if (s.focusCheck && !s.closeRequested) {
            s.focusCheck = false;
            SDL_Window* f = SDL_GetKeyboardFocus();
            if (f != s.window && std::find(s.more.begin(), s.more.end(), f) == s.more.end()) send(SHELL_MSG_ACTIVATEAPP, 0, 0);
        }
        if (s.closeRequested) closeWindow();
        if (s.quitPosted) break;
        pollfd fds[2] = {{s.wake[0], POLLIN, 0}, {xfd, POLLIN, 0}};
        poll(fds, xfd >= 0 ? 2 : 1, 100);
        char buf[64];
        while (s.wake[0] >= 0 && read(s.wake[0], buf, sizeof buf) > 0) {
        }
    }
    if (!s.closed) closeWindow();
    platformTimer->shutdown();
    SDL_Quit();
    return s.quitCode;
}

// Wayland where the session has a Wayland display (its X server, where there is one, is there for
// older programs: drawn through it the picture would be scaled and composited once more), or where
// SDL_VIDEODRIVER asks for it; else X11. Windows of other programs are X windows.
bool useWayland(bool foreign) {
    if (foreign) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return std::strcmp(asked, "wayland") == 0;
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return w && *w;
}

// The program's own X connection, opened before SDL's and kept to the end. One line and false
// when there is no display.
bool openX11() {
    std::string why;
    if (X11open(&why)) return true;
    std::fprintf(stderr, "yukiwari: cannot open the display: %s\n", why.c_str());
    return false;
}

bool startVideo(const ShellClient& client, bool foreign) {
    sh().client = client;
    installSignals();
    sh().mainThread = std::this_thread::get_id();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");   // else the window surface goes through software GL
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only a driver that shows something: SDL would otherwise fall back to an offscreen one and run
    // unseen for ever.
    const char* driver = useWayland(foreign) ? "wayland" : "x11";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "yukiwari: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    const char* got = SDL_GetCurrentVideoDriver();
    if (!got || std::strcmp(got, driver) != 0) {
        std::fprintf(stderr, "yukiwari: cannot open the display: SDL's %s driver is not available\n", driver);
        SDL_Quit();
        return false;
    }
    X11installErrorHandler();
    platformVideo = &SDLvideo;
    platformTimer = &CLKtimer;
    client.setDefaultProc(defaultProc);
    SDLvideoSetShellHooks(SDLshellHooks{windowClose, postQuit});
    CLKsetBeforeCallback(SDLvideoBeforeTick);
    CLKsetAfterCallback(afterTick);
    return true;
}

int runWindow() {
    ShellState& s = sh();
    s.startMs = platformTimer->nowMs();
    s.created = true;   // the creation message may already close the window (fatalExit)
    s.client.windowProc(s.window, SHELL_MSG_CREATE, 0, 0);
    return messageLoop();
}
}  // namespace

int SDLrunSaver(const ShellClient& client) {
    if (!useWayland(false)) {
        if (!openX11()) return 1;
        // A saver runs already: it comes to the front and this run ends, as on the other system.
        if (X11raiseOther(kSaverTitle, kWindowClass, 0)) return 0;
    }
    if (!startVideo(client, false)) return 1;
    ShellState& s = sh();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "wayland") == 0) {
        // A Wayland window covers one output: one full-screen window on each, in real pixels.
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) != 0) continue;
            SDL_Window* w = SDL_CreateWindow(kSaverTitle, b.x, b.y, b.w, b.h,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS |
                                                 SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!w) continue;
            if (!s.window) s.window = w;
            else s.more.push_back(w);
        }
        SDLvideoSetExtraWindows(s.more);
    }
    SDL_Rect all{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0) SDL_UnionRect(&all, &b, &all);
    }
    if (all.w <= 0 || all.h <= 0) all = SDL_Rect{0, 0, 640, 480};
    if (!s.window)
        s.window = SDL_CreateWindow(kSaverTitle, all.x, all.y, all.w, all.h,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (!s.window) {
        std::fprintf(stderr, "yukiwari: cannot create the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    s.rules.saver = true;
    takeMouseReference();
    SDL_ShowCursor(SDL_DISABLE);
    SDLvideoAttach(s.window, false);
    return runWindow();
}

int SDLrunForeign(const ShellClient& client, uint64_t xid) {
    if (!openX11()) return 1;
    if (!X11windowExists(xid)) {
        std::fprintf(stderr, "yukiwari: no window 0x%llx\n", static_cast<unsigned long long>(xid));
        return -1;
    }
    if (!startVideo(client, true)) return 1;
    ShellState& s = sh();
    s.window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(xid)));
    if (!s.window) {
        std::fprintf(stderr, "yukiwari: cannot use window 0x%llx: %s\n", static_cast<unsigned long long>(xid), SDL_GetError());
        SDL_Quit();
        return -1;
    }
    s.foreignXid = xid;
    s.rules.saver = false;
    if (X11watchForeign(SDLx11Of(s.window).display, xid)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDLvideoAttach(s.window, true);
    return runWindow();
}
