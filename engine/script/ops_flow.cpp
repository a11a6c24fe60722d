// ops_flow.cpp - control-flow and waiting opcodes: jumps, calls, loops, waits, ends, script loads.
#include "engine/script/dispatch.h"
#include "engine/script/image.h"
#include "engine/script/ops.h"
#include "platform/debug.h"

namespace {
void setPc(ScriptThread* t, uint32_t address) { t->m[MEM_pc] = static_cast<int32_t>(address); }

// Pushes the address after the operands and the current slot, then enters `target`.
void call(ScriptThread* t, uint32_t target, int32_t slot) {
    int32_t depth = t->m[MEM_callDepth];
    // A depth that scripts set outside 0..7 counts as full: the stack lives in members 12 to 27.
    if (depth < 0 || depth >= 8) {
        PLTdebugOutput("Call : Call Stack Overflow");
        return;
    }
    t->m[MEM_retPc + depth] = t->m[MEM_pc];
    t->m[MEM_retSlot + depth] = t->m[MEM_slot];
    setPc(t, target);
    t->m[MEM_slot] = slot;
    t->m[MEM_callDepth] = depth + 1;
}
}  // namespace

void SCRopDebug(ScriptThread* t) {
    SCRbeginOp(t);
    PLTdebugBreak();   // the platform does nothing when no debugger is attached
}

void SCRopEnd(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    t->m[MEM_flags] = static_cast<int32_t>(THR_KILL);
    SCRwaitHere(t, at);
}

void SCRopGameExit(ScriptThread* t) {
    SCRbeginOp(t);
    SCRyieldFlag = true;
}

void SCRopReset(ScriptThread* t) {
    SCRbeginOp(t);
    SCRyieldFlag = true;
}

void SCRopScriptLoad(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t slot = SCRevaluate(t);
    uint32_t name = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    // The name is copied out before the load: it may lie in the very image the load frees.
    char path[SCR_PATH_BYTES];
    if (SCRimagePath("ScriptLoad", "script", name, path)) SCRloadFile(path, slot);
}

void SCRopWait(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    int32_t count = SCRevaluate(t);
    if (SCRfault) return;
    uint32_t w = static_cast<uint32_t>(t->m[MEM_waitCount]);
    w = w != 0 ? w - 1 : static_cast<uint32_t>(count);   // a negative count is a very long wait
    t->m[MEM_waitCount] = static_cast<int32_t>(w);
    if (w != 0) SCRwaitHere(t, at);
}

void SCRopHalt(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    SCRwaitHere(t, at);
}

void SCRopJump(ScriptThread* t) {
    SCRbeginOp(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (!SCRfault) setPc(t, target);
}

void SCRopJumpTable(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t index = SCRevaluate(t);
    uint32_t table = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    uint32_t available = 0;
    const uint8_t* entry = table ? SCRimageSpan(table + 2u * static_cast<uint32_t>(index), &available) : nullptr;
    if (!entry || available < 2) {   // an index past the image: go on after the operands
        PLTdebugOutput("JumpTable : Bad table entry\n");
        return;
    }
    setPc(t, SCRlabelAddress(t->m[MEM_slot], static_cast<uint32_t>(entry[0] | entry[1] << 8)));
}

void SCRopGetLabelAdr(ScriptThread* t) {
    SCRbeginOp(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (!SCRfault) t->m[MEM_result] = static_cast<int32_t>(target);
}

void SCRopBranch(ScriptThread* t) {
    SCRbeginOp(t);
    uint8_t expected = SCRfetchByte(t);
    int32_t condition = SCRevaluate(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (!SCRfault && (condition != 0) == (expected != 0)) setPc(t, target);
}

void SCRopCall(ScriptThread* t) {
    SCRbeginOp(t);
    uint32_t target = SCRfetchLabelAddress(t);
    if (!SCRfault) call(t, target, t->m[MEM_slot]);
}

void SCRopJumpFar(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t slot = SCRevaluate(t);
    uint32_t target = SCRfetchLabelAddressIn(t, slot);
    if (SCRfault) return;
    setPc(t, target);
    t->m[MEM_slot] = slot;
}

void SCRopCallFar(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t slot = SCRevaluate(t);
    uint32_t target = SCRfetchLabelAddressIn(t, slot);
    if (!SCRfault) call(t, target, slot);
}

void SCRopReturn(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t depth = t->m[MEM_callDepth];
    if (depth <= 0 || depth > 8) {
        // Nothing to return to: the program ends here (pc after the Return, so a script that
        // clears THR_ENDED resumes past it) instead of running into whatever follows.
        SCRstopThread(t, "Return : No Call Stack");
        return;
    }
    --depth;
    t->m[MEM_callDepth] = depth;
    t->m[MEM_pc] = t->m[MEM_retPc + depth];
    t->m[MEM_slot] = t->m[MEM_retSlot + depth];
}

void SCRopLoop(ScriptThread* t) {
    int32_t at = SCRbeginOp(t);
    uint32_t body = SCRfetchLabelAddress(t);
    int32_t count = SCRevaluate(t);
    if (SCRfault) return;
    if (t->m[MEM_loopPc] != at) {   // another Loop owned the register: a new count starts
        t->m[MEM_loopPc] = at;
        t->m[MEM_loopCount] = count;
    }
    uint32_t c = static_cast<uint32_t>(t->m[MEM_loopCount]);
    if (c != 0) t->m[MEM_loopCount] = static_cast<int32_t>(--c);
    if (c != 0) setPc(t, body);
    else t->m[MEM_loopPc] = 0;
}
