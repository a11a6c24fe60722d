// frameguard.cpp - the frame guard: one mutex, and which thread holds it as a tick.
#include "host/frameguard.h"

#include <mutex>

#include "host/hoststate.h"
#include "host/lifecycle.h"

namespace {
// Made on first use and never destroyed: the clock thread may still run while the process exits.
std::mutex& guardMutex() {
    static std::mutex& m = *new std::mutex;
    return m;
}
// Set on the thread whose tick holds the guard; the tick may step aside (park) and come back.
constinit thread_local bool tickHoldsGuard = false;
}  // namespace

FrameGuardTick::FrameGuardTick() {
    guardMutex().lock();
    tickHoldsGuard = true;
}

FrameGuardTick::~FrameGuardTick() {
    if (!tickHoldsGuard) return;
    tickHoldsGuard = false;
    guardMutex().unlock();
}

// A destroy reached from inside a tick on the same thread cannot wait for that tick; it goes ahead.
FrameGuardExclusive::FrameGuardExclusive() : locked_(!tickHoldsGuard) {
    if (locked_) guardMutex().lock();
}

FrameGuardExclusive::~FrameGuardExclusive() {
    if (locked_) guardMutex().unlock();
}

void frameGuardAbandon() {
    if (!tickHoldsGuard) return;
    tickHoldsGuard = false;
    guardMutex().unlock();
}

int frameTickPark() {
    if (!tickHoldsGuard) return 0;
    tickHoldsGuard = false;
    guardMutex().unlock();
    return 1;
}

int frameTickResume() {
    guardMutex().lock();
    tickHoldsGuard = true;
    return host.active ? 1 : 0;
}
