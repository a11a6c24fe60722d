// debug.h - the debugger output channel and the debug break (facility interface).
#pragma once
#include <cstddef>

struct PlatformDebug {
    const char* name;
    // Writes one text to the debugger output channel exactly as given (line end included when present),
    // and keeps it in the capture while that is on.
    void (*output)(const char* text);
    void (*debugBreak)();   // does nothing when no debugger is attached
};
extern const PlatformDebug* platformDebug;

inline void PLTdebugOutput(const char* text) { platformDebug->output(text); }
inline void PLTdebugBreak() { platformDebug->debugBreak(); }

// Capture of the channel, for tests and the render mode's state dump (portable, platform/shared). Off
// by default; while on, every write is kept (the capture is bounded; the oldest entries are dropped
// past the bound).
void PLTdebugCapture(bool on);
size_t PLTdebugCount();
const char* PLTdebugEntry(size_t i);
void PLTdebugClear();
