// ops_flag.cpp - flag and key opcodes, the placeholders that only evaluate, and opcodes without behaviour.
#include "engine/script/dispatch.h"
#include "engine/script/ops.h"
#include "engine/script/script.h"

namespace {
int32_t keyWord(int32_t selector) { return selector != 0 ? SCRkeyStateA : SCRkeyStateB; }
}  // namespace

void SCRopFlagOnJump(ScriptThread* t) {
    SCRbeginOp(t);
    uint8_t expected = SCRfetchByte(t);
    int32_t number = SCRevaluate(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (!SCRfault && SCRgetFlag(number) == expected) t->m[MEM_pc] = static_cast<int32_t>(target);
}

void SCRopFlagOnWait(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    uint8_t expected = SCRfetchByte(t);
    int32_t number = SCRevaluate(t);
    if (!SCRfault && SCRgetFlag(number) == expected) SCRwaitHere(t, at);
}

void SCRopSetFlag(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t number = SCRevaluate(t);
    if (!SCRfault) SCRsetFlag(number, 1);
}

void SCRopResetFlag(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t number = SCRevaluate(t);
    if (!SCRfault) SCRsetFlag(number, 0);
}

void SCRopCopyFlag(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t source = SCRevaluate(t);
    int32_t destination = SCRevaluate(t);
    if (!SCRfault) SCRsetFlag(destination, SCRgetFlag(source));
}

void SCRopKeyOnJump(ScriptThread* t) {
    SCRbeginOp(t);
    uint8_t expected = SCRfetchByte(t);
    int32_t mask = SCRevaluate(t);
    int32_t selector = SCRevaluate(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    int32_t pressed = (keyWord(selector) & mask) != 0 ? 1 : 0;
    if (pressed == expected) t->m[MEM_pc] = static_cast<int32_t>(target);
}

void SCRopKeyWait(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    int32_t mask = SCRevaluate(t);
    int32_t selector = SCRevaluate(t);
    if (!SCRfault && (keyWord(selector) & mask) == 0) SCRwaitHere(t, at);
}

template <int N>
void SCRopEvaluateOnly(ScriptThread* t) {
    SCRbeginOp(t);
    for (int i = 0; i < N && !SCRfault; ++i) SCRevaluate(t);
}
template void SCRopEvaluateOnly<0>(ScriptThread*);
template void SCRopEvaluateOnly<1>(ScriptThread*);
template void SCRopEvaluateOnly<2>(ScriptThread*);
template void SCRopEvaluateOnly<3>(ScriptThread*);
template void SCRopEvaluateOnly<4>(ScriptThread*);

// These opcodes have no operands the engine could skip, so going on past the byte would run
// operand bytes as code: the main program ends instead, pc left on the opcode.
void SCRopNoBehaviour(ScriptThread* t) {
    SCRstopThread(t, "SCRrunThread : Opcode without behaviour\n");
}
