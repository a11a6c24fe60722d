// scalerect.h - the window rectangle each scaling choice gives the picture (portable).
#pragma once
#include <cstdint>
#include "platform/presentchoice.h"
#include "platform/surfacebits.h"

// The rectangle of a window (or monitor) of width x height that the logical picture covers under a
// scaling choice, in window pixels. It may reach outside the window (fill crops; centre and integer on
// a window smaller than the picture); a window or picture without area gives (0, 0, 0, 0). Halves of
// an odd margin go to the right and bottom, as the centred copy does.
Rect BLTscaleRect(PresentScaling scaling, int32_t width, int32_t height, int32_t logicalWidth = 640, int32_t logicalHeight = 480);
