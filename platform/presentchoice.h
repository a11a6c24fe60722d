// presentchoice.h - the presentation choices (facility interface): how the picture is placed and
// filtered wherever it is scaled, and where it goes on several monitors.
#pragma once
#include <cstdint>

// How the picture is placed wherever it is scaled (the enlarged display, full screen without a mode
// switch). SCALE_STRETCH is the enlarged display as it has always been.
enum PresentScaling : int32_t {
    SCALE_STRETCH,   // the whole window, aspect ignored
    SCALE_FIT,       // the largest rectangle of the picture's aspect, centred, black bars
    SCALE_FILL,      // the smallest rectangle of the picture's aspect covering the window, cropped evenly
    SCALE_INTEGER,   // the largest whole factor that fits, centred; below 1:1 the largest 1/n that fits
    SCALE_CENTRE,    // 1:1, centred
    SCALE_COUNT
};

// How the picture's pixels are mapped onto the window's.
enum PresentFilter : int32_t {
    FILTER_SHARP,          // nearest pixel: the enlarged display's mapping
    FILTER_SMOOTH,         // bilinear
    FILTER_SHARP_SMOOTH,   // nearest up to the largest whole factor, then bilinear to the final size
    FILTER_COUNT
};

// Where the picture goes when the desktop has several monitors.
enum PresentMonitors : int32_t {
    MONITORS_SPAN,      // one picture over the monitors' bounding box
    MONITORS_EACH,      // one copy per monitor, scaled for its own size
    MONITORS_PRIMARY,   // the primary monitor only, the others black
    MONITORS_COUNT
};

// The choices as one record; the defaults are the display as it was before there were choices.
struct PresentChoice {
    PresentScaling scaling = SCALE_STRETCH;
    PresentFilter filter = FILTER_SHARP;
    PresentMonitors monitors = MONITORS_SPAN;
    int32_t modeSwitch = 1;   // full screen switches the display to 640x480 (0: it keeps the desktop mode)
};
inline constexpr PresentChoice PRESENT_CHOICE_DEFAULT{};
