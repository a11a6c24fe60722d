// pending_script.cpp - placeholder definitions until the script engine lands.
#include "engine/script/script.h"

// Lets callers link against an engine that runs nothing: flags read 0, groups are empty and
// SCRreset returns 0, its failure result. Only the random generator does real work.
int32_t SCRwork[SCR_WORK_COUNT];
uint32_t SCRflagWords[SCR_FLAG_COUNT / 32];
uint32_t SCRrandomState = 1;

void SCRclearVariables() {}
int32_t SCRgetFlag(int32_t) { return 0; }
void SCRsetFlag(int32_t, int32_t) {}
void SCRseedRandom() {}
// Unsigned wraparound is part of the sequence; state 1 becomes 2745024 and yields 41.
uint32_t SCRnextRandom() { SCRrandomState = SCRrandomState * 214013u + 2531011u; return (SCRrandomState >> 16) & 0x7FFF; }
// Returning early for 0 avoids a division by zero.
uint32_t SCRrandom(uint32_t n) { if (n <= 1) return 0; return SCRnextRandom() % n; }
int SCRreset(int32_t, int32_t) { return 0; }
void SCRreleaseSlots() {}
void SCRrunStep() {}
void SCRbuildDrawList(int32_t) {}
void SCRsortDrawList() {}
ScriptThread* const* SCRdrawList() { static ScriptThread* none[1] = {nullptr}; return none; }
uint32_t SCRgroupFlags(int32_t) { return 0; }
ScriptThread* SCRgroupFirst(int32_t) { return nullptr; }
ScriptThread* SCRgroupNext(ScriptThread*) { return nullptr; }
void SCRresetForTest() {}
