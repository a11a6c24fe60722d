// pending_pictures.cpp - placeholder definitions until surfaces, container, loaders and kernels land.
#include "engine/graphics/surface.h"
#include "engine/graphics/loader.h"
#include "engine/graphics/kernels.h"
#include "engine/graphics/gcp.h"

// Answers the surface, loader and blit calls without storing or drawing anything. The slot table
// has static storage, so its pointers start null, and no function here fills them; creation and
// loading return 0 to match.
Surface* WGLsurfaces[WGL_SURFACES];
int32_t WGLrowLength(int32_t, int32_t) { return 0; }
// Zero is the failure result that WGLconvertPicture tests for before it reads the slot, so a null
// entry is not dereferenced there.
int WGLcreateSurface(int32_t, int32_t, int32_t, int32_t) { return 0; }
int WGLreleaseSurface(int32_t) { return 1; }
int WGLsetCellLayout(int32_t, const CellLayout&) { return 0; }
int WGLgetCellRect(int32_t, Rect*) { return 0; }
int WGLfillSurface(int32_t, const Rect*, int32_t, int32_t, int32_t) { return 1; }
int WGLgetSurfaceBits(int32_t, uint8_t**, int32_t*) { return 0; }
// WGLapplyAlphaPlane returns early on this null.
Surface* WGLsurface(int32_t) { return nullptr; }
int WGLapplyLayoutOperand(int32_t, int32_t, const uint8_t*, size_t) { return 0; }
// The three loaders are also defined in loader.cpp, so a program can link only one of the two
// files.
int WGLload(int32_t, const char*) { return 0; }
int WGLloadRes(int32_t, int32_t) { return 0; }
int WGLloadResAlpha(int32_t, int32_t) { return 0; }
void WGLbltCopy(int32_t, Rect, int32_t, int32_t, int32_t, uint32_t) {}
void WGLbltConstAlpha(int32_t, Rect, int32_t, int32_t, int32_t, uint32_t, uint32_t) {}
void WGLbltFade(int32_t, Rect, int32_t, int32_t, int32_t, uint32_t, uint32_t, uint32_t) {}
void WGLbltCrossFade(int32_t, Rect, int32_t, Rect, int32_t, int32_t, int32_t, uint32_t, uint32_t) {}
void WGLbltAlpha(int32_t, Rect, int32_t, int32_t, int32_t) {}
void WGLbltAlphaScaled(int32_t, Rect, int32_t, int32_t, int32_t, uint32_t) {}
void WGLbltWaveColumns(int32_t, Rect, int32_t, int32_t, int32_t, const WaveParams&) {}
void WGLbltWaveRows(int32_t, Rect, int32_t, int32_t, int32_t, const WaveParams&) {}
