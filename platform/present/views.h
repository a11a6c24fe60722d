// views.h - the window split into views: which part of the window shows which monitor, and where in
// that part the picture lies, by the monitor and scaling choices; and the rendering of those views by
// change into a window image. Portable: no system headers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/presentdiff.h"
#include "platform/presentchoice.h"

// A monitor's rectangle in window pixels (it may reach outside the window).
struct BLTmonitor {
    Rect r;
    bool primary;
};

// One part of the window that shows the picture: `area` inside the window, `dest` the rectangle the
// whole picture covers, relative to the window too (it may reach past `area`: fill crops). Window
// pixels outside every view are black.
struct BLTview {
    Rect area;
    Rect dest;
};

// The views of a window of width x height over `monitors` (none: the window is one monitor). Monitors
// are clipped to the window; those left without area are dropped. span: one view over the monitors'
// bounding box; each: one per monitor; primary: the primary's only (the first monitor when none is
// marked). Every view's picture is placed by `scaling` within its area.
std::vector<BLTview> BLTlayout(int32_t width, int32_t height, const std::vector<BLTmonitor>& monitors, PresentMonitors choice,
                             PresentScaling scaling, int32_t logicalWidth = 640, int32_t logicalHeight = 480);

// What a window image shows of its views: one presentation-by-change state per view.
struct BLTviewState {
    std::vector<BLTview> views;
    PresentFilter filter = FILTER_SHARP;
    std::vector<BLTshown> shown;
    std::vector<Rect> scratch;
    // Names the image for presenting by change (0: its address; see BLTshown::name).
    intptr_t name = 0;
};

// New views for the image and the filter they are scaled with: what was shown is forgotten when
// they differ from the current ones.
void BLTsetViews(BLTviewState* st, const std::vector<BLTview>& views, PresentFilter filter);
void BLTviewsForget(BLTviewState* st);
// Renders the whole back buffer into every view of the image (by the filter, the picture at its
// view's dest and clipped to its area, the rest of the area black); only pixels whose source changed
// since they were last shown, unless byChange is false. Window rectangles written go to `out`.
// Returns how many were added.
int BLTviewsRender(BLTviewState* st, const BLTtarget& image, const SurfaceBits* back, std::vector<Rect>* out, bool byChange = true);
// The same, whole, through the plain twins (pixel by pixel nearest; the smooth scalers' plain path),
// for tests and the screen comparison.
void BLTviewsRenderReference(const std::vector<BLTview>& views, PresentFilter filter, const BLTtarget& image, const SurfaceBits* back);
