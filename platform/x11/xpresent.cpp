// xpresent.cpp - presentation on the program's XCB connection: shared-memory surfaces put row by row,
// a shared window image rendered by change for the scaled forms, repaints, and a sync whose reply is
// collected before that memory is written again.
#include "platform/x11/xpresent.h"

#include <X11/Xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/uio.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/present/blit.h"
#include "platform/present/presentdiff.h"
#include "platform/x11/x11connection.h"
#include "platform/x11/x11windows.h"

namespace {
// One block of shared memory: a surface's pixels or the window image. The server maps it at its
// first presentation.
struct Segment {
    int shmid = -1;
    uint8_t* addr = nullptr;
    size_t bytes = 0;
    xcb_shm_seg_t seg = 0;
    bool tried = false, attached = false;
};

enum class Form { none, direct, image, views };

struct PresentState {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    int32_t width = 0, height = 0;        // the window's real size
    std::vector<Segment*> segments;       // surfaces' memory, also while closed
    Segment* imageSeg = nullptr;          // the window image (scaled forms), width x height, rows top-down
    BLTshown shown;
    BLTviewState views;                        // the views' states, while views are set
    bool viewsOn = false, viewsDue = false;
    bool viewsWhole = false;              // a whole-buffer presentation since the last rendering
    std::vector<Rect> rects;
    Form form = Form::none;
    const SurfaceBits* back = nullptr;        // the last surface put straight, and where it lay
    int32_t backDx = 0, backDy = 0;
    bool repaint = false;
    uint8_t shmOpcode = 0;
    // Puts and fills wait here, in the protocol's own layout, and go out together: one write a tick
    // instead of a library call for each of the hundreds of row puts.
    std::vector<uint8_t> out;
    uint32_t outCount = 0;
    bool sent = false;                    // requests reading shared memory since the last sync request
    bool syncPending = false;             // a sync request whose reply is still to be collected
    uint64_t syncSequence = 0;
    // Test comparison of the screen with the plain rendering of the last whole-buffer presentation.
    bool verify = false, verifyDue = false;
    int verifyKind = 0;                   // 1 copy, 2 stretch, 3 views
    int32_t verifyA = 0, verifyB = 0, verifyLw = 0, verifyLh = 0;
    uint32_t compared = 0, differed = 0;
};
PresentState& xp() {
    static PresentState* s = new PresentState;
    return *s;
}

// Errors of requests nobody waited for arrive as events: the window's name in one means a host
// window that is gone, which the shell hears about as it does for errors on SDL's connection.
void drainErrors() {
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(xp().c)) {
        if (e->response_type == 0) X11noteError(reinterpret_cast<xcb_generic_error_t*>(e)->resource_id);
        std::free(e);
    }
}

static_assert(sizeof(xcb_shm_put_image_request_t) == 40 && sizeof(xcb_poly_fill_rectangle_request_t) == 12,
              "requests are queued in the protocol's layout");

void returnSocket(void*) {}   // nothing is ever held back: the queue is written whole

// Writes the queued requests past XCB, behind a GetInputFocus (the first request written that way
// must have a reply, for XCB to follow the sequence numbers; that reply is dropped) and, with `sync`,
// with another one after them, whose reply says the server has done them all.
void sendQueued(bool sync) {
    PresentState& x = xp();
    if (x.outCount == 0 && !sync) return;
    uint64_t last = 0;
    if (!xcb_take_socket(x.c, returnSocket, nullptr, 0, &last)) {
        x.out.clear();
        x.outCount = 0;
        return;
    }
    static const uint8_t getInputFocus[4] = {XCB_GET_INPUT_FOCUS, 0, 1, 0};   // length 1, little-endian
    iovec v[3];
    int n = 0;
    v[n++] = iovec{const_cast<uint8_t*>(getInputFocus), 4};
    if (!x.out.empty()) v[n++] = iovec{x.out.data(), x.out.size()};
    if (sync) v[n++] = iovec{const_cast<uint8_t*>(getInputFocus), 4};
    const uint64_t requests = 1 + x.outCount + (sync ? 1 : 0);
    if (xcb_writev(x.c, v, n, requests)) {
        xcb_discard_reply64(x.c, last + 1);
        if (sync) {
            // The new answer stands for the one still to come as well.
            if (x.syncPending) xcb_discard_reply64(x.c, x.syncSequence);
            x.syncSequence = last + requests;
            x.syncPending = true;
        }
    }
    x.out.clear();
    x.outCount = 0;
}

