// xpresent.cpp - presentation on a connection of its own to the X server: shared-memory surfaces put
// row by row, a shared window image rendered by change for the scaled forms, repaints and the sync.
#include "platform/sdl/xpresent.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sdl/blit.h"
#include "platform/sdl/presentdiff.h"

namespace {
// One block of shared memory: a surface's pixels or the window image. The server maps it once, at
// its first presentation.
struct Segment {
    XShmSegmentInfo info{};
    size_t bytes = 0;
    bool tried = false, attached = false;
    XImage* image = nullptr;   // the memory as seen by the server: rows top-down as they lie in memory
};

enum class Form { none, direct, image };

struct XPState {
    Display* dpy = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int shmOpcode = 0;
    int32_t width = 0, height = 0;        // the window's real size
    std::vector<Segment*> segments;       // surfaces' memory, also while closed
    Segment* imageSeg = nullptr;          // the window image (scaled forms)
    PDstate shown;
    std::vector<Rect> rects;
    Form form = Form::none;
    const Surface* back = nullptr;        // the last surface put straight, and where it lay
    int32_t backDx = 0, backDy = 0;
    bool repaint = false, unsynced = false;
    // Errors on this connection, counted by the handler; the shared-memory attach checks them.
    unsigned long errors = 0;
    XErrorHandler previous = nullptr;
    // Test comparison of the screen with the plain rendering of the last whole-buffer presentation.
    bool verify = false, verifyDue = false;
    int verifyKind = 0;                   // 1 copy, 2 stretch
    int32_t verifyA = 0, verifyB = 0, verifyLw = 0, verifyLh = 0;
    uint32_t compared = 0, differed = 0;
};
XPState& xp() {
    static XPState* s = new XPState;
    return *s;
}

// Errors of this connection are counted and then go on to the handler that was there before (which
// records errors on windows of other programs, so a host window that is gone ends the preview).
int onError(Display* d, XErrorEvent* e) {
    if (d == xp().dpy) ++xp().errors;
    return xp().previous ? xp().previous(d, e) : 0;
}

bool syncedWithoutError() {
    unsigned long before = xp().errors;
    XSync(xp().dpy, False);
    return xp().errors == before;
}

Segment* newSegment(size_t bytes) {
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* at = shmat(id, nullptr, 0);
    // Marked for removal at once (the server may still map it): nothing is left behind however the
    // process ends.
    shmctl(id, IPC_RMID, nullptr);
    if (at == reinterpret_cast<void*>(-1)) return nullptr;
    Segment* s = new Segment;
    s->info.shmid = id;
    s->info.shmaddr = static_cast<char*>(at);
    s->info.readOnly = True;
    s->bytes = bytes;
    return s;
}

void detach(Segment* s) {
    if (s->attached && xp().dpy) XShmDetach(xp().dpy, &s->info);
    if (s->image) XDestroyImage(s->image);   // the image record only: its memory is the segment's
    s->image = nullptr;
    s->tried = s->attached = false;
}

void freeSegment(Segment* s) {
    detach(s);
    shmdt(s->info.shmaddr);
    delete s;
}

// Maps the segment into the server on first use, as an image of the given layout.
bool attach(Segment* s, int32_t width, int32_t height, int32_t pitch) {
    XPState& x = xp();
    if (s->attached) return s->image && s->image->width == width && s->image->height == height && s->image->bytes_per_line == pitch;
    if (s->tried) return false;
    s->tried = true;
    s->image = XShmCreateImage(x.dpy, x.visual, 24, ZPixmap, s->info.shmaddr, &s->info, static_cast<unsigned>(width),
                               static_cast<unsigned>(height));
    if (!s->image || s->image->bytes_per_line != pitch || s->image->bits_per_pixel != 32 ||
        static_cast<size_t>(pitch) * static_cast<size_t>(height) > s->bytes) {
        if (s->image) XDestroyImage(s->image);
        s->image = nullptr;
        return false;
    }
    XShmAttach(x.dpy, &s->info);
    s->attached = syncedWithoutError();
    if (!s->attached) {
        XDestroyImage(s->image);
        s->image = nullptr;
    }
    return s->attached;
}

Segment* segmentOf(const void* pixels) {
    for (Segment* s : xp().segments)
        if (s->info.shmaddr == pixels) return s;
    return nullptr;
}

// The window image in the window's size, made on first need; its memory starts black.
bool imageTarget(BLTtarget* t, int32_t logicalWidth, int32_t logicalHeight) {
    XPState& x = xp();
    if (x.width <= 0 || x.height <= 0) return false;
    if (!x.imageSeg) {
        const size_t pitch = static_cast<size_t>(x.width) * 4;
        x.imageSeg = newSegment(pitch * static_cast<size_t>(x.height));
        if (!x.imageSeg) return false;
        PDforget(&x.shown);
    }
    if (!attach(x.imageSeg, x.width, x.height, x.width * 4)) return false;
    *t = BLTtarget{reinterpret_cast<uint8_t*>(x.imageSeg->info.shmaddr), x.width * 4, x.width, x.height,
                   logicalWidth > 0 ? logicalWidth : x.width, logicalHeight > 0 ? logicalHeight : x.height};
    return true;
}

// Comparing the source with what was shown reads all of it twice: worth it where the window has more
// pixels than the source (enlarged, full screen without a mode change), not for a small preview,
// which is cheaper to render whole.
bool byChange(const Surface* back) {
    return int64_t{xp().width} * xp().height > int64_t{back->width} * back->height;
}

void putImageRect(const Rect& r) {
    XPState& x = xp();
    if (r.w <= 0 || r.h <= 0) return;
    XShmPutImage(x.dpy, x.window, x.gc, x.imageSeg->image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                 static_cast<unsigned>(r.h), False);
    x.unsynced = true;
}

// Rows of a surface straight from its memory. The memory holds the bottom row first, so the server's
// image is the surface upside down and each row is a put of its own.
void putRows(Segment* s, const Surface* back, Rect src, int32_t dx, int32_t dy) {
    XPState& x = xp();
    for (int32_t y = 0; y < src.h; ++y)
        XShmPutImage(x.dpy, x.window, x.gc, s->image, src.x, back->height - 1 - (src.y + y), dx, dy + y,
                     static_cast<unsigned>(src.w), 1, False);
    x.unsynced = true;
}

Segment* directSegment(const Surface* back) {
    Segment* s = segmentOf(back->pixels);
    if (!s || back->stride != -back->width * 4) return nullptr;
    return attach(s, back->width, back->height, back->width * 4) ? s : nullptr;
}

// Switching between putting straight and putting the image: whatever the image shows is stale.
void enterForm(Form f) {
    XPState& x = xp();
    if (x.form != f) PDforget(&x.shown);
    x.form = f;
}

void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 < x1 && y0 < y1)
        XFillRectangle(xp().dpy, xp().window, xp().gc, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
}

