// wlpresent.cpp - presentation on Wayland from buffers of our own: the connection's event queue of
// the presentation, the windows' buffers in turns, rendering by change, damage, commits, and the
// comparison with the plain rendering for tests.
#include "platform/wayland/wlpresent.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/present/bufferdamage.h"
#include "platform/wayland/wlshm.h"

namespace {
// One written while the compositor may still read the other.
constexpr int32_t kBuffers = 2;
// More damage rectangles than this in one commit go as their bounding box.
constexpr size_t kDamageMax = 256;

struct Window {
    wl_surface* surface = nullptr;    // SDL's surface, wrapped: what it creates comes to our queue
    uint32_t version = 0;
    WLwindow given{};
    int32_t width = 0, height = 0;    // the buffers' size, real pixels
    int32_t scale = 1;                // the buffer scale committed with them
    int32_t originX = 0, originY = 0; // corner in the common coordinates, real pixels
    WLbufferSet set;                  // made at the first flush that needs it
    bool failed = false;              // no buffers could be had: the window stays as it is
    BLTbufferDamage book;
    BLTviewState views;
    std::vector<BLTview> local;       // the views relative to the window
    bool due = false;                 // the back buffer may have changed since the last rendering
    bool repaint = true;              // the next commit damages all of it
};

struct WLState {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr;    // the display on our queue
    wl_shm* shm = nullptr;
    std::vector<Window> windows;      // sized once at opening: the buffers' listeners point into it
    std::vector<BLTview> views;
    PresentFilter filter = FILTER_SHARP;
    const SurfaceBits* back = nullptr;
    bool whole = false;               // a whole-buffer presentation since the last flush
    bool shown = false;
    bool verify = false;
    uint32_t compared = 0, differed = 0;
    uint32_t commits = 0, waits = 0;
    uint64_t copied = 0, damaged = 0;
    std::vector<Rect> damage, scratch;
    std::vector<uint32_t> want;
};
WLState& wl() {
    static WLState* s = new WLState;
    return *s;
}

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !wl().shm)
        wl().shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void globalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {global, globalRemove};

// Events that SDL's reads have put in our queue, and what waits on the socket, without waiting: the
// releases of our buffers.
void readEvents() {
    WLState& s = wl();
    while (wl_display_prepare_read_queue(s.display, s.queue) != 0)
        if (wl_display_dispatch_queue_pending(s.display, s.queue) < 0) return;
    wl_display_flush(s.display);
    pollfd p{wl_display_get_fd(s.display), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) wl_display_read_events(s.display);
    else wl_display_cancel_read(s.display);
    wl_display_dispatch_queue_pending(s.display, s.queue);
}

// The buffer size and scale of a window as SDL gives them: real pixels, and the whole factor from its
// units when there is one (SDL sets the surface's buffer scale to that factor itself; without a
// surface that carries a scale, the buffers are in units).
void measure(Window& w, const WLwindow& g) {
    w.given = g;
    int32_t scale = g.unitWidth > 0 ? g.pixelWidth / g.unitWidth : 1;
    if (scale < 1 || g.unitWidth * scale != g.pixelWidth || g.unitHeight * scale != g.pixelHeight) scale = 1;
    if (w.version < WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) scale = 1;
    w.scale = scale;
    w.width = scale > 1 ? g.pixelWidth : g.unitWidth;
    w.height = scale > 1 ? g.pixelHeight : g.unitHeight;
    if (w.set.count) WLbuffersDestroy(&w.set);
    w.failed = false;
    BLTdamageReset(&w.book, kBuffers, w.width, w.height);
    w.repaint = w.due = true;
}