void queue(const void* request, size_t bytes) {
    PresentState& x = xp();
    const uint8_t* p = static_cast<const uint8_t*>(request);
    x.out.insert(x.out.end(), p, p + bytes);
    x.sent = true;
    // Far below the 65535 requests without a reply after which XCB could lose count.
    if (++x.outCount >= 4096) sendQueued(false);
}

// Asks the server to answer once it has done everything sent so far; the answer is collected later.
void requestSync() {
    PresentState& x = xp();
    if (!x.sent) return;
    sendQueued(true);
    x.sent = false;
}

// Waits for that answer: after it the server reads none of our shared memory any more.
void waitSync() {
    PresentState& x = xp();
    requestSync();
    if (!x.syncPending) return;
    // Almost always the answer came long ago: one read fetches it, with no wait.
    void* reply = nullptr;
    xcb_generic_error_t* e = nullptr;
    if (!xcb_poll_for_reply64(x.c, x.syncSequence, &reply, &e)) reply = xcb_wait_for_reply64(x.c, x.syncSequence, &e);
    std::free(reply);
    std::free(e);
    x.syncPending = false;
    drainErrors();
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
    s->shmid = id;
    s->addr = static_cast<uint8_t*>(at);
    s->bytes = bytes;
    return s;
}

void detach(Segment* s) {
    if (s->attached && xp().c) {
        sendQueued(false);
        xcb_shm_detach(xp().c, s->seg);
    }
    s->tried = s->attached = false;
}

void freeSegment(Segment* s) {
    detach(s);
    shmdt(s->addr);
    delete s;
}

// Maps the segment into the server on first use.
bool attach(Segment* s) {
    PresentState& x = xp();
    if (s->attached) return true;
    if (s->tried) return false;
    s->tried = true;
    s->seg = xcb_generate_id(x.c);
    xcb_generic_error_t* e = xcb_request_check(x.c, xcb_shm_attach_checked(x.c, s->seg, static_cast<uint32_t>(s->shmid), 1));
    s->attached = e == nullptr;
    std::free(e);
    return s->attached;
}

Segment* segmentOf(const void* pixels) {
    for (Segment* s : xp().segments)
        if (s->addr == pixels) return s;
    return nullptr;
}

void putShared(Segment* s, int32_t totalWidth, int32_t totalHeight, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
               int32_t dy) {
    PresentState& x = xp();
    xcb_shm_put_image_request_t r{};
    r.major_opcode = x.shmOpcode;
    r.minor_opcode = XCB_SHM_PUT_IMAGE;
    r.length = sizeof r / 4;
    r.drawable = x.window;
    r.gc = x.gc;
    r.total_width = static_cast<uint16_t>(totalWidth);
    r.total_height = static_cast<uint16_t>(totalHeight);
    r.src_x = static_cast<uint16_t>(sx);
    r.src_y = static_cast<uint16_t>(sy);
    r.src_width = static_cast<uint16_t>(w);
    r.src_height = static_cast<uint16_t>(h);
    r.dst_x = static_cast<int16_t>(dx);
    r.dst_y = static_cast<int16_t>(dy);
    r.depth = 24;
    r.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    r.shmseg = s->seg;
    queue(&r, sizeof r);
}

// The window image in the window's size, made on first need; its memory starts black.
bool imageTarget(BLTtarget* t, int32_t logicalWidth, int32_t logicalHeight) {
    PresentState& x = xp();
    if (x.width <= 0 || x.height <= 0) return false;
    if (!x.imageSeg) {
        x.imageSeg = newSegment(static_cast<size_t>(x.width) * 4 * static_cast<size_t>(x.height));
        if (!x.imageSeg) return false;
        BLTforgetShown(&x.shown);
        BLTviewsForget(&x.views);
    }
    if (!attach(x.imageSeg)) return false;
    *t = BLTtarget{x.imageSeg->addr, x.width * 4, x.width, x.height, logicalWidth > 0 ? logicalWidth : x.width,
                   logicalHeight > 0 ? logicalHeight : x.height};
    return true;
}

// Comparing the source with what was shown reads all of it twice: worth it where the window has more
// pixels than the source (enlarged, full screen without a mode change), not for a small preview,
// which is cheaper to render whole.
bool byChange(const SurfaceBits* back) { return int64_t{xp().width} * xp().height > int64_t{back->width} * back->height; }

void putImageRect(const Rect& r) {
    if (r.w > 0 && r.h > 0) putShared(xp().imageSeg, xp().width, xp().height, r.x, r.y, r.w, r.h, r.x, r.y);
}

