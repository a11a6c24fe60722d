// display.h - display setup, the fixed palette and presentation of SURF_BACK into the saver window.
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"

// What the host chose for the display, handed to the setup and kept until the release.
struct DisplayChoices {
    int32_t fullScreen;    // 1: switch the display to the logical size
    int32_t enlarged;      // 1 (and not full screen): stretch the picture over the desktop
    int32_t smallWindow;   // 1: the preview window, which never changes the display
    int32_t desktopWidth, desktopHeight, desktopDepth;   // depth 8 or less: a palette display
};

struct DisplayState {
    DisplayChoices choices;
    int32_t logicalWidth, logicalHeight;
    int32_t modeDepth, modeWidth, modeHeight;
    int32_t screenWidth, screenHeight;
    uint8_t fitsLogical[3];   // 32, 24, 16 bits at 640x480
    uint8_t fitsDesktop[3];   // 32, 24, 16 bits at the desktop size
    int32_t measured;         // a setup has measured the mode
    int32_t windowHeld, paletteHeld;
};
extern DisplayState WGLdisplay;

// The fixed 256-entry palette: red, green, blue, flags (0).
extern const uint8_t WGLfixedPalette[256][4];

int WGLinitDisplay(int32_t logicalWidth, int32_t logicalHeight, const DisplayChoices& choices);
int WGLreleaseDisplay();
void WGLbltPrimary();
void WGLbltDirty();
void WGLbltRect(Rect r);
void WGLstretchPrimary(int32_t width, int32_t height);
void WGLcreatePalette();
void WGLreleasePalette();
