// debug.cpp - the debugger output channel on Windows (OutputDebugStringA), kept by the shared capture.
#include "platform/debug.h"

#include <windows.h>

#include "platform/shared/debugcapture.h"

void PLTdebugOutput(const char* text) {
    if (!text) return;
    OutputDebugStringA(text);
    SHRdebugKeep(text);
}

// A break without a debugger would end the process; the saver goes on instead.
void PLTdebugBreak() {
    if (IsDebuggerPresent()) DebugBreak();
}
