// frameguard.cpp - the frame guard: one mutex, and which thread holds it as a tick.
#include "host/frameguard.h"

#include <mutex>

#include "host/hoststate.h"
#include "host/lifecycle.h"

namespace {
constinit std::mutex guard;
// Set on the thread whose tick holds the guard; the tick may step aside (park) and come back.
constinit thread_local bool tickHoldsGuard = false;
}  // namespace

FrameGuardTick::FrameGuardTick() {
    guard.lock();
    tickHoldsGuard = true;
}

FrameGuardTick::~FrameGuardTick() {
    if (!tickHoldsGuard) return;
    tickHoldsGuard = false;
    guard.unlock();
}

// A destroy reached from inside a tick on the same thread cannot wait for that tick; it goes ahead.
FrameGuardExclusive::FrameGuardExclusive() : locked_(!tickHoldsGuard) {
    if (locked_) guard.lock();
}

FrameGuardExclusive::~FrameGuardExclusive() {
    if (locked_) guard.unlock();
}

void frameGuardAbandon() {
    if (!tickHoldsGuard) return;
    tickHoldsGuard = false;
    guard.unlock();
}

int frameTickPark() {
    if (!tickHoldsGuard) return 0;
    tickHoldsGuard = false;
    guard.unlock();
    return 1;
}

int frameTickResume() {
    guard.lock();
    tickHoldsGuard = true;
    return host.active ? 1 : 0;
}