// The windows' corners in real pixels, the box's corner at (0, 0).
void place() {
    WLState& s = wl();
    int32_t x0 = INT32_MAX, y0 = INT32_MAX;
    for (Window& w : s.windows) {
        const WLwindow& g = w.given;
        w.originX = g.unitWidth > 0 ? static_cast<int32_t>(int64_t{g.x} * w.width / g.unitWidth) : g.x;
        w.originY = g.unitHeight > 0 ? static_cast<int32_t>(int64_t{g.y} * w.height / g.unitHeight) : g.y;
        x0 = std::min(x0, w.originX), y0 = std::min(y0, w.originY);
    }
    for (Window& w : s.windows) w.originX -= x0, w.originY -= y0;
}

bool sameViews(const std::vector<BLTview>& a, const std::vector<BLTview>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(BLTview)) != 0) return false;
    return true;
}

void layOut(Window& w) {
    WLState& s = wl();
    std::vector<BLTview> local;
    for (const BLTview& v : s.views)
        local.push_back(BLTview{Rect{v.area.x - w.originX, v.area.y - w.originY, v.area.w, v.area.h},
                                Rect{v.dest.x - w.originX, v.dest.y - w.originY, v.dest.w, v.dest.h}});
    const bool same = sameViews(local, w.local) && w.views.filter == s.filter;
    w.local = local;
    BLTsetViews(&w.views, local, s.filter);
    w.views.name = reinterpret_cast<intptr_t>(&w);   // the window's buffers are one image
    if (same) return;
    // Other views leave other pixels black: every buffer is drawn anew.
    BLTdamageReset(&w.book, kBuffers, w.width, w.height);
    w.repaint = w.due = true;
}

BLTtarget targetOf(const Window& w, int32_t i) {
    return BLTtarget{w.set.buffers[i].pixels, w.set.stride, w.width, w.height, w.width, w.height};
}

// The buffer to write: the latest if the compositor let go of it (it needs no copying), else any free one.
int32_t freeBuffer(const Window& w) {
    const int32_t latest = w.book.latest;
    if (latest >= 0 && latest < w.set.count && !w.set.buffers[latest].held) return latest;
    for (int32_t i = 0; i < w.set.count; ++i)
        if (!w.set.buffers[i].held) return i;
    return -1;
}

// Comparing the source with what was shown reads all of it twice: worth it where the window has more
// pixels than the source, not for a small window, which is cheaper to render whole.
bool byChange(const Window& w, const SurfaceBits* back) { return int64_t{w.width} * w.height > int64_t{back->width} * back->height; }

// The buffer a window shows against the plain rendering of its views.
void verifyBuffer(const Window& w, int32_t i) {
    WLState& s = wl();
    if (!s.back || i < 0) return;
    s.want.assign(static_cast<size_t>(w.width) * static_cast<size_t>(w.height), 0);
    const BLTtarget t{reinterpret_cast<uint8_t*>(s.want.data()), w.width * 4, w.width, w.height, w.width, w.height};
    BLTviewsRenderReference(w.local, s.filter, t, s.back);
    bool same = true;
    for (int32_t y = 0; y < w.height && same; ++y) {
        const uint32_t* got = reinterpret_cast<const uint32_t*>(w.set.buffers[i].pixels + static_cast<intptr_t>(y) * w.set.stride);
        const uint32_t* want = s.want.data() + static_cast<size_t>(y) * static_cast<size_t>(w.width);
        for (int32_t x = 0; x < w.width && same; ++x) same = ((got[x] ^ want[x]) & 0xFFFFFFu) == 0;
    }
    ++s.compared;
    if (!same) ++s.differed;
}

void damageAll(Window& w) {
    if (w.version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) wl_surface_damage_buffer(w.surface, 0, 0, w.width, w.height);
    else wl_surface_damage(w.surface, 0, 0, w.width / w.scale, w.height / w.scale);
}

void damage(Window& w, const std::vector<Rect>& rects) {
    if (rects.size() > kDamageMax) {
        damageAll(w);
        return;
    }
    for (const Rect& r : rects) {
        if (w.version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
            wl_surface_damage_buffer(w.surface, r.x, r.y, r.w, r.h);
        } else {   // in the surface's units, outwards
            const int32_t k = w.scale;
            wl_surface_damage(w.surface, r.x / k, r.y / k, (r.x + r.w + k - 1) / k - r.x / k, (r.y + r.h + k - 1) / k - r.y / k);
        }
    }
}

