// expr.h - the expression evaluator's token buffer (see expr.cpp for the reduction order).
#pragma once
#include <cstdint>

#include "engine/script/thread.h"

struct ScriptToken {
    int32_t value;
    uint8_t priority;
    uint8_t code;   // an operator code 1..127, or SCR_NUMBER
};
inline constexpr uint8_t SCR_NUMBER = 0;
inline constexpr int SCR_TOKEN_RECORDS = 1000;   // one record marks the end
inline constexpr int SCR_MAX_TOKENS = SCR_TOKEN_RECORDS - 1;

extern ScriptToken SCRtokens[SCR_TOKEN_RECORDS];
extern int SCRtokenCount;

int32_t SCRevaluate(ScriptThread* t);
