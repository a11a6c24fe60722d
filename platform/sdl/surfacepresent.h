// surfacepresent.h - presentation through SDL's window surface, for windows the X11 presentation
// cannot draw (other visuals, no shared memory, other video drivers).
#pragma once
#include <cstdint>
#include "platform/surfacebits.h"

struct SDL_Window;

// Every call with SDLvideoLock held.
void SDLsurfaceAttach(SDL_Window* window);   // nullptr detaches
void SDLsurfaceSizeChanged();                // re-fetches the window surface
void SDLsurfaceExposed();                    // puts the whole window surface again
// BLTcopy and BLTstretch into the window surface; outside clock callbacks they reach the screen at once.
int SDLsurfaceCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy, int32_t logicalWidth, int32_t logicalHeight);
int SDLsurfaceStretch(const SurfaceBits* back, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight);
// Puts the rectangles written since the last flush on the screen.
void SDLsurfaceFlush();
void SDLsurfaceDropPending();
