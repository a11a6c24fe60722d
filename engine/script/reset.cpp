// reset.cpp - the engine reset that boots the show.
#include "engine/script/image.h"
#include "engine/script/script.h"
#include "engine/script/state.h"
#include "engine/script/threads.h"

int SCRreset(int32_t resourceId, int32_t slot) {
    // The whole engine back to its process-start state first: a file image left by an earlier reset
    // is freed rather than leaked, so its addresses are refused like any other replaced image.
    SCRresetState();
    SCRseedRandom();
    SCRinitThreads();
    SCRclearVariables();
    uint32_t label0 = 0;
    if (!SCRloadResource(resourceId, slot, &label0)) return 0;
    ScriptThread* t = SCRallocThread(0);
    if (!t) return 0;
    t->m[MEM_slot] = slot;
    t->m[MEM_pc] = static_cast<int32_t>(label0);
    SCRsetStartMembers(t);
    return 1;
}
