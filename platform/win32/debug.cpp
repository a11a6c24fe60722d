// debug.cpp - the debugger output channel on Windows (OutputDebugStringA), kept by the shared capture.
#include "platform/debug.h"

#include <windows.h>

#include "platform/shared/debugcapture.h"

namespace {
void output(const char* text) {
    if (!text) return;
    OutputDebugStringA(text);
    SHRdebugKeep(text);
}

// A break without a debugger would end the process; the saver goes on instead.
void debugBreak() {
    if (IsDebuggerPresent()) DebugBreak();
}

constexpr PlatformDebug kDebug{"win32", output, debugBreak};
}  // namespace

constinit const PlatformDebug* platformDebug = &kDebug;
