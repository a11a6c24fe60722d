// step.cpp - one scheduler step: the run list, each thread's main program, then its anime program.
#include "engine/script/dispatch.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"

namespace {
// A listed thread may have been freed (KillThread) or freed and handed out again since the list
// was built; neither may run in this step.
bool stillListed(int i) {
    ScriptThread* t = SCRlist[i];
    return SCRisLive(t) && SCRgenerationOf(t) == SCRlistGeneration[i];
}

// The anime program: its own pc, wait counter and loop register swapped into the main program's
// members around one slice. Its own Wait arms afresh every time (waitCount starts at 0 and is
// stored into animeWait), as the mechanics have it; only delays the main program writes hold it.
void runAnime(ScriptThread* t) {
    int32_t* m = t->m;
    const int32_t pc = m[MEM_pc], wait = m[MEM_waitCount], loopCount = m[MEM_loopCount], loopPc = m[MEM_loopPc];
    const uint32_t endedBefore = THRflags(t) & THR_ENDED;
    const uint32_t generation = SCRgenerationOf(t);
    m[MEM_pc] = m[MEM_animePc];
    m[MEM_waitCount] = 0;
    m[MEM_loopCount] = m[MEM_animeLoopCount];
    m[MEM_loopPc] = m[MEM_animeLoopPc];
    SliceEnd e = SCRrunThread(t);
    if (!SCRisLive(t) || SCRgenerationOf(t) != generation) return;   // freed: the record is not ours
    m[MEM_animePc] = m[MEM_pc];
    m[MEM_animeWait] = m[MEM_waitCount];
    m[MEM_animeLoopCount] = m[MEM_loopCount];
    m[MEM_animeLoopPc] = m[MEM_loopPc];
    m[MEM_pc] = pc;
    m[MEM_waitCount] = wait;
    m[MEM_loopCount] = loopCount;
    m[MEM_loopPc] = loopPc;
    if (e == SLICE_FAULT) {
        // Bad anime bytes stop the anime program for good, not the main program.
        m[MEM_flags] = static_cast<int32_t>((THRflags(t) & ~(THR_ANIME | THR_ENDED)) | endedBefore);
    }
}
}  // namespace

void SCRrunStep() {
    SCRstartStepBudget();
    SCRbuildRunList();
    SCRsortRunList();
    for (int i = 0; i < THR_POOL_SIZE && SCRlist[i]; ++i) {
        if (!stillListed(i)) continue;
        ScriptThread* t = SCRlist[i];
        if (!(THRflags(t) & THR_ENDED)) SCRrunThread(t);
        if (!stillListed(i) || !(THRflags(t) & THR_ANIME)) continue;
        if (t->m[MEM_animeWait] != 0) {
            t->m[MEM_animeWait] = static_cast<int32_t>(static_cast<uint32_t>(t->m[MEM_animeWait]) - 1);
            continue;
        }
        runAnime(t);
    }
}
