// frameclock.cpp - the frame clock's callback with its skip rule, and the frame tick.
#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/script/script.h"
#include "host/frameguard.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "platform/timer.h"

namespace {
constexpr uint32_t kLateMs = 16;           // a callback that began later than this after the previous one
constexpr uint32_t kMaxLogicOnly = 2;      // ... runs the scripts only, at most twice in a row
constexpr uint32_t kPartialPresents = 8;   // callbacks between whole-buffer copies
}  // namespace

// Measures from the entry of the previous callback, so the period is the timer's delay plus the time
// the previous callback took. Re-arms on every callback, active or not.
void clockTimerProc() {
    const uint32_t now = platformTimer->nowMs();
    frameClock.tickCount += 1;
    frameClock.fullPresentCounter += 1;
    const uint32_t elapsed = now - frameClock.lastClockTime;
    if (elapsed <= kLateMs || frameClock.skipCount > kMaxLogicOnly) {
        frameTick(0);
        frameClock.skipCount = 1;
    } else {
        frameClock.skipCount += 1;
        frameTick(1);
    }
    frameClock.lastClockTime = now;
    platformTimer->armOneShot(HOST_FRAME_MS, clockTimerProc);
}

int frameTick(int skip) {
    if (!host.active) return 1;
    FrameGuardTick guard;
    if (!host.active) return 1;   // the destroy sequence began while this tick waited for the guard
    SCRrunStep();
    if (skip) return 0;
    SCRbuildDrawList(0);
    SCRsortDrawList();
    WGLcompose(SCRdrawList());
    if (host.smallWindow) {
        WGLstretchPrimary(static_cast<int32_t>(host.windowWidth), static_cast<int32_t>(host.windowHeight));
    } else if (frameClock.fullPresentCounter <= kPartialPresents) {
        WGLbltDirty();
    } else {
        WGLbltPrimary();
        frameClock.fullPresentCounter = 0;
    }
    frameClock.drawnFrames += 1;
    return 0;
}
