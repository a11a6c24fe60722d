// monitors.h - the monitors a window covers, in its own pixels: RandR 1.5 monitors on X11 (which also
// see monitors set up within one output), else SDL's displays.
#pragma once
#include <vector>

#include "platform/present/views.h"

struct SDL_Window;

// Monitors relative to the window's top-left corner; empty when none can be read. With
// SDLvideoLock held.
std::vector<BLTmonitor> SDLwindowMonitors(SDL_Window* window);
// The same from SDL's displays alone.
std::vector<BLTmonitor> SDLdisplays(SDL_Window* window);