// Rows of a surface straight from its memory. The memory holds the bottom row first, so to the
// server it is an image of the surface upside down, and each row is a put of its own.
void putRows(Segment* s, const SurfaceBits* back, Rect src, int32_t dx, int32_t dy) {
    for (int32_t y = 0; y < src.h; ++y)
        putShared(s, back->width, back->height, src.x, back->height - 1 - (src.y + y), src.w, 1, dx, dy + y);
}

// A surface the server can read rows of: its own shared memory, rows of exactly 4 bytes a pixel,
// and sizes the put requests can carry.
Segment* directSegment(const SurfaceBits* back) {
    Segment* s = segmentOf(back->pixels);
    if (!s || back->stride != -back->width * 4 || back->width > 0x7FFF || back->height > 0x7FFF) return nullptr;
    return attach(s) ? s : nullptr;
}

// Switching between putting straight and putting the image: whatever the image shows is stale.
void enterForm(Form f) {
    PresentState& x = xp();
    if (x.form != f) {
        BLTforgetShown(&x.shown);
        BLTviewsForget(&x.views);
    }
    x.form = f;
}

void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 >= x1 || y0 >= y1) return;
    struct {
        xcb_poly_fill_rectangle_request_t head;
        xcb_rectangle_t rect;
    } r{};
    r.head.major_opcode = XCB_POLY_FILL_RECTANGLE;
    r.head.length = sizeof r / 4;
    r.head.drawable = xp().window;
    r.head.gc = xp().gc;
    r.rect = xcb_rectangle_t{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint16_t>(x1 - x0),
                             static_cast<uint16_t>(y1 - y0)};
    queue(&r, sizeof r);
}

// The whole window again: black around the last straight-put surface and the surface itself, or the image.
void repaintAll() {
    PresentState& x = xp();
    x.repaint = false;
    if ((x.form == Form::image || x.form == Form::views) && x.imageSeg && x.imageSeg->attached) {
        putImageRect(Rect{0, 0, x.width, x.height});
        return;
    }
    Segment* s = (x.form == Form::direct && x.back) ? directSegment(x.back) : nullptr;
    BLTtarget geometry{nullptr, x.width * 4, x.width, x.height, x.width, x.height};
    Rect src{0, 0, 0, 0};
    int32_t lx = 0, ly = 0;
    if (!s || !BLTclipCopy(geometry, x.back, Rect{0, 0, x.back->width, x.back->height}, x.backDx, x.backDy, &src, &lx, &ly)) {
        fill(0, 0, x.width, x.height);
        return;
    }
    fill(0, 0, x.width, ly);
    fill(0, ly + src.h, x.width, x.height);
    fill(0, ly, lx, ly + src.h);
    fill(lx + src.w, ly, x.width, ly + src.h);
    putRows(s, x.back, src, lx, ly);
}

void measure() {
    PresentState& x = xp();
    int32_t w = 0, h = 0;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, x.window), nullptr)) {
        w = g->width, h = g->height;
        std::free(g);
    }
    drainErrors();
    if (w == x.width && h == x.height) return;
    x.width = w, x.height = h;
    if (x.imageSeg) {
        waitSync();
        freeSegment(x.imageSeg);
        x.imageSeg = nullptr;
    }
    BLTforgetShown(&x.shown);
    BLTviewsForget(&x.views);
}

void noteWhole(int kind, int32_t a, int32_t b, int32_t lw, int32_t lh) {
    PresentState& x = xp();
    if (!x.verify) return;
    x.verifyDue = true;
    x.verifyKind = kind, x.verifyA = a, x.verifyB = b, x.verifyLw = lw, x.verifyLh = lh;
}

