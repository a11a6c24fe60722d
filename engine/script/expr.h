// expr.h - the expression evaluator's token buffer (see expr.cpp for the reduction order).
#pragma once
#include <cstdint>

#include "engine/script/state.h"
#include "engine/script/thread.h"

inline constexpr uint8_t SCR_NUMBER = 0;
inline constexpr int SCR_MAX_TOKENS = SCR_TOKEN_RECORDS - 1;


int32_t SCRevaluate(ScriptThread* t);
