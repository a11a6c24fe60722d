// gpupresent.h - the scaled presentation through Direct2D (loaded at run time) where a hardware
// adapter is there: the back buffer in a bitmap fed with its changed rows, drawn into each view by the
// filter, presented only on ticks that changed something. The software path stays the fallback.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/views.h"
#include "platform/presentchoice.h"

// Every call under the scaled presentation's lock (the window's release takes it too).

// Presents the back buffer in `views` (window pixels, the rest of the window black) on `window`'s
// client area. The first call decides whether the GPU is used at all: YUKIWARI_PRESENT=gpu forces it,
// =software keeps it off; otherwise it needs Direct2D and a hardware adapter (not the system's
// software one, nor Wine over a software GL); the decision goes to the debugger output as one line.
// False when the GPU is off, or failed just now (one line, and off for the rest of the run): the
// caller then draws the whole picture by the software path.
bool W32gpuPresent(void* window, const SurfaceBits* back, const std::vector<BLTview>& views, PresentFilter filter);
// The window goes away: the target and its bitmaps are let go (the factory and the decision stay).
// With YUKIWARI_STATS or YUKIWARI_VERIFY, one line "W32gpuPresent : presents=P uploaded-rows=R
// verified=N differed=M largest=L" goes to the debugger output (R: back-buffer rows sent to the
// bitmap; L: the largest channel difference of the read-backs that matched).
void W32gpuRelease();
// The window was painted over: the next call presents the whole picture again.
void W32gpuExposed();

// YUKIWARI_VERIFY: after a present (at most every 400 ms), what the screen shows of the window is read
// back and compared with the plain rendering of the views (BLTviewsRenderReference) by the tolerance
// below; the screen may show the frame a little later, so the read is repeated for up to 400 ms (a
// window that is no longer shown, as when it closes, is not compared).
// The tolerance: sharp at whole factors in every view is exact; sharp at other factors lets a pixel
// equal the plain rendering at its place or one pixel beside (rounding at the ties differs); smooth
// and sharp-smooth are within W32GPU_SMOOTH_TOLERANCE in every channel (the GPU weighs the taps finer
// than the plain rendering's 7-bit weights; under Wine 8 over llvmpipe at most 4 was seen).
inline constexpr int W32GPU_SMOOTH_TOLERANCE = 6;
bool W32gpuWithinTolerance(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth);
