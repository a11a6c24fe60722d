// xmonitors.h - the RandR 1.5 monitors a window covers (which also sees monitors set up within one
// output, as on a virtual server), in the window's pixels.
#pragma once
#include <vector>

#include "platform/present/views.h"

struct SDL_Window;

// False when the window is not an X11 one or the server tells no monitors.
bool X11windowMonitors(SDL_Window* window, std::vector<VWmonitor>* out);
