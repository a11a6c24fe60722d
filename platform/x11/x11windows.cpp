// x11windows.cpp - X11 beyond SDL: foreign windows, the root window, a non-fatal error handler for
// SDL's connection, and that connection's descriptor.
#include "platform/x11/x11windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/x11/x11connection.h"

namespace {
std::atomic<uint64_t> lastErrorResource{0};

int recordError(Display*, XErrorEvent* e) {
    lastErrorResource.store(e->resourceid);
    return 0;
}
}  // namespace

bool X11windowExists(uint64_t xid) {
    xcb_connection_t* c = X11connection();
    if (xid == 0 || xid > UINT32_MAX || !c) return false;
    xcb_generic_error_t* e = nullptr;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(xid)), &e);
    const bool exists = a != nullptr && e == nullptr;
    std::free(a);
    std::free(e);
    return exists;
}

uint64_t X11rootWindow() { return X11defaultRoot(); }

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
