// xmonitors.cpp - the RandR 1.5 monitors a window covers, through Xlib, in the window's pixels.
#include "platform/x11/xmonitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

bool X11windowMonitors(void* display, uint64_t window, std::vector<BLTmonitor>* out) {
    Display* d = static_cast<Display*>(display);
    if (!d || window == 0) return false;
    const Window w = static_cast<Window>(window);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    int wx = 0, wy = 0;
    Window child;
    XTranslateCoordinates(d, w, a.root, 0, 0, &wx, &wy, &child);
    int n = 0;
    XRRMonitorInfo* m = XRRGetMonitors(d, a.root, True, &n);
    if (!m) return false;
    for (int i = 0; i < n; ++i)
        if (m[i].width > 0 && m[i].height > 0)
            out->push_back(BLTmonitor{Rect{m[i].x - wx, m[i].y - wy, m[i].width, m[i].height}, m[i].primary != 0});
    XRRFreeMonitors(m);
    return !out->empty();
}
