// lists.cpp - the one list buffer: run-list and draw-list builds and their two-key exchange sort.
#include <utility>

#include "engine/graphics/compositor.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"

namespace {
int listLength() {
    int k = 0;
    while (k < THR_POOL_SIZE && SCRlist[k]) ++k;
    return k;
}

// For i, then for j from i on: exchange when L[j] comes before L[i]; repeat until a pass makes no
// exchange. Equal keys are never exchanged with each other, but an exchange with a third entry
// can reverse them: that order is part of the behaviour. A pass over an ordered list exchanges
// nothing, so "would a pass exchange anything" is answered by a linear check instead of a
// quadratic pass: the common all-equal run list costs one walk.
template <class Before>
void exchangeSort(Before before) {
    int k = listLength();
    auto ordered = [&] {
        for (int i = 1; i < k; ++i)
            if (before(SCRlist[i], SCRlist[i - 1])) return false;
        return true;
    };
    while (!ordered()) {
        for (int i = 0; i < k; ++i)
            for (int j = i; j < k; ++j)
                if (before(SCRlist[j], SCRlist[i])) {
                    std::swap(SCRlist[i], SCRlist[j]);
                    std::swap(SCRlistGeneration[i], SCRlistGeneration[j]);
                }
    }
}
}  // namespace

void SCRbuildRunList() {
    int n = 0;
    for (int g = 0; g < THR_GROUPS; ++g) {
        if (SCRgroupFlagWords[g] & GRP_PAUSED) continue;   // its kill requests wait too
        SCRforEachInGroup(g, [&n](ScriptThread* t) {
            uint32_t f = THRflags(t);
            if (f & THR_KILL) {
                SCRfreeThread(t);
            } else if (!(f & THR_PAUSED) && n < THR_POOL_SIZE) {
                SCRlist[n] = t;
                SCRlistGeneration[n] = SCRgenerationOf(t);
                ++n;
            }
        });
    }
    SCRlist[n] = nullptr;
}

void SCRsortRunList() {
    exchangeSort([](const ScriptThread* a, const ScriptThread* b) { return a->m[MEM_runPriority] > b->m[MEM_runPriority]; });
}

void SCRbuildDrawList(int32_t pass) {
    int n = 0;
    for (int g = 0; g < THR_GROUPS; ++g) {
        uint32_t gf = SCRgroupFlagWords[g];
        bool inPass1 = gf & GRP_PASS1;
        if (!(gf & GRP_VISIBLE) || inPass1 != (pass != 0)) continue;
        SCRforEachInGroup(g, [&n](ScriptThread* t) {
            // A sprite that just turned invisible is listed once more so its old place is recomposed.
            bool visible = THRflags(t) & THR_VISIBLE;
            if (visible || (static_cast<uint32_t>(t->m[MEM_shadowFlags]) & THR_VISIBLE)) {
                int32_t cell = visible ? t->m[MEM_cell] : t->m[MEM_shadowCell];
                if (cell != -1 && n < THR_POOL_SIZE) {
                    SCRlist[n] = t;
                    SCRlistGeneration[n] = SCRgenerationOf(t);
                    ++n;
                }
                WGLcheckSprite(t);
            }
            t->m[MEM_shadowFlags] = t->m[MEM_flags];
        });
    }
    SCRlist[n] = nullptr;
}

void SCRsortDrawList() {
    exchangeSort([](const ScriptThread* a, const ScriptThread* b) { return a->m[MEM_drawPriority] < b->m[MEM_drawPriority]; });
}

ScriptThread* const* SCRdrawList() { return SCRlist; }
