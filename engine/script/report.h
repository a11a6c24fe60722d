// report.h - one debug line "<who> : <message>" written as a single entry of the debugger channel.
#pragma once
#include <cstring>

#include "platform/debug.h"

inline void SCRreport(const char* who, const char* message) {
    char line[160];
    size_t a = std::strlen(who), b = std::strlen(message);
    if (a > 60) a = 60;
    if (b > 90) b = 90;
    std::memcpy(line, who, a);
    std::memcpy(line + a, " : ", 3);
    std::memcpy(line + a + 3, message, b);
    line[a + 3 + b] = 0;
    PLTdebugOutput(line);
}