// After a sync: the window's pixels against the plain rendering of the current back buffer.
void verifyScreen() {
    PresentState& x = xp();
    x.verifyDue = false;
    if (!x.back || x.width <= 0 || x.height <= 0) return;
    std::vector<uint32_t> expect(static_cast<size_t>(x.width) * static_cast<size_t>(x.height), 0);
    BLTtarget t{reinterpret_cast<uint8_t*>(expect.data()), x.width * 4, x.width, x.height, x.verifyLw, x.verifyLh};
    Rect w{0, 0, x.width, x.height};
    if (x.verifyKind == 1) w = BLTcopyReference(t, x.back, Rect{0, 0, x.back->width, x.back->height}, x.verifyA, x.verifyB);
    else if (x.verifyKind == 2) w = BLTstretchReference(t, x.back, x.verifyA, x.verifyB);
    else BLTviewsRenderReference(x.views.views, x.views.filter, t, x.back);
    if (w.w <= 0 || w.h <= 0) return;
    xcb_get_image_reply_t* got = xcb_get_image_reply(
        x.c,
        xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.window, static_cast<int16_t>(w.x), static_cast<int16_t>(w.y),
                      static_cast<uint16_t>(w.w), static_cast<uint16_t>(w.h), ~0u),
        nullptr);
    // A window whose size another program changed under us lost its contents to its background at
    // that moment, before we could know: such a frame says nothing. The server answers in order, so
    // the size asked right after the picture is the size the picture was read at or later.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, x.window), nullptr);
    const bool resized = !g || g->width != x.width || g->height != x.height;
    std::free(g);
    drainErrors();
    if (!got || resized) {
        std::free(got);
        return;
    }
    const uint8_t* data = xcb_get_image_data(got);
    bool same = static_cast<size_t>(xcb_get_image_data_length(got)) >= static_cast<size_t>(w.w) * static_cast<size_t>(w.h) * 4;
    for (int32_t j = 0; j < w.h && same; ++j) {
        const uint8_t* row = data + static_cast<size_t>(j) * static_cast<size_t>(w.w) * 4;
        const uint32_t* want = expect.data() + static_cast<size_t>(w.y + j) * static_cast<size_t>(x.width) + static_cast<size_t>(w.x);
        for (int32_t i = 0; i < w.w && same; ++i) {
            uint32_t v;
            std::memcpy(&v, row + static_cast<size_t>(i) * 4, 4);
            same = ((v ^ want[i]) & 0xFFFFFFu) == 0;
        }
    }
    std::free(got);
    ++x.compared;
    if (!same) ++x.differed;
}

// The window's visual: 24-bit true colour, or the direct colour SDL gives its own windows (with a
// linear colormap: the same pixels), red, green and blue in the back buffer's byte order.
bool usableVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id)
                    return d.data->depth == 24 &&
                           (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                           v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
    return false;
}

bool usableServer(const xcb_setup_t* setup) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    return false;
}
}  // namespace

bool X11presentOpen(void* display, uint64_t window) {
    PresentState& x = xp();
    X11presentClose();
    if (!display) return false;
    // The program's own connection (opened before SDL's): presentation adds none.
    x.c = X11connection();
    if (!x.c || xcb_connection_has_error(x.c)) {
        x.c = nullptr;
        return false;
    }
    x.window = static_cast<xcb_window_t>(window);
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(x.c, &xcb_shm_id);
    bool usable = shm && shm->present && usableServer(xcb_get_setup(x.c));
    if (usable) x.shmOpcode = shm->major_opcode;
    if (usable) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, x.window), nullptr);
        usable = a && usableVisual(xcb_get_setup(x.c), a->visual);
        std::free(a);
    }
    if (usable) {
        x.gc = xcb_generate_id(x.c);
        const uint32_t values[] = {0, 0};   // black in the visual, no exposure events from our drawing
        xcb_create_gc(x.c, x.gc, x.window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
        // The server must be able to map our memory (the same machine, the same shared-memory space).
        Segment* probe = newSegment(4096);
        usable = probe && attach(probe);
        if (probe) freeSegment(probe);
    }
    drainErrors();
    if (!usable) {
        X11presentClose();
        return false;
    }
    measure();
    x.form = Form::none;
    x.repaint = true;
    return true;
}

void X11presentClose() {
    PresentState& x = xp();
    if (!x.c) return;
    for (Segment* s : x.segments) detach(s);
    if (x.imageSeg) freeSegment(x.imageSeg);
    x.imageSeg = nullptr;
    // The connection stays (it is the program's): what the server holds for the presentation is
    // given back here, and an answer still to come is dropped.
    sendQueued(false);
    if (x.gc) xcb_free_gc(x.c, x.gc);
    if (x.syncPending) xcb_discard_reply64(x.c, x.syncSequence);
    xcb_flush(x.c);
    drainErrors();
    x.c = nullptr;
    x.window = x.gc = 0;
    x.width = x.height = 0;
    x.back = nullptr;
    x.form = Form::none;
    x.viewsOn = x.viewsDue = x.viewsWhole = false;
    x.sent = x.syncPending = x.repaint = x.verifyDue = false;
    x.out.clear();
    x.outCount = 0;
}

void* X11presentAllocPixels(const SurfaceBits& s, size_t bytes, int32_t minWidth, int32_t minHeight) {
    if (!xp().c || s.depth != 32 || s.width < minWidth || s.height < minHeight || bytes == 0) return nullptr;
    Segment* seg = newSegment(bytes);
    if (!seg) return nullptr;
    xp().segments.push_back(seg);
    return seg->addr;
}

