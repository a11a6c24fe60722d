// dispatch.cpp - the dispatch loop that runs one thread's slice, its opcode table and operand readers.
#include "engine/script/dispatch.h"
#include "engine/graphics/surface.h"

#include "engine/script/address.h"
#include "engine/script/expr.h"
#include "engine/script/image.h"
#include "engine/script/ops.h"
#include "engine/script/threads.h"
#include "opcodes.h"
#include "platform/debug.h"

namespace {
// Every opcode with behaviour gets its handler; the rest fall to SCRopNoBehaviour.
struct HandlerTable {
    SCRhandler h[OP_COUNT];
    bool set[OP_COUNT];
};

consteval HandlerTable handlerTable() {
    HandlerTable t{};
    for (auto& h : t.h) h = SCRopNoBehaviour;
    auto put = [&t](Opcode code, SCRhandler h) {
        t.h[code] = h;
        t.set[code] = true;
    };
    put(OP_Debug, SCRopDebug);
    put(OP_CreateThread, SCRopCreateThread);
    put(OP_KillThread, SCRopKillThread);
    put(OP_End, SCRopEnd);
    put(OP_GameExit, SCRopGameExit);
    put(OP_Reset, SCRopReset);
    put(OP_ScriptLoad, SCRopScriptLoad);
    put(OP_Wait, SCRopWait);
    put(OP_Halt, SCRopHalt);
    put(OP_Jump, SCRopJump);
    put(OP_JumpTable, SCRopJumpTable);
    put(OP_GetLabelAdr, SCRopGetLabelAdr);
    put(OP_Branch, SCRopBranch);
    put(OP_Call, SCRopCall);
    put(OP_JumpFar, SCRopJumpFar);
    put(OP_CallFar, SCRopCallFar);
    put(OP_Return, SCRopReturn);
    put(OP_Loop, SCRopLoop);
    put(OP_FlagOnJump, SCRopFlagOnJump);
    put(OP_FlagOnWait, SCRopFlagOnWait);
    put(OP_SetFlag, SCRopSetFlag);
    put(OP_ResetFlag, SCRopResetFlag);
    put(OP_CopyFlag, SCRopCopyFlag);
    put(OP_KeyOnJump, SCRopKeyOnJump);
    put(OP_KeyWait, SCRopKeyWait);
    put(OP_KeyWaitTimer, SCRopEvaluateOnly<3>);
    put(OP_MemberWrite, SCRopMemberWrite);
    put(OP_ThreadControl, SCRopThreadControl);
    put(OP_GetSelfPointer, SCRopGetSelfPointer);
    put(OP_SetMousePos, SCRopEvaluateOnly<2>);
    put(OP_SetSetMouseClip, SCRopEvaluateOnly<4>);
    put(OP_MouseClipEnable, SCRopEvaluateOnly<1>);
    put(OP_SaveOpen, SCRopEvaluateOnly<1>);
    put(OP_SaveFlag, SCRopEvaluateOnly<2>);
    put(OP_SaveWork, SCRopEvaluateOnly<2>);
    put(OP_SaveClose, SCRopEvaluateOnly<0>);
    put(OP_LoadData, SCRopEvaluateOnly<1>);
    put(OP_SaveTime, SCRopEvaluateOnly<1>);
    put(OP_CopyData, SCRopEvaluateOnly<2>);
    put(OP_SetAnime, SCRopSetAnime);
    put(OP_Anime, SCRopAnime);
    put(OP_LoadPic, SCRopLoadPic);
    put(OP_CreateSurf, SCRopCreateSurf);
    put(OP_ReleaseSurf, SCRopReleaseSurf);
    put(OP_SurfFill, SCRopSurfFill);
    put(OP_SetSurfInfo, SCRopSetSurfInfo);
    put(OP_MoveSprite, SCRopMoveSprite);
    put(OP_DrawSkip, SCRopEvaluateOnly<1>);
    put(OP_RedrawSprite, SCRopRedrawSprite);
    put(OP_SetWaveVolume, SCRopFillPictureList);
    put(OP_StopMidi, SCRopTransitionStep);
    put(OP_LoadRandomCGfile, SCRopLoadRandomCGfile);
    return t;
}
constexpr HandlerTable handlers = handlerTable();

consteval bool tableMatchesInfo() {
    for (int i = 0; i < OP_COUNT; ++i)
        if (handlers.set[i] != OPinfo[i].behaviour) return false;
    return true;
}
static_assert(tableMatchesInfo(), "exactly the opcodes with behaviour have a handler of their own");

// Opcodes that open a file.
constexpr bool opensFile(uint8_t b) { return b == OP_ScriptLoad || b == OP_LoadPic; }

SliceEnd slice(ScriptThread* t) {
    const uint32_t generation = SCRgenerationOf(t);
    for (int32_t n = 0; n < SCR_SLICE_LIMIT; ++n) {
        if (SCRstepBudget <= 0) {
            if (!SCRengine.budgetReported) PLTdebugOutput("SCRrunStep : Step limit\n");
            SCRengine.budgetReported = true;
            return SLICE_LIMIT;
        }
        uint32_t pc = static_cast<uint32_t>(t->m[MEM_pc]);
        uint32_t available = 0;
        const uint8_t* p = SCRimageSpan(pc, &available);
        if (!p) {   // address 0, a dead image, or past the end: nothing there to execute
            SCRstopThread(t, "SCRrunThread : Bad address\n");
            return SLICE_FAULT;
        }
        uint8_t b = *p;
        SCRstepBudget -= opensFile(b) ? SCR_FILE_COST : 1;
        if (b == OP_STATEMENT) {
            t->m[MEM_pc] = static_cast<int32_t>(pc + 1);
            int32_t v = SCRevaluate(t);
            if (!SCRfault) t->m[MEM_result] = v;
        } else if (b == OP_ENDBYTE) {
            t->m[MEM_pc] = static_cast<int32_t>(pc + 1);
            t->m[MEM_flags] |= static_cast<int32_t>(THR_ENDED);
            return SLICE_END_BYTE;
        } else if (b < OP_COUNT) {
            handlers.h[b](t);
            SCRstepBudget -= static_cast<int64_t>(WGLtakePixelWork() / SCR_PIXELS_PER_UNIT);
        } else {   // 0x4A..0xFD have no handler
            SCRstopThread(t, "SCRrunThread : Bad opcode\n");
            return SLICE_FAULT;
        }
        // Freed by its own instruction (KillThread of itself, or by a child it created): the
        // record is free, or already someone else's, and is not touched again.
        if (!SCRisLive(t) || SCRgenerationOf(t) != generation) return SLICE_GONE;
        if (SCRfault) {
            SCRstopThread(t, "SCRrunThread : Truncated instruction\n");
            return SLICE_FAULT;
        }
        if (SCRengine.stopped) return SLICE_FAULT;
        if (SCRyieldFlag) return SLICE_YIELD;
    }
    // A slice without a yielding instruction would never give control back to the host.
    PLTdebugOutput("SCRrunThread : Slice limit\n");
    return SLICE_LIMIT;
}
}  // namespace

