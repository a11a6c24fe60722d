// thread_timer.h - a frame-clock timer on a std::thread of its own, for tests that need the clock to
// tick for real on a second thread while the window thread starts and stops the saver.
#pragma once
#include <cstdint>

#include "platform/timer.h"

// Starts the timer thread and installs the facility; the previous facility is kept for TTstop.
void TTstart();
// Cancels the armed callback, waits for one that is running, joins the thread, restores the facility.
void TTstop();
// True while a callback runs on the timer thread.
bool TTinCallback();
// Callbacks run since TTstart, and arms that found a callback already armed (two clocks at once).
uint32_t TTcallbacks();
uint32_t TTdoubleArms();
