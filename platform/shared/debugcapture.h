// debugcapture.h - the debugger output channel's capture, which both OS backends keep the same way.
#pragma once

// Keeps one write of the channel while the capture is on (PLTdebugCapture). Any thread.
void SHRdebugKeep(const char* text);