// One window's turn: true when it was committed.
bool flushWindow(Window& w, bool check) {
    WLState& s = wl();
    if (!w.surface || w.failed || w.width <= 0 || w.height <= 0) return false;
    if (!w.set.count) {
        if (!WLbuffersCreate(&w.set, s.shm, w.width, w.height, kBuffers)) {
            w.failed = true;
            return false;
        }
        BLTdamageReset(&w.book, kBuffers, w.width, w.height);
        w.repaint = w.due = true;
    }
    if (!w.due && !w.repaint) {
        if (check) verifyBuffer(w, w.book.latest);
        return false;
    }
    const int32_t i = freeBuffer(w);
    if (i < 0) {
        ++s.waits;   // the changes stay in the back buffer, against what the views last showed
        return false;
    }
    BLTtarget buffers[BLT_BUFFERS_MAX];
    for (int32_t b = 0; b < w.set.count; ++b) buffers[b] = targetOf(w, b);
    const SurfaceBits* back = w.due ? s.back : nullptr;
    const bool changed = BLTrenderTurn(&w.book, &w.views, buffers, i, back, &s.damage, &s.scratch, back && byChange(w, back));
    for (const Rect& r : s.scratch) s.copied += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
    w.due = false;
    if (!changed && !(w.repaint && w.book.latest >= 0)) {
        if (check) verifyBuffer(w, w.book.latest);
        return false;
    }
    if (!changed) BLTdamageWritten(&w.book, i, {});   // brought up to date only, and shown again
    wl_surface_attach(w.surface, w.set.buffers[i].buffer, 0, 0);
    if (w.version >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) wl_surface_set_buffer_scale(w.surface, w.scale);
    if (w.repaint) damageAll(w);
    else damage(w, s.damage);
    for (const Rect& r : w.repaint ? std::vector<Rect>{Rect{0, 0, w.width, w.height}} : s.damage)
        s.damaged += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
    wl_surface_commit(w.surface);
    w.set.buffers[i].held = true;
    w.repaint = false;
    ++s.commits;
    if (check) verifyBuffer(w, i);
    return true;
}
}  // namespace

bool WLpresentOpen(const std::vector<WLwindow>& windows, std::string* why) {
    WLpresentClose();
    WLState& s = wl();
    for (const WLwindow& g : windows)
        if (!g.display || !g.surface || g.display != windows.front().display) {
            *why = "a window is no Wayland surface";
            return false;
        }
    if (windows.empty()) {
        *why = "no windows";
        return false;
    }
    s.display = static_cast<wl_display*>(windows.front().display);
    s.queue = wl_display_create_queue(s.display);
    s.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(s.display));
    if (!s.queue || !s.wrapper) {
        *why = "no event queue";
        WLpresentClose();
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(s.wrapper), s.queue);
    wl_registry* registry = wl_display_get_registry(s.wrapper);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    const int got = wl_display_roundtrip_queue(s.display, s.queue);
    wl_registry_destroy(registry);
    if (got < 0 || !s.shm) {
        *why = got < 0 ? "the connection failed" : "the compositor offers no shared-memory buffers (wl_shm)";
        WLpresentClose();
        return false;
    }
    s.windows.resize(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        Window& w = s.windows[i];
        auto* sdlSurface = static_cast<wl_proxy*>(windows[i].surface);
        w.version = wl_proxy_get_version(sdlSurface);
        w.surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(sdlSurface));
        if (!w.surface) {
            *why = "no wrapper for a surface";
            WLpresentClose();
            return false;
        }
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(w.surface), s.queue);
        measure(w, windows[i]);
    }
    place();
    s.shown = false;
    s.commits = s.waits = 0;
    s.copied = s.damaged = 0;
    return true;
}

