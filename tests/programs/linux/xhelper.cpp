// xhelper.cpp - the desktop tests' X helper: makes a window for previews and hacks (printing its id),
// optionally resizing or destroying it after a while, reports the current display mode, and measures a region
// of the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
volatile sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }

int usage() {
    std::fputs("usage: desktop_xhelper window WxH+X+Y [--destroy-after MS] [--resize-after MS WxH]\n"
               "       desktop_xhelper mode | region WxH+X+Y\n", stderr);
    return 2;
}

// The first active CRTC's size, else the screen's.
int mode(Display* d) {
    int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d))) {
        for (int i = 0; i < res->ncrtc; ++i) {
            XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, res->crtcs[i]);
            if (c && c->mode != None) {
                w = static_cast<int>(c->width), h = static_cast<int>(c->height);
                XRRFreeCrtcInfo(c);
                break;
            }
            if (c) XRRFreeCrtcInfo(c);
        }
        XRRFreeScreenResources(res);
    }
    std::printf("%dx%d\n", w, h);
    return 0;
}

// A region of the root window: how many pixels are not black, are the helper's magenta, are dark
// (text on a light dialog), and a hash of all of them.
int region(Display* d, const char* geometry) {
    unsigned w = 0, h = 0;
    int x = 0, y = 0;
    if (std::sscanf(geometry, "%ux%u+%d+%d", &w, &h, &x, &y) != 4 || w == 0 || h == 0) return usage();
    XImage* im = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
    if (!im) {
        std::fputs("desktop_xhelper: cannot read the region\n", stderr);
        return 1;
    }
    unsigned long nonblack = 0, magenta = 0, dark = 0;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned j = 0; j < h; ++j) {
        for (unsigned i = 0; i < w; ++i) {
            unsigned long p = XGetPixel(im, static_cast<int>(i), static_cast<int>(j)) & 0xFFFFFF;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (p != 0) ++nonblack;
            if (p == 0xFF00FF) ++magenta;
            if (r * 3 + g * 6 + b < 96 * 10) ++dark;
            hash = (hash ^ p) * 1099511628211ull;
        }
    }
    XDestroyImage(im);
    std::printf("nonblack=%lu magenta=%lu dark=%lu total=%lu hash=%016llx\n", nonblack, magenta, dark,
                static_cast<unsigned long>(w) * h, static_cast<unsigned long long>(hash));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("desktop_xhelper: no display\n", stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "mode") == 0) return mode(d);
    if (std::strcmp(argv[1], "region") == 0 && argc > 2) return region(d, argv[2]);
    unsigned w = 0, h = 0;
    int x = 0, y = 0;
    if (std::strcmp(argv[1], "window") != 0 || argc < 3 || std::sscanf(argv[2], "%ux%u+%d+%d", &w, &h, &x, &y) != 4) return usage();
    long destroyAfter = -1, resizeAfter = -1;
    unsigned rw = 0, rh = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--destroy-after") == 0 && i + 1 < argc) destroyAfter = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--resize-after") == 0 && i + 2 < argc && std::sscanf(argv[i + 2], "%ux%u", &rw, &rh) == 2)
            resizeAfter = std::atol(argv[i + 1]), i += 2;
        else return usage();
    }
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    XSetWindowAttributes a{};
    a.background_pixel = 0xFF00FF;   // magenta until someone draws
    a.override_redirect = True;      // placed exactly, with or without a window manager
    a.event_mask = ExposureMask | ButtonPressMask;   // held, as a daemon's window holds it
    Window win = XCreateWindow(d, DefaultRootWindow(d), x, y, w, h, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
    XStoreName(d, win, "desktop-test-host");
    XMapRaised(d, win);
    XSync(d, False);
    std::printf("0x%lx %lu\n", win, win);
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    while (!stop) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
        auto since = std::chrono::steady_clock::now() - start;
        if (destroyAfter >= 0 && since >= std::chrono::milliseconds(destroyAfter)) break;
        if (resizeAfter >= 0 && since >= std::chrono::milliseconds(resizeAfter)) {
            XResizeWindow(d, win, rw, rh);
            XFlush(d);
            resizeAfter = -1;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    XDestroyWindow(d, win);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
