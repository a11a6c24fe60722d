// x11windows.h - what the shell needs from X11 beyond SDL: windows of other programs (existence, events,
// errors once they are gone), the root window and the descriptor of SDL's connection.
#pragma once
#include <cstdint>

// On the program's own connection (X11open): whether xid names a window, and the default root window
// (0 without a connection).
bool X11windowExists(uint64_t xid);
uint64_t X11rootWindow();

// After SDL_Init: replaces SDL's fatal X error handler by one that records errors and goes on, so a
// window that another program destroys does not end the process.
void X11installErrorHandler();
// The foreign window xid reports size changes, exposures and its destruction on `display` (an Xlib
// Display*); false when there is no display.
bool X11watchForeign(void* display, uint64_t xid);
// An X event (an XEvent, may be null) saying that xid was destroyed.
bool X11isDestroyed(const void* event, uint64_t xid);
// An X error named xid (a drawing into a window that is gone).
bool X11sawErrorOn(uint64_t xid);
// An error that arrived on another connection (the presentation's), recorded the same way.
void X11noteError(uint64_t resource);
// File descriptor of an Xlib connection (may be null: -1).
int X11connectionFd(void* display);
