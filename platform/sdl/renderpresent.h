// renderpresent.h - presentation through SDL's renderer: the back buffer kept in a streaming texture
// per window (only the rows that changed are uploaded), scaled by the renderer into each window's
// views, and presented only on frames that changed. The path under Wayland, and on X11 where a
// hardware GPU is there and the choices are not the exact forms.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/presentchoice.h"
#include "platform/present/views.h"

struct SDL_Window;

// Every call with SDLvideoLock held.

// One window the presentation draws into, its top-left corner at (x, y) in the desktop's layout (in
// the window's own units, which HiDPI scaling makes larger than pixels).
struct SDLrenderWindow {
    SDL_Window* window;
    int32_t x, y;
};
// Makes a renderer for every window; false (and nothing kept) when one cannot be made.
bool SDLrenderOpen(const std::vector<SDLrenderWindow>& windows);
void SDLrenderClose();
bool SDLrenderIsOpen();
// Name of the renderer and of the GL renderer under it (empty when not GL).
const char* SDLrenderRendererName();
// Whether the GL under SDL's renderer would be a hardware one (not llvmpipe, softpipe or swrast):
// probed once with a hidden window of its own.
bool SDLrenderHardwareGL();

// The windows as monitors, in pixels of the common coordinates the views are given in (each window's
// corner scaled by its own pixels per unit), and their bounding box's size. The first is primary.
std::vector<BLTmonitor> SDLrenderMonitors(int32_t* boxWidth, int32_t* boxHeight);
// The views in their common coordinates, and the filter they are scaled with.
void SDLrenderSetViews(const std::vector<BLTview>& views, PresentFilter filter);
// A window's size (in pixels) may have changed, or its contents were lost: all is drawn again.
void SDLrenderSizeChanged();
void SDLrenderExposed();
// The back buffer may have changed: it is compared and uploaded at the flush.
void SDLrenderPresent(const SurfaceBits* back, bool whole);
void SDLrenderForgetBack();
// Uploads what changed, renders every window's views and presents; nothing when nothing changed.
// Returns true when something was presented.
bool SDLrenderFlush();

// Tests (YUKIWARI_VERIFY): after whole-buffer presentations, what the renderer drew is read back and
// compared with the plain rendering of the views by the same filter: equal for the sharp filter at
// whole factors, else within the tolerance of SDLrenderWithinTolerance.
void SDLrenderSetVerify(bool on);
// Rows of the back buffer uploaded (once per window) and presents made, since SDLrenderOpen.
void SDLrenderCounts(uint64_t* rowsUploaded, uint32_t* presents);
void SDLrenderVerifyCounts(uint32_t* compared, uint32_t* differed);
// The tolerance: a sharp pixel equals the plain rendering at its own place or one pixel beside (the
// renderers round ties differently); a smooth one is within RP_SMOOTH_TOLERANCE in every channel of
// the plain smooth rendering at its place (measured on Mesa's GL: at most 3).
inline constexpr int RP_SMOOTH_TOLERANCE = 4;
bool SDLrenderWithinTolerance(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth);
