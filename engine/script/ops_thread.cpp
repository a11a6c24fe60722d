// ops_thread.cpp - opcodes on threads and members: creation, kills, group control, anime, sprite waves.
#include "engine/script/dispatch.h"
#include "engine/script/image.h"
#include "engine/script/ops.h"
#include "engine/script/threads.h"
#include "platform/debug.h"

// Handlers take their operands in encoded order and change nothing once SCRfault is set. Results
// return through the calling thread's members, while creation, kills and group control go to the
// pool functions.
void SCRopCreateThread(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t group = SCRevaluate(t);
    int32_t slot = SCRevaluate(t);
    // The label is resolved in the new thread's slot, not the caller's, so slot must be evaluated
    // first.
    uint32_t address = SCRfetchLabelAddressIn(t, slot);
    if (!SCRfault) SCRcreateThread(t, group, slot, address);
}

void SCRopKillThread(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t ref = SCRevaluate(t);
    if (SCRfault) return;
    // Only a live pool record is freed: a free record or a sentinel would corrupt the lists.
    if (ScriptThread* victim = SCRliveThreadAt(static_cast<uint32_t>(ref))) SCRfreeThread(victim);
    else PLTdebugOutput("KillThread : No such thread\n");
}

void SCRopMemberWrite(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t index = SCRevaluate(t);
    int32_t value = SCRevaluate(t);
    if (SCRfault) return;
    // The unsigned compare also rejects negatives: -1 becomes 4294967295, far above 65.
    if (static_cast<uint32_t>(index) < static_cast<uint32_t>(THR_MEMBERS)) t->m[index] = value;
    else PLTdebugOutput("MemberWrite : Member index out of range\n");
}

void SCRopThreadControl(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t group = SCRevaluate(t);
    int32_t operation = SCRevaluate(t);
    if (!SCRfault) SCRthreadControl(operation, group);
}

void SCRopGetSelfPointer(ScriptThread* t) {
    SCRbeginOp(t);
    t->m[MEM_result] = static_cast<int32_t>(SCRthreadRef(t));
}

void SCRopSetAnime(ScriptThread* t) {
    SCRbeginOp(t);
    uint32_t address = SCRfetchLabelAddress(t);
    if (!SCRfault) t->m[MEM_animePc] = static_cast<int32_t>(address);
}

void SCRopAnime(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t cell = SCRevaluate(t);
    int32_t delay = SCRevaluate(t);
    if (SCRfault) return;
    t->m[MEM_cell] = cell;
    // SCRrunStep counts this down while THR_ANIME is set: a 2 written by the main program uses up
    // this step and the next, and the anime program runs in the third.
    t->m[MEM_animeWait] = delay;
    SCRyieldFlag = true;
}

void SCRopMoveSprite(ScriptThread* t) {
    SCRbeginOp(t);
    // Both values are discarded; evaluating them moves pc past the operands.
    SCRevaluate(t);
    SCRevaluate(t);
    if (SCRfault) return;
    int32_t skip, step;
    do {
        skip = static_cast<int32_t>(SCRrandom(21)) - 10;
        step = static_cast<int32_t>(SCRrandom(21)) - 10;
    } while (skip >= -5 && skip <= 5 && step >= -5 && step <= 5);
    t->m[MEM_waveSkip] = skip;
    t->m[MEM_waveStep] = step;
}

void SCRopRedrawSprite(ScriptThread* t) {
    SCRbeginOp(t);
    t->m[MEM_flags] |= static_cast<int32_t>(SPR_REDRAW);
}