void WLpresentClose() {
    WLState& s = wl();
    for (Window& w : s.windows) {
        WLbuffersDestroy(&w.set);
        if (w.surface) wl_proxy_wrapper_destroy(w.surface);
    }
    s.windows.clear();
    if (s.shm) wl_shm_destroy(s.shm);
    s.shm = nullptr;
    if (s.wrapper) wl_proxy_wrapper_destroy(s.wrapper);
    s.wrapper = nullptr;
    if (s.display) wl_display_flush(s.display);
    if (s.queue) wl_event_queue_destroy(s.queue);
    s.queue = nullptr;
    s.display = nullptr;
    s.back = nullptr;
    s.whole = s.shown = false;
    s.views.clear();
}

bool WLpresentIsOpen() { return wl().display != nullptr; }

bool WLpresentResize(const std::vector<WLwindow>& windows) {
    WLState& s = wl();
    if (windows.size() != s.windows.size()) return false;
    bool changed = false;
    for (size_t i = 0; i < windows.size(); ++i) {
        const WLwindow& a = windows[i];
        const WLwindow& b = s.windows[i].given;
        if (a.x == b.x && a.y == b.y && a.unitWidth == b.unitWidth && a.unitHeight == b.unitHeight && a.pixelWidth == b.pixelWidth &&
            a.pixelHeight == b.pixelHeight)
            continue;
        measure(s.windows[i], a);
        changed = true;
    }
    if (changed) place();
    return changed;
}

void WLpresentShown() { wl().shown = true; }

std::vector<BLTmonitor> WLpresentMonitors(int32_t* boxWidth, int32_t* boxHeight) {
    std::vector<BLTmonitor> m;
    int32_t x1 = 0, y1 = 0;
    for (const Window& w : wl().windows) {
        m.push_back(BLTmonitor{Rect{w.originX, w.originY, w.width, w.height}, m.empty()});
        x1 = std::max(x1, w.originX + w.width), y1 = std::max(y1, w.originY + w.height);
    }
    *boxWidth = x1, *boxHeight = y1;
    return m;
}

void WLpresentSetViews(const std::vector<BLTview>& views, PresentFilter filter) {
    WLState& s = wl();
    s.views = views;
    s.filter = filter;
    for (Window& w : s.windows) layOut(w);
}

void WLpresentExposed() {
    for (Window& w : wl().windows) w.repaint = true;
}

void WLpresentPresent(const SurfaceBits* back, bool whole) {
    WLState& s = wl();
    s.back = back;
    s.whole |= whole;
    for (Window& w : s.windows) w.due = true;
}

void WLpresentForgetBack() {
    WLState& s = wl();
    s.back = nullptr;
    s.whole = false;
    for (Window& w : s.windows) w.due = false;
}

bool WLpresentFlush() {
    WLState& s = wl();
    if (!s.display || !s.shown) return false;
    readEvents();
    const bool check = s.verify && s.whole;
    s.whole = false;
    bool any = false;
    for (Window& w : s.windows) any |= flushWindow(w, check);
    if (any) wl_display_flush(s.display);
    return any;
}

std::string WLpresentDescription() {
    std::string out = "wayland-shm windows=" + std::to_string(wl().windows.size());
    for (const Window& w : wl().windows) {
        char one[96];
        std::snprintf(one, sizeof one, " %dx%d@%d,%d*%d", w.width, w.height, w.originX, w.originY, w.scale);
        out += one;
    }
    out += " buffers=" + std::to_string(kBuffers);
    return out;
}

void WLpresentSetVerify(bool on) { wl().verify = on; }

void WLpresentVerifyCounts(uint32_t* compared, uint32_t* differed) {
    *compared = wl().compared;
    *differed = wl().differed;
}

void WLpresentCounts(uint32_t* commits, uint32_t* waits, uint64_t* copiedPixels, uint64_t* damagedPixels) {
    *commits = wl().commits;
    *damagedPixels = wl().damaged;
    *waits = wl().waits;
    *copiedPixels = wl().copied;
}
