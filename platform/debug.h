// debug.h - the debugger output channel and the debug break (facility interface).
#pragma once
#include <cstddef>

// Writes one text to the debugger output channel exactly as given (line end included when present).
void PLTdebugOutput(const char* text);
void PLTdebugBreak();   // does nothing when no debugger is attached
// Every write also goes to stderr (on POSIX the default is YUKIWARI_DEBUG set or not).
void PLTdebugEcho(bool on);

// Capture of the channel, for tests and the render mode's state dump. Off by default; while on,
// every write is kept (the capture is bounded; the oldest entries are dropped past the bound).
void PLTdebugCapture(bool on);
size_t PLTdebugCount();
const char* PLTdebugEntry(size_t i);
void PLTdebugClear();
