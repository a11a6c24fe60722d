// xmonitors.h - the RandR 1.5 monitors a window covers (which also sees monitors set up within one
// output, as on a virtual server), in the window's pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/views.h"

// `display` is an Xlib Display* (null: none). False when the server tells no monitors.
bool X11windowMonitors(void* display, uint64_t window, std::vector<BLTmonitor>* out);
