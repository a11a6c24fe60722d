// x11handover.h - one saver at a time: the window of a saver that runs already, found however deep
// a window manager frames it, and brought to the front.
#pragma once
#include <cstdint>

// The viewable window with this title and WM_CLASS class, other than `self`: looked for in the
// window manager's client list (_NET_CLIENT_LIST) first, then through the whole window tree. 0
// when there is none or no connection.
uint32_t X11findSaver(const char* title, const char* className, uint32_t self);
// Activates that window (through the window manager when one runs), raises it and gives it the
// keyboard. True when a window was found.
bool X11raiseOther(const char* title, const char* className, uint32_t self);