// The whole window again: black around the last straight-put surface and the surface itself, or the image.
void repaintAll() {
    XPState& x = xp();
    x.repaint = false;
    if (x.form == Form::image && x.imageSeg && x.imageSeg->attached) {
        putImageRect(Rect{0, 0, x.width, x.height});
        return;
    }
    Segment* s = (x.form == Form::direct && x.back) ? directSegment(x.back) : nullptr;
    BLTtarget geometry{nullptr, x.width * 4, x.width, x.height, x.width, x.height};
    Rect src{0, 0, 0, 0};
    int32_t lx = 0, ly = 0;
    if (!s || !BLTclipCopy(geometry, x.back, Rect{0, 0, x.back->width, x.back->height}, x.backDx, x.backDy, &src, &lx, &ly)) {
        fill(0, 0, x.width, x.height);
    } else {
        fill(0, 0, x.width, ly);
        fill(0, ly + src.h, x.width, x.height);
        fill(0, ly, lx, ly + src.h);
        fill(lx + src.w, ly, x.width, ly + src.h);
        putRows(s, x.back, src, lx, ly);
    }
    x.unsynced = true;
}

void measure() {
    XPState& x = xp();
    XWindowAttributes a;
    int32_t w = 0, h = 0;
    if (XGetWindowAttributes(x.dpy, x.window, &a)) w = a.width, h = a.height;
    if (w == x.width && h == x.height) return;
    x.width = w, x.height = h;
    if (x.imageSeg) {
        freeSegment(x.imageSeg);
        x.imageSeg = nullptr;
    }
    PDforget(&x.shown);
}

