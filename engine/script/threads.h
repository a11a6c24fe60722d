// threads.h - the engine's view of the thread pool, the groups and the shared list buffer.
#pragma once
#include <cstdint>

#include "engine/script/address.h"
#include "engine/script/state.h"
#include "engine/script/thread.h"

// The pool, the groups and the run list, which then becomes the draw list, live in the engine's
// record (state.h).
inline ScriptThread* SCRhead(int g) { return &SCRrecords[THR_POOL_SIZE + 2 * g]; }
inline ScriptThread* SCRtail(int g) { return &SCRrecords[THR_POOL_SIZE + 2 * g + 1]; }
inline int SCRrecordIndex(const ScriptThread* t) { return static_cast<int>(t - SCRrecords); }

inline uint32_t SCRthreadRef(const ScriptThread* t) {
    return t ? SCR_THREAD_BASE + static_cast<uint32_t>(SCRrecordIndex(t)) * SCR_RECORD_BYTES : 0;
}
// The record a reference names exactly (its member 0), sentinels included; nullptr otherwise.
inline ScriptThread* SCRrecordAt(uint32_t ref) {
    uint32_t offset = ref - SCR_THREAD_BASE;
    if (offset >= SCR_RECORD_RANGE || offset % SCR_RECORD_BYTES) return nullptr;
    return &SCRrecords[offset / SCR_RECORD_BYTES];
}
inline bool SCRisLive(const ScriptThread* t) {
    int k = SCRrecordIndex(t);
    return k >= 0 && k < THR_POOL_SIZE && SCRthreadLive[k];
}
// A live pool record, or nullptr: links written by scripts can name anything.
inline ScriptThread* SCRliveThreadAt(uint32_t ref) {
    ScriptThread* t = SCRrecordAt(ref);
    return t && SCRisLive(t) ? t : nullptr;
}
inline uint32_t SCRgenerationOf(const ScriptThread* t) { return SCRthreadGeneration[SCRrecordIndex(t)]; }

void SCRinitThreads();
ScriptThread* SCRallocThread(int32_t group);   // nullptr: pool exhausted or group outside 0..9
void SCRfreeThread(ScriptThread* t);           // t must be live
ScriptThread* SCRcreateThread(ScriptThread* parent, int32_t group, int32_t slot, uint32_t address);
void SCRthreadControl(int32_t operation, int32_t group);
void SCRsetStartMembers(ScriptThread* t);

// Group walks visit at most one pool's worth of records and stop at the tail or at any link that
// does not name a live record, so scripts writing `prev`/`next` cannot make a walk run forever.
template <class Visit>
void SCRforEachInGroup(int g, Visit visit) {
    uint32_t ref = static_cast<uint32_t>(SCRhead(g)->m[MEM_next]);
    for (int n = 0; n < THR_POOL_SIZE; ++n) {
        ScriptThread* t = SCRliveThreadAt(ref);
        if (!t) return;
        visit(t);
        ref = static_cast<uint32_t>(t->m[MEM_next]);   // still valid after a free: the links are kept
    }
}

void SCRbuildRunList();
void SCRsortRunList();