void SCRstartStepBudget() {
    SCRstepBudget = SCRstepBudgetLimit;
    WGLtakePixelWork();   // work done outside the scripts is not theirs to pay
    SCRengine.budgetReported = false;
}

SliceEnd SCRrunThread(ScriptThread* t) {
    SCRyieldFlag = false;
    SCRfault = SCRengine.stopped = false;
    SliceEnd e = slice(t);
    SCRfault = SCRengine.stopped = false;   // a child's fault must not end the parent that created it
    return e;
}

void SCRstopThread(ScriptThread* t, const char* line) {
    PLTdebugOutput(line);
    t->m[MEM_flags] |= static_cast<int32_t>(THR_ENDED);
    SCRyieldFlag = true;
    SCRengine.stopped = true;
}

uint8_t SCRfetchByte(ScriptThread* t) {
    uint32_t pc = static_cast<uint32_t>(t->m[MEM_pc]), available = 0;
    const uint8_t* p = SCRimageSpan(pc, &available);
    if (!p) {
        SCRfault = true;
        return 0;
    }
    t->m[MEM_pc] = static_cast<int32_t>(pc + 1);
    return *p;
}

uint16_t SCRfetchLabel(ScriptThread* t) {
    uint32_t pc = static_cast<uint32_t>(t->m[MEM_pc]), available = 0;
    const uint8_t* p = SCRimageSpan(pc, &available);
    if (!p || available < 2) {
        SCRfault = true;
        return 0;
    }
    t->m[MEM_pc] = static_cast<int32_t>(pc + 2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t SCRfetchLabelAddress(ScriptThread* t) {
    uint16_t label = SCRfetchLabel(t);
    return SCRfault ? 0 : SCRlabelAddress(t->m[MEM_slot], label);
}

uint32_t SCRfetchLabelAddressIn(ScriptThread* t, int32_t slot) {
    uint16_t label = SCRfetchLabel(t);
    return SCRfault ? 0 : SCRlabelAddress(slot, label);
}
