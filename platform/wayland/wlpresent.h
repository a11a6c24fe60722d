// wlpresent.h - presentation on Wayland without GL: the saver's surfaces (SDL's) get buffers of
// shared memory of its own, two a window, in which the views are rendered by change; only the
// rectangles that changed are damaged, and a window is committed only on ticks that changed it. Its
// proxies live on an event queue of its own, so that SDL's event pump and its reads never take each
// other's events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/present/views.h"
#include "platform/presentchoice.h"

// Every call with SDLvideoLock held.

// One window: SDL's wl_display and wl_surface, its corner in the desktop's layout and its size in
// the window's units (those of the compositor's layout), and its size in real pixels (larger under
// an output scale).
struct WLwindow {
    void* display;
    void* surface;
    int32_t x, y;
    int32_t unitWidth, unitHeight;
    int32_t pixelWidth, pixelHeight;
};

// Opens the presentation for the windows (the first is primary); false, with the reason in *why and
// nothing kept, when it cannot be drawn this way (no handles, no wl_shm).
bool WLpresentOpen(const std::vector<WLwindow>& windows, std::string* why);
void WLpresentClose();
bool WLpresentIsOpen();
// The windows may have changed size or scale (they are the ones given to WLpresentOpen, in that
// order): true when one did, after which the views are to be laid out again.
bool WLpresentResize(const std::vector<WLwindow>& windows);
// The windows are shown: commits may begin (a buffer committed before the shell has given the surface
// its role would be a protocol error).
void WLpresentShown();

// The windows as monitors, in real pixels of the common coordinates the views are given in (each
// window's corner scaled by its own pixels per unit), and their bounding box's size. The first is primary.
std::vector<BLTmonitor> WLpresentMonitors(int32_t* boxWidth, int32_t* boxHeight);
// The views in those coordinates, and their filter.
void WLpresentSetViews(const std::vector<BLTview>& views, PresentFilter filter);
// The windows' contents were lost: each is committed whole again.
void WLpresentExposed();
// The back buffer may have changed (whole: all of it was presented): rendered at the flush.
void WLpresentPresent(const SurfaceBits* back, bool whole);
void WLpresentForgetBack();
// Renders what changed into a free buffer of each window and commits it; a window whose buffers the
// compositor all holds keeps its changes for the next flush. True when something was committed.
bool WLpresentFlush();

// A line for YUKIWARI_STATS: the windows, their sizes and scales.
std::string WLpresentDescription();
// Tests (YUKIWARI_VERIFY): after whole-buffer presentations, the buffer committed for each window is
// compared with the plain rendering of its views.
void WLpresentSetVerify(bool on);
void WLpresentVerifyCounts(uint32_t* compared, uint32_t* differed);
// Commits made, flushes at which a window's buffers were all held, pixels copied to bring buffers up
// to date and pixels damaged, since WLpresentOpen.
void WLpresentCounts(uint32_t* commits, uint32_t* waits, uint64_t* copiedPixels, uint64_t* damagedPixels);
