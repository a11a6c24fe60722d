// pool.cpp - the 1024 thread records, the free list, the 10 groups, creation and group control.
#include <cstring>

#include "engine/script/dispatch.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"
#include "platform/debug.h"

namespace {
void setLink(uint32_t ref, int member, uint32_t value) {
    if (ScriptThread* r = SCRrecordAt(ref)) r->m[member] = static_cast<int32_t>(value);
}
}  // namespace

void SCRinitThreads() {
    for (int k = 0; k < THR_POOL_SIZE; ++k)
        SCRrecords[k].m[MEM_freeNext] = k + 1 < THR_POOL_SIZE ? static_cast<int32_t>(SCRthreadRef(&SCRrecords[k + 1])) : 0;
    SCRfreeHead = SCRthreadRef(&SCRrecords[0]);
    std::memset(SCRthreadLive, 0, sizeof SCRthreadLive);
    for (int g = 0; g < THR_GROUPS; ++g) {
        SCRgroupFlagWords[g] = GRP_VISIBLE;
        SCRhead(g)->m[MEM_prev] = 0;
        SCRhead(g)->m[MEM_next] = static_cast<int32_t>(SCRthreadRef(SCRtail(g)));
        SCRtail(g)->m[MEM_prev] = static_cast<int32_t>(SCRthreadRef(SCRhead(g)));
        SCRtail(g)->m[MEM_next] = 0;
    }
}

ScriptThread* SCRallocThread(int32_t group) {
    if (static_cast<uint32_t>(group) >= static_cast<uint32_t>(THR_GROUPS)) return nullptr;
    ScriptThread* t = SCRrecordAt(SCRfreeHead);
    if (!t || SCRrecordIndex(t) >= THR_POOL_SIZE || SCRisLive(t)) return nullptr;
    SCRfreeHead = static_cast<uint32_t>(t->m[MEM_freeNext]);   // t keeps its old freeNext
    ScriptThread* tail = SCRtail(group);
    uint32_t ref = SCRthreadRef(t);
    t->m[MEM_prev] = tail->m[MEM_prev];
    t->m[MEM_next] = static_cast<int32_t>(SCRthreadRef(tail));
    setLink(static_cast<uint32_t>(t->m[MEM_prev]), MEM_next, ref);
    tail->m[MEM_prev] = static_cast<int32_t>(ref);
    SCRthreadLive[SCRrecordIndex(t)] = 1;
    return t;
}

void SCRfreeThread(ScriptThread* t) {
    int32_t prev = t->m[MEM_prev], next = t->m[MEM_next];
    setLink(static_cast<uint32_t>(next), MEM_prev, static_cast<uint32_t>(prev));
    setLink(static_cast<uint32_t>(prev), MEM_next, static_cast<uint32_t>(next));
    std::memset(t->m, 0, sizeof t->m);
    t->m[MEM_freeNext] = static_cast<int32_t>(SCRfreeHead);
    SCRfreeHead = SCRthreadRef(t);
    // A walk standing on t steps on through these.
    t->m[MEM_prev] = prev;
    t->m[MEM_next] = next;
    SCRthreadLive[SCRrecordIndex(t)] = 0;
    ++SCRthreadGeneration[SCRrecordIndex(t)];
}

void SCRsetStartMembers(ScriptThread* t) {
    t->m[MEM_cell] = -1;
    t->m[MEM_shadowCell] = -1;
    t->m[MEM_shadowX] = 0x2800000;   // a position no sprite uses: the first change detection differs
}

ScriptThread* SCRcreateThread(ScriptThread* parent, int32_t group, int32_t slot, uint32_t address) {
    ScriptThread* t = SCRallocThread(group);
    if (!t) {
        // Nothing is created; the parent sees no thread in `result`.
        PLTdebugOutput(static_cast<uint32_t>(group) < static_cast<uint32_t>(THR_GROUPS)
                           ? "CreateThread : No free thread\n" : "CreateThread : Bad group\n");
        if (parent) parent->m[MEM_result] = 0;
        return nullptr;
    }
    t->m[MEM_pc] = static_cast<int32_t>(address);
    t->m[MEM_slot] = slot;
    if (parent) parent->m[MEM_result] = static_cast<int32_t>(SCRthreadRef(t));
    SCRsetStartMembers(t);
    t->m[MEM_result] = static_cast<int32_t>(SCRthreadRef(parent));
    // A child's first slice runs inside its parent's, so a chain of threads that each create the next
    // nests the dispatch loop once per thread: the pool's 1,024 would overflow the clock thread's
    // stack. Past SCR_CREATE_NESTING levels the child waits for the next step, where every thread
    // created during a step runs anyway.
    if (SCRengine.createNesting < SCR_CREATE_NESTING) {
        struct Level {
            Level() { ++SCRengine.createNesting; }
            ~Level() { --SCRengine.createNesting; }   // also when a prompt's Cancel unwinds through the slices
        } level;
        SCRrunThread(t);
    } else {
        PLTdebugOutput("CreateThread : Nesting too deep\n");
    }
    SCRyieldFlag = false;   // the parent's slice goes on whatever the child's ended with
    return t;
}

void SCRthreadControl(int32_t operation, int32_t group) {
    if (static_cast<uint32_t>(group) >= static_cast<uint32_t>(THR_GROUPS)) {
        PLTdebugOutput("ThreadControl : Bad group\n");
        return;
    }
    uint32_t& f = SCRgroupFlagWords[group];
    switch (static_cast<uint32_t>(operation)) {
        case 0: SCRforEachInGroup(group, [](ScriptThread* t) { t->m[MEM_flags] |= static_cast<int32_t>(THR_KILL); }); break;
        case 1: f |= GRP_PAUSED; break;
        case 2: f &= ~GRP_PAUSED; break;
        case 3: f &= ~GRP_VISIBLE; break;
        case 4: f |= GRP_VISIBLE; break;
        case 5: f |= GRP_PASS1; break;
        case 6: f &= ~GRP_PASS1; break;
        default: break;
    }
}

uint32_t SCRgroupFlags(int32_t group) {
    return static_cast<uint32_t>(group) < static_cast<uint32_t>(THR_GROUPS) ? SCRgroupFlagWords[group] : 0;
}

ScriptThread* SCRgroupFirst(int32_t group) {
    if (static_cast<uint32_t>(group) >= static_cast<uint32_t>(THR_GROUPS)) return nullptr;
    return SCRliveThreadAt(static_cast<uint32_t>(SCRhead(group)->m[MEM_next]));
}

ScriptThread* SCRgroupNext(ScriptThread* t) {
    if (!t || t < SCRrecords || t >= SCRrecords + THR_POOL_SIZE) return nullptr;
    return SCRliveThreadAt(static_cast<uint32_t>(t->m[MEM_next]));
}
