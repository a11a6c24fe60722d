// views.h - the window split into views: which part of the window shows which monitor, and where in
// that part the picture lies, by the monitor and scaling choices; and the rendering of those views by
// change into a window image. Portable: no system headers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/presentdiff.h"
#include "platform/presentchoice.h"

// A monitor's rectangle in window pixels (it may reach outside the window).
struct VWmonitor {
    Rect r;
    bool primary;
};

// One part of the window that shows the picture: `area` inside the window, `dest` the rectangle the
// whole picture covers, relative to the window too (it may reach past `area`: fill crops). Window
// pixels outside every view are black.
struct VWview {
    Rect area;
    Rect dest;
};

// The rectangle a scaling choice gives the picture of logicalWidth x logicalHeight in a window of
// width x height (the program hands the presentation its placement rule).
using VWplaceFn = Rect (*)(PresentScaling scaling, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight);

// The views of a window of width x height over `monitors` (none: the window is one monitor). Monitors
// are clipped to the window; those left without area are dropped. span: one view over the monitors'
// bounding box; each: one per monitor; primary: the primary's only (the first monitor when none is
// marked). Every view's picture is placed by `scaling` within its area.
std::vector<VWview> VWlayout(int32_t width, int32_t height, const std::vector<VWmonitor>& monitors, PresentMonitors choice,
                             PresentScaling scaling, VWplaceFn place, int32_t logicalWidth = 640, int32_t logicalHeight = 480);

// What a window image shows of its views: one presentation-by-change state per view.
struct VWstate {
    std::vector<VWview> views;
    std::vector<PDstate> shown;
    std::vector<Rect> scratch;
    PresentFilter filter = FILTER_SHARP;   // how every view scales the picture
};

// New views for the image: what was shown is forgotten when they differ from the current ones.
void VWsetViews(VWstate* st, const std::vector<VWview>& views);
void VWforget(VWstate* st);
// Renders the whole back buffer into every view of the image (by the state's filter, the picture at
// its view's dest and clipped to its area); only pixels whose source changed since they were last
// shown, unless byChange is false. Window rectangles written go to `out`. Returns how many were added.
int VWrender(VWstate* st, const BLTtarget& image, const SurfaceBits* back, std::vector<Rect>* out, bool byChange = true);
// The same, pixel by pixel and whole, for tests (the smooth filters through the scalers' plain twin).
void VWrenderReference(const std::vector<VWview>& views, const BLTtarget& image, const SurfaceBits* back,
                       PresentFilter filter = FILTER_SHARP);