void noteWhole(int kind, int32_t a, int32_t b, int32_t lw, int32_t lh) {
    XPState& x = xp();
    if (!x.verify) return;
    x.verifyDue = true;
    x.verifyKind = kind, x.verifyA = a, x.verifyB = b, x.verifyLw = lw, x.verifyLh = lh;
}

// After a sync: the window's pixels against the plain rendering of the current back buffer.
void verifyScreen() {
    XPState& x = xp();
    x.verifyDue = false;
    if (!x.back || x.width <= 0 || x.height <= 0) return;
    std::vector<uint32_t> expect(static_cast<size_t>(x.width) * static_cast<size_t>(x.height), 0);
    BLTtarget t{reinterpret_cast<uint8_t*>(expect.data()), x.width * 4, x.width, x.height, x.verifyLw, x.verifyLh};
    Rect w = x.verifyKind == 1 ? BLTcopyReference(t, x.back, Rect{0, 0, x.back->width, x.back->height}, x.verifyA, x.verifyB)
                               : BLTstretchReference(t, x.back, x.verifyA, x.verifyB);
    if (w.w <= 0 || w.h <= 0) return;
    XImage* got = XGetImage(x.dpy, x.window, w.x, w.y, static_cast<unsigned>(w.w), static_cast<unsigned>(w.h), AllPlanes, ZPixmap);
    if (!got) return;
    bool same = got->bits_per_pixel == 32;
    for (int32_t j = 0; j < w.h && same; ++j) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(got->data + static_cast<intptr_t>(j) * got->bytes_per_line);
        const uint32_t* want = expect.data() + static_cast<size_t>(w.y + j) * static_cast<size_t>(x.width) + static_cast<size_t>(w.x);
        for (int32_t i = 0; i < w.w && same; ++i) same = ((row[i] ^ want[i]) & 0xFFFFFFu) == 0;
    }
    XDestroyImage(got);
    ++x.compared;
    if (!same) ++x.differed;
}
}  // namespace

bool XPopen(SDL_Window* window) {
    XPState& x = xp();
    XPclose();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    x.dpy = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!x.dpy) return false;
    x.window = info.info.x11.window;
    if (!x.previous) x.previous = XSetErrorHandler(onError);
    int event = 0, error = 0;
    XWindowAttributes a;
    // SDL gives its own windows a direct-colour visual with a linear colormap: the same pixels as true colour.
    bool usable = XQueryExtension(x.dpy, "MIT-SHM", &x.shmOpcode, &event, &error) && XShmQueryExtension(x.dpy) &&
                  ImageByteOrder(x.dpy) == LSBFirst && XGetWindowAttributes(x.dpy, x.window, &a) && a.depth == 24 &&
                  (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) && a.visual->red_mask == 0xFF0000u && a.visual->green_mask == 0xFF00u &&
                  a.visual->blue_mask == 0xFFu;
    if (usable) {
        x.visual = a.visual;
        XGCValues gv{};
        gv.graphics_exposures = False;
        gv.foreground = 0;   // black in a 24-bit true-colour visual
        x.gc = XCreateGC(x.dpy, x.window, GCGraphicsExposures | GCForeground, &gv);
        // The server must be able to map our memory (the same machine, the same shared-memory space).
        Segment* probe = newSegment(4096);
        usable = probe && attach(probe, 16, 16, 64);
        if (probe) freeSegment(probe);
    }
    if (!usable) {
        XPclose();
        return false;
    }
    measure();
    x.form = Form::none;
    x.repaint = true;
    return true;
}

