// sdlshell.h - the window shell: creates the saver window or wraps another program's window, runs
// the message loop, turns SDL events into the lifecycle's messages and applies the close rules.
#pragma once
#include <cstdint>

#include "platform/shell.h"

// Saver mode: a borderless window over the whole screen. Returns the exit status.
int SDLrunSaver(const ShellClient& client);
// Preview or hack: draws into the existing X11 window xid, which it never closes itself.
// Returns -1 when xid names no window.
int SDLrunForeign(const ShellClient& client, uint64_t xid);
