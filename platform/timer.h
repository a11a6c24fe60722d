// timer.h - the millisecond clock, the calendar, and the one-shot frame-clock timer (facility interface).
#pragma once
#include <cstdint>

struct CalendarTime {
    uint32_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;   // UTC; month 1..12, Sunday 0
};

struct PlatformTimer {
    const char* name;
    uint32_t (*nowMs)();                                   // wraps; differences by unsigned subtraction
    void (*calendarUtc)(CalendarTime* out);
    void (*armOneShot)(uint32_t delayMs, void (*callback)());   // callback runs off the window thread
    void (*shutdown)();                                    // no callback runs after this returns
};
extern const PlatformTimer* platformTimer;
