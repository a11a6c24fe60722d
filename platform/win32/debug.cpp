// debug.cpp - the debugger output channel on Windows (OutputDebugStringA) with a bounded capture.
#include "platform/debug.h"

#include <windows.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace {
// Bounded so a long unattended run cannot grow without end.
constexpr size_t kCaptureLimit = 100000;
std::mutex& captureLock() { static std::mutex m; return m; }
std::deque<std::string>& captured() { static std::deque<std::string> d; return d; }
bool captureOn = false;
bool echo = false;
}  // namespace

void PLTdebugEcho(bool on) { echo = on; }

void PLTdebugOutput(const char* text) {
    if (!text) return;
    OutputDebugStringA(text);
    if (echo) std::fputs(text, stderr);
    std::lock_guard<std::mutex> g(captureLock());
    if (!captureOn) return;
    auto& d = captured();
    if (d.size() >= kCaptureLimit) d.pop_front();
    d.emplace_back(text);
}

// A break without a debugger would end the process; the saver goes on instead.
void PLTdebugBreak() {
    if (IsDebuggerPresent()) DebugBreak();
}

void PLTdebugCapture(bool on) {
    std::lock_guard<std::mutex> g(captureLock());
    captureOn = on;
}
size_t PLTdebugCount() {
    std::lock_guard<std::mutex> g(captureLock());
    return captured().size();
}
const char* PLTdebugEntry(size_t i) {
    std::lock_guard<std::mutex> g(captureLock());
    return i < captured().size() ? captured()[i].c_str() : "";
}
void PLTdebugClear() {
    std::lock_guard<std::mutex> g(captureLock());
    captured().clear();
}
