// x11windows.cpp - X11 beyond SDL: foreign windows, the root window, a non-fatal error handler, the
// connection descriptor and the single-instance search.
#include "platform/x11/x11windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {
std::atomic<uint64_t> lastErrorResource{0};
std::atomic<int> probeFailed{0};

int recordError(Display*, XErrorEvent* e) {
    lastErrorResource.store(e->resourceid);
    return 0;
}

int probeError(Display*, XErrorEvent*) {
    probeFailed.store(1);
    return 0;
}

Display* sdlDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}
}  // namespace

bool X11windowExists(uint64_t xid) {
    if (xid == 0) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    probeFailed.store(0);
    auto old = XSetErrorHandler(probeError);
    XWindowAttributes a;
    Status ok = XGetWindowAttributes(d, static_cast<Window>(xid), &a);
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return ok != 0 && probeFailed.load() == 0;
}

uint64_t X11rootWindow() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    uint64_t root = DefaultRootWindow(d);
    XCloseDisplay(d);
    return root;
}

void X11installErrorHandler() { XSetErrorHandler(recordError); }

void X11watchForeign(SDL_Window* window, uint64_t xid) {
    Display* d = sdlDisplay(window);
    if (!d) return;
    // Only events any number of clients may select: a button mask held by the owner would fail.
    XWindowAttributes a;
    long mask = 0;
    if (XGetWindowAttributes(d, static_cast<Window>(xid), &a)) mask = a.your_event_mask;
    XSelectInput(d, static_cast<Window>(xid), mask | StructureNotifyMask | ExposureMask);
    XFlush(d);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11isDestroyed(const SDL_Event& event, uint64_t xid) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == static_cast<Window>(xid);
}

bool X11sawErrorOn(uint64_t xid) { return xid != 0 && lastErrorResource.load() == xid; }

void X11noteError(uint64_t resource) { lastErrorResource.store(resource); }

int X11connectionFd(SDL_Window* window) {
    Display* d = sdlDisplay(window);
    return d ? ConnectionNumber(d) : -1;
}

bool X11raiseOther(const char* title, const char* className, SDL_Window* self) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Window selfId = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (self && SDL_GetWindowWMInfo(self, &info) && info.subsystem == SDL_SYSWM_X11) selfId = info.info.x11.window;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    bool found = false;
    auto old = XSetErrorHandler(probeError);
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) {
            Window w = children[i];
            // Window managers may reparent: look one level down as well.
            Window cand[2] = {w, 0};
            Window r2, p2, *kids = nullptr;
            unsigned int nk = 0;
            if (XQueryTree(d, w, &r2, &p2, &kids, &nk) && nk == 1) cand[1] = kids[0];
            if (kids) XFree(kids);
            for (Window c : cand) {
                if (!c || c == selfId) continue;
                char* name = nullptr;
                XClassHint hint{nullptr, nullptr};
                bool nameMatch = XFetchName(d, c, &name) && name && std::strcmp(name, title) == 0;
                bool classMatch = XGetClassHint(d, c, &hint) && hint.res_class && std::strcmp(hint.res_class, className) == 0;
                if (name) XFree(name);
                if (hint.res_name) XFree(hint.res_name);
                if (hint.res_class) XFree(hint.res_class);
                XWindowAttributes a;
                if (nameMatch && classMatch && XGetWindowAttributes(d, c, &a) && a.map_state == IsViewable) {
                    XRaiseWindow(d, w);
                    XSetInputFocus(d, c, RevertToParent, CurrentTime);
                    found = true;
                    break;
                }
            }
        }
    }
    if (children) XFree(children);
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return found;
}
