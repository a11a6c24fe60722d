// scaling.h - the window rectangle each scaling choice gives the 640x480 picture, for the graphics layer.
#pragma once
#include <cstdint>
#include "engine/graphics/surface.h"
#include "platform/present/scalerect.h"

inline Rect WGLscaleRect(PresentScaling scaling, int32_t width, int32_t height, int32_t logicalWidth = 640,
                         int32_t logicalHeight = 480) {
    return BLTscaleRect(scaling, width, height, logicalWidth, logicalHeight);
}
