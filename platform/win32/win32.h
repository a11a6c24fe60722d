// win32.h - the Windows backend's entry points: the installed facilities, the shell and the dialog.
#pragma once
#include <cstdint>

#include "platform/presentchoice.h"
#include "platform/shell.h"
#include "platform/timer.h"
#include "platform/video.h"

const PlatformVideo* W32video();   // GDI drawing, display modes, the saver window's operations
// The presentation choices the saver runs with (set once the settings are read, before the display
// setup), and the presentation a tick left for its end (the scaled picture, once per tick).
void W32videoSetPresentation(const PresentChoice& choice, bool enlarged);
void W32videoAfterTick();
void W32videoExposed();   // the window was painted over: the scaled picture is drawn whole next time
void W32videoMoved();     // the window moved or the displays changed: the monitors are asked again
const PlatformTimer* W32timer();   // one-shot callbacks on a grid, run on a clock thread
// Called on the clock thread after every callback (the preview's watch of its parent); null for none.
void W32clockAfterTick(void (*after)());
// Clock callbacks run so far, and milliseconds since the clock was first armed (the stats line).
void W32clockCounts(uint32_t* callbacks, uint32_t* sinceFirstArmMs);

// The program's side of the saver window (the lifecycle), set before any window is made.
void W32setShellClient(const ShellClient& client);
// The window the program draws into, null outside a run (before the client is set, too).
void* W32saverWindow();

// The module whose resources the resource facility reads (null: the program's own).
void W32setResourceModule(void* module);

// Set while the "Cannot open file" prompt is up: the saver's close rules wait until it is answered,
// so that the frame that asked is not torn down under it.
bool W32promptShowing();

// The window the shell is creating or running (saver or preview), known from its first message on:
// the lifecycle raises, measures and draws into it before it records it as its own.
void W32setShellWindow(void* window);