void XPclose() {
    XPState& x = xp();
    if (!x.dpy) return;
    for (Segment* s : x.segments) detach(s);
    if (x.imageSeg) freeSegment(x.imageSeg);
    x.imageSeg = nullptr;
    if (x.gc) XFreeGC(x.dpy, x.gc);
    x.gc = nullptr;
    XCloseDisplay(x.dpy);
    x.dpy = nullptr;
    x.window = 0;
    x.width = x.height = 0;
    x.back = nullptr;
    x.form = Form::none;
    x.unsynced = x.repaint = x.verifyDue = false;
}

bool XPisOpen() { return xp().dpy != nullptr; }

void* XPallocPixels(const Surface& s, size_t bytes, int32_t minWidth, int32_t minHeight) {
    if (!xp().dpy || s.depth != 32 || s.width < minWidth || s.height < minHeight || bytes == 0) return nullptr;
    Segment* seg = newSegment(bytes);
    if (!seg) return nullptr;
    xp().segments.push_back(seg);
    return seg->info.shmaddr;
}

bool XPfreePixels(void* pixels) {
    XPState& x = xp();
    auto it = std::find_if(x.segments.begin(), x.segments.end(), [&](Segment* s) { return s->info.shmaddr == pixels; });
    if (it == x.segments.end()) return false;
    // Puts from it are done: every tick ends with a sync, and so does this.
    if (x.unsynced && x.dpy) XSync(x.dpy, False);
    x.unsynced = false;
    if (x.back && x.back->pixels == pixels) x.back = nullptr;
    freeSegment(*it);
    x.segments.erase(it);
    return true;
}

void XPsizeChanged() {
    if (!xp().dpy) return;
    measure();
    xp().repaint = true;
}

void XPexposed() { xp().repaint = true; }

void XPforgetBack() {
    xp().back = nullptr;
    xp().verifyDue = false;
}

int XPcopy(const Surface* back, Rect r, int32_t wx, int32_t wy, int32_t logicalWidth, int32_t logicalHeight) {
    XPState& x = xp();
    if (!x.dpy || !back) return 0;
    const int32_t lw = logicalWidth > 0 ? logicalWidth : x.width, lh = logicalHeight > 0 ? logicalHeight : x.height;
    const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.w >= back->width && r.y + r.h >= back->height;
    if (lw == x.width && lh == x.height) {
        if (Segment* s = directSegment(back)) {
            enterForm(Form::direct);
            x.back = back, x.backDx = wx - r.x, x.backDy = wy - r.y;
            BLTtarget geometry{nullptr, x.width * 4, x.width, x.height, lw, lh};
            Rect src;
            int32_t lx, ly;
            if (BLTclipCopy(geometry, back, r, wx, wy, &src, &lx, &ly)) putRows(s, back, src, lx, ly);
            if (whole) noteWhole(1, wx - r.x, wy - r.y, lw, lh);
            return 1;
        }
    }
    BLTtarget t;
    if (!imageTarget(&t, lw, lh)) return 0;
    enterForm(Form::image);
    x.back = back;
    x.rects.clear();
    PDcopy(&x.shown, t, back, r, wx, wy, &x.rects, byChange(back));
    for (const Rect& w : x.rects) putImageRect(w);
    if (whole) noteWhole(1, wx - r.x, wy - r.y, lw, lh);
    return 1;
}

int XPstretch(const Surface* back, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight) {
    XPState& x = xp();
    if (!x.dpy || !back) return 0;
    BLTtarget t;
    if (!imageTarget(&t, logicalWidth, logicalHeight)) return 0;
    enterForm(Form::image);
    x.back = back;
    x.rects.clear();
    PDstretch(&x.shown, t, back, width, height, &x.rects, byChange(back));
    for (const Rect& w : x.rects) putImageRect(w);
    noteWhole(2, width, height, t.logicalWidth, t.logicalHeight);
    return 1;
}

void XPflush() {
    XPState& x = xp();
    if (!x.dpy) return;
    if (x.repaint) repaintAll();
    if (x.unsynced) XSync(x.dpy, False);
    x.unsynced = false;
    if (x.verifyDue) verifyScreen();
}

void XPsetVerify(bool on) { xp().verify = on; }

void XPverifyCounts(uint32_t* compared, uint32_t* differed) {
    *compared = xp().compared;
    *differed = xp().differed;
}
