// state.cpp - the graphics layer's one state record and its reset.
#include "engine/graphics/state.h"

#include <cstring>

#include "engine/graphics/surface.h"

constinit GraphicsState WGLstate{};

void WGLresetState() {
    for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
    std::memset(&WGLstate, 0, sizeof WGLstate);
}
