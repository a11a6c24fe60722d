// display.h - display setup, the fixed palette and presentation of SURF_BACK into the saver window.
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"

struct DisplayState {
    int32_t logicalWidth, logicalHeight;
    int32_t modeDepth, modeWidth, modeHeight;
    int32_t screenWidth, screenHeight;
    uint8_t fitsLogical[3];   // 32, 24, 16 bits at 640x480
    uint8_t fitsDesktop[3];   // 32, 24, 16 bits at the desktop size
    int32_t measured;         // a setup has measured the mode
    int32_t windowHeld, paletteHeld;
    int32_t modeRefused;      // full screen asked for 640x480 and the system refused: shown as windowed
};
extern DisplayState WGLdisplay;

// The fixed 256-entry palette: red, green, blue, flags (0).
extern const uint8_t WGLfixedPalette[256][4];

int WGLinitDisplay(int32_t logicalWidth, int32_t logicalHeight);
int WGLreleaseDisplay();
void WGLbltPrimary();
void WGLbltDirty();
void WGLbltRect(Rect r);
void WGLstretchPrimary(int32_t width, int32_t height);
void WGLcreatePalette();
void WGLreleasePalette();
