// pending_compositor.cpp - placeholder definitions until the compositor, display and transitions land.
#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/transition.h"

// Gives the compositor, display and transition calls bodies that ignore their arguments and touch
// no state. WGLinitDisplay and WGLreleaseDisplay return 1, so start-up and shutdown can proceed,
// while the tile maps and WGLdisplay keep their initial values.
TileMap drawTiles;
TileMap presentTiles;
void WGLmarkDrawRect(const Rect*) {}
void WGLmarkPresentRect(Rect) {}
void WGLclearPresentTiles() {}
void WGLcheckSprite(ScriptThread*) {}
void WGLcompose(ScriptThread* const*) {}
void WGLresetTilesForTest() {}
DisplayState WGLdisplay;
int WGLinitDisplay(int32_t, int32_t) { return 1; }
int WGLreleaseDisplay() { return 1; }
void WGLbltPrimary() {}
void WGLbltDirty() {}
void WGLbltRect(Rect) {}
void WGLstretchPrimary(int32_t, int32_t) {}
void WGLcreatePalette() {}
void WGLreleasePalette() {}
void WGLbuildTransitionOrders() {}
void WGLtransitionStep() {}
