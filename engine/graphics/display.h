// display.h - display setup, the fixed palette and presentation of SURF_BACK into the saver window.
#pragma once
#include <cstdint>
#include "engine/graphics/state.h"
#include "engine/graphics/surface.h"

// The display's state (WGLdisplay: the host's DisplayChoices, the measured mode, what is held) is a
// member of the layer's record (state.h).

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
