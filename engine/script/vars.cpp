// vars.cpp - work variables, flag bits, the input words and the system's one random generator.
#include <cstring>

#include "engine/script/script.h"
#include "engine/script/report.h"
#include "platform/debug.h"
#include "platform/timer.h"

void SCRclearVariables() {
    std::memset(SCRwork, 0, sizeof SCRwork);
    std::memset(SCRflagWords, 0, sizeof SCRflagWords);
}

namespace {
bool flagInRange(int32_t i, const char* who) {
    // The cast turns a negative number into a huge one, so one comparison rejects both ends.
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(SCR_FLAG_COUNT)) return true;
    SCRreport(who, "Flag number out of range\n");
    return false;
}
}  // namespace

int32_t SCRgetFlag(int32_t i) {
    if (!flagInRange(i, "SCRgetFlag")) return 0;
    // Flag 37 is bit 5 of word 1.
    return (SCRflagWords[i / 32] >> (i % 32)) & 1;
}

void SCRsetFlag(int32_t i, int32_t v) {
    if (!flagInRange(i, "SCRsetFlag")) return;
    SCRflagWords[i / 32] |= 1u << (i % 32);
    if (v == 0) SCRflagWords[i / 32] &= ~(1u << (i % 32));
}

int32_t SCRreadWork(int32_t i) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(SCR_WORK_COUNT)) return SCRwork[i];
    PLTdebugOutput("SCRwork : Index out of range\n");
    return 0;
}

void SCRwriteWork(int32_t i, int32_t v) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(SCR_WORK_COUNT)) {
        SCRwork[i] = v;
        return;
    }
    PLTdebugOutput("SCRwork : Index out of range\n");
}

void SCRseedRandom() {
    uint32_t t = 0;
    CalendarTime c{};
    if (platformTimer) {   // no timer facility: clock 0 and an all-zero calendar
        if (platformTimer->nowMs) t = platformTimer->nowMs();
        if (platformTimer->calendarUtc) platformTimer->calendarUtc(&c);
    }
    SCRrandomState = t + c.month * c.day + c.dayOfWeek * c.hour - c.minute * c.second + c.year;
}

uint32_t SCRnextRandom() {
    SCRrandomState = SCRrandomState * 214013u + 2531011u;
    // Low bits of such a generator repeat quickly, so bits 16 to 30 are used.
    return (SCRrandomState >> 16) & 0x7FFF;
}

uint32_t SCRrandom(uint32_t n) {
    // Zero must stop here, since no r is below 0 and the loop would never end; no draw is
    // consumed.
    if (n <= 1) return 0;
    for (;;) {
        uint32_t a = SCRnextRandom();
        uint32_t b = SCRnextRandom();
        // The sum can reach 98301, past 65536, so r may overshoot: for n = 10 that gives 14 and a
        // new pair is drawn, while a = 10000, b = 5000 gives 3.
        uint32_t r = ((2 * a + (b | 1)) * n) >> 16;   // the product wraps for large n; the retry is part of it
        if (r < n) return r;
    }
}