bool X11presentFreePixels(void* pixels) {
    PresentState& x = xp();
    auto it = std::find_if(x.segments.begin(), x.segments.end(), [&](Segment* s) { return s->addr == pixels; });
    if (it == x.segments.end()) return false;
    if (x.c) waitSync();
    if (x.back && x.back->pixels == pixels) x.back = nullptr;
    freeSegment(*it);
    x.segments.erase(it);
    return true;
}

void X11presentSizeChanged() {
    if (!xp().c) return;
    measure();
    xp().repaint = true;
}

void X11presentExposed() { xp().repaint = true; }

void X11presentForgetBack() {
    xp().back = nullptr;
    xp().viewsDue = false;
    xp().verifyDue = false;
}

void X11presentBeforeWrite() {
    if (xp().c) waitSync();
}

int X11presentCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy, int32_t logicalWidth, int32_t logicalHeight) {
    PresentState& x = xp();
    if (!x.c || !back) return 0;
    if (x.viewsOn) {
        x.back = back;
        x.viewsDue = true;
        x.viewsWhole |= r.x <= 0 && r.y <= 0 && r.x + r.w >= back->width && r.y + r.h >= back->height;
        return 1;
    }
    if (x.syncPending) waitSync();   // a presentation outside ticks: the image may still be read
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
    BLTcopyByChange(&x.shown, t, back, r, wx, wy, &x.rects, byChange(back));
    for (const Rect& w : x.rects) putImageRect(w);
    if (whole) noteWhole(1, wx - r.x, wy - r.y, lw, lh);
    return 1;
}

int X11presentStretch(const SurfaceBits* back, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight) {
    PresentState& x = xp();
    if (!x.c || !back) return 0;
    if (x.viewsOn) {
        x.back = back;
        x.viewsDue = x.viewsWhole = true;
        return 1;
    }
    if (x.syncPending) waitSync();
    BLTtarget t;
    if (!imageTarget(&t, logicalWidth, logicalHeight)) return 0;
    enterForm(Form::image);
    x.back = back;
    x.rects.clear();
    BLTstretchByChange(&x.shown, t, back, width, height, &x.rects, byChange(back));
    for (const Rect& w : x.rects) putImageRect(w);
    noteWhole(2, width, height, t.logicalWidth, t.logicalHeight);
    return 1;
}

// The back buffer into every view, by change, and what changed onto the screen.
void renderViews() {
    PresentState& x = xp();
    x.viewsDue = false;
    if (!x.back) return;
    if (x.syncPending) waitSync();
    BLTtarget t;
    if (!imageTarget(&t, x.width, x.height)) return;
    if (x.form != Form::views) {
        // The image held another form's pixels: black where no view shows the picture.
        std::memset(x.imageSeg->addr, 0, x.imageSeg->bytes);
        enterForm(Form::views);
        x.repaint = true;
    }
    x.rects.clear();
    BLTviewsRender(&x.views, t, x.back, &x.rects);
    if (!x.repaint)
        for (const Rect& w : x.rects) putImageRect(w);
    // Compared after whole-buffer presentations, as the other forms are.
    if (x.verify && x.viewsWhole) {
        x.verifyDue = true;
        x.verifyKind = 3;
    }
    x.viewsWhole = false;
}

void X11presentFlush(bool wait) {
    PresentState& x = xp();
    if (!x.c) return;
    if (x.viewsDue) renderViews();
    if (x.repaint) repaintAll();
    if (x.verifyDue || wait) {
        waitSync();
        if (x.verifyDue) verifyScreen();
        return;
    }
    requestSync();
}

void X11presentSetViews(const std::vector<BLTview>* views, PresentFilter filter) {
    PresentState& x = xp();
    if (!views) {
        x.viewsOn = x.viewsDue = false;
        if (x.form == Form::views) enterForm(Form::none);
        return;
    }
    const size_t before = x.views.views.size();
    const std::vector<BLTview> old = x.views.views;
    const PresentFilter oldFilter = x.views.filter;
    BLTsetViews(&x.views, *views, filter);
    bool changed = before != views->size() || !x.viewsOn || oldFilter != filter;
    for (size_t i = 0; !changed && i < views->size(); ++i)
        changed = std::memcmp(&old[i], &(*views)[i], sizeof(BLTview)) != 0;
    x.viewsOn = true;
    // Other views leave other pixels black: the image is cleared at the next rendering.
    if (changed && x.form == Form::views) x.form = Form::none;
}

void X11presentSetVerify(bool on) { xp().verify = on; }

void X11presentVerifyCounts(uint32_t* compared, uint32_t* differed) {
    *compared = xp().compared;
    *differed = xp().differed;
}
