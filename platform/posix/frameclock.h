// frameclock.h - the desktop timer facility: a clock thread running one-shot callbacks, the steady
// millisecond clock, the UTC calendar, and the hold/park controls the window shell needs at close.
#pragma once
#include <cstdint>
#include "platform/timer.h"

extern const PlatformTimer CLKtimer;

// Run on the clock thread before every callback starts and after it returns (the backend's
// end-of-tick presentation and what the next tick must wait for).
void CLKsetBeforeCallback(void (*hook)());
void CLKsetAfterCallback(void (*hook)());
// True on the clock thread while it runs a callback or the after-callback hook.
bool CLKonClockThread();

// Holding keeps new callbacks from starting and waits for a running one to return, unless that
// callback is parked (blocked on the window thread, see CLKpark). Release lets them run again.
void CLKhold();
void CLKrelease();
// Called by a callback that is about to wait for the window thread, so a hold does not wait for it.
void CLKpark(bool parked);

// Counters for YUKIWARI_STATS.
uint32_t CLKcallbackCount();
// Tests: makes a shut-down clock usable again.
void CLKresetForTest();
