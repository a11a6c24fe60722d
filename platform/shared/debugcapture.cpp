// debugcapture.cpp - the debugger output channel's capture: every write while it is on, bounded.
#include "platform/shared/debugcapture.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform/debug.h"

namespace {
// Bounded so a long unattended run cannot grow without end.
constexpr size_t kCaptureLimit = 100000;
std::mutex& captureLock() { static std::mutex m; return m; }
std::deque<std::string>& captured() { static std::deque<std::string> d; return d; }
bool captureOn = false;
}  // namespace

void SHRdebugKeep(const char* text) {
    std::lock_guard<std::mutex> g(captureLock());
    if (!captureOn) return;
    auto& d = captured();
    if (d.size() >= kCaptureLimit) d.pop_front();
    d.emplace_back(text);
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
