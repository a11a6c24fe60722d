// x11windows.cpp - X11 beyond SDL: foreign windows, the root window, a non-fatal error handler, the
// connection descriptor and the single-instance search.
#include "platform/x11/x11windows.h"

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

bool X11watchForeign(void* display, uint64_t xid) {
    Display* d = static_cast<Display*>(display);
    if (!d) return false;
    // Only events any number of clients may select: a button mask held by the owner would fail.
    XWindowAttributes a;
    long mask = 0;
    if (XGetWindowAttributes(d, static_cast<Window>(xid), &a)) mask = a.your_event_mask;
    XSelectInput(d, static_cast<Window>(xid), mask | StructureNotifyMask | ExposureMask);
    XFlush(d);
    return true;
}

bool X11isDestroyed(const void* event, uint64_t xid) {
    if (!event) return false;
    const XEvent& x = *static_cast<const XEvent*>(event);
    return x.type == DestroyNotify && x.xdestroywindow.window == static_cast<Window>(xid);
}

bool X11sawErrorOn(uint64_t xid) { return xid != 0 && lastErrorResource.load() == xid; }

void X11noteError(uint64_t resource) { lastErrorResource.store(resource); }

int X11connectionFd(void* display) {
    Display* d = static_cast<Display*>(display);
    return d ? ConnectionNumber(d) : -1;
}

bool X11raiseOther(const char* title, const char* className, uint64_t self) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window selfId = static_cast<Window>(self);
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
