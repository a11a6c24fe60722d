// dispatch.cpp - the dispatch loop that runs one thread's slice, its opcode table and operand readers.
#include "engine/script/dispatch.h"

#include "engine/script/address.h"
#include "engine/script/expr.h"
#include "engine/script/image.h"
#include "engine/script/ops.h"
#include "engine/script/threads.h"
#include "opcodes.h"
#include "platform/debug.h"

bool SCRyieldFlag;
bool SCRfault;

namespace {
consteval auto handlerTable() {
    struct { SCRhandler h[OP_COUNT]; } t{};
    for (auto& h : t.h) h = SCRopNoBehaviour;
    t.h[OP_Debug] = SCRopDebug;
    t.h[OP_CreateThread] = SCRopCreateThread;
    t.h[OP_KillThread] = SCRopKillThread;
    t.h[OP_End] = SCRopEnd;
    t.h[OP_GameExit] = SCRopGameExit;
    t.h[OP_Reset] = SCRopReset;
    t.h[OP_ScriptLoad] = SCRopScriptLoad;
    t.h[OP_Wait] = SCRopWait;
    t.h[OP_Halt] = SCRopHalt;
    t.h[OP_Jump] = SCRopJump;
    t.h[OP_JumpTable] = SCRopJumpTable;
    t.h[OP_GetLabelAdr] = SCRopGetLabelAdr;
    t.h[OP_Branch] = SCRopBranch;
    t.h[OP_Call] = SCRopCall;
    t.h[OP_JumpFar] = SCRopJumpFar;
    t.h[OP_CallFar] = SCRopCallFar;
    t.h[OP_Return] = SCRopReturn;
    t.h[OP_Loop] = SCRopLoop;
    t.h[OP_FlagOnJump] = SCRopFlagOnJump;
    t.h[OP_FlagOnWait] = SCRopFlagOnWait;
    t.h[OP_SetFlag] = SCRopSetFlag;
    t.h[OP_ResetFlag] = SCRopResetFlag;
    t.h[OP_CopyFlag] = SCRopCopyFlag;
    t.h[OP_KeyOnJump] = SCRopKeyOnJump;
    t.h[OP_KeyWait] = SCRopKeyWait;
    t.h[OP_KeyWaitTimer] = SCRopEvaluateOnly<3>;
    t.h[OP_MemberWrite] = SCRopMemberWrite;
    t.h[OP_ThreadControl] = SCRopThreadControl;
    t.h[OP_GetSelfPointer] = SCRopGetSelfPointer;
    t.h[OP_SetMousePos] = SCRopEvaluateOnly<2>;
    t.h[OP_SetSetMouseClip] = SCRopEvaluateOnly<4>;
    t.h[OP_MouseClipEnable] = SCRopEvaluateOnly<1>;
    t.h[OP_SaveOpen] = SCRopEvaluateOnly<1>;
    t.h[OP_SaveFlag] = SCRopEvaluateOnly<2>;
    t.h[OP_SaveWork] = SCRopEvaluateOnly<2>;
    t.h[OP_SaveClose] = SCRopEvaluateOnly<0>;
    t.h[OP_LoadData] = SCRopEvaluateOnly<1>;
    t.h[OP_SaveTime] = SCRopEvaluateOnly<1>;
    t.h[OP_CopyData] = SCRopEvaluateOnly<2>;
    t.h[OP_SetAnime] = SCRopSetAnime;
    t.h[OP_Anime] = SCRopAnime;
    t.h[OP_LoadPic] = SCRopLoadPic;
    t.h[OP_CreateSurf] = SCRopCreateSurf;
    t.h[OP_ReleaseSurf] = SCRopReleaseSurf;
    t.h[OP_SurfFill] = SCRopSurfFill;
    t.h[OP_SetSurfInfo] = SCRopSetSurfInfo;
    t.h[OP_MoveSprite] = SCRopMoveSprite;
    t.h[OP_DrawSkip] = SCRopEvaluateOnly<1>;
    t.h[OP_RedrawSprite] = SCRopRedrawSprite;
    t.h[OP_SetWaveVolume] = SCRopSetWaveVolume;
    t.h[OP_StopMidi] = SCRopStopMidi;
    t.h[OP_LoadRandomCGfile] = SCRopLoadRandomCGfile;
    return t;
}
constexpr auto handlers = handlerTable();

consteval bool tableMatchesInfo() {
    for (int i = 0; i < OP_COUNT; ++i)
        if ((handlers.h[i] == SCRopNoBehaviour) == OPinfo[i].behaviour) return false;
    return true;
}
static_assert(tableMatchesInfo(), "exactly the opcodes without behaviour fall to SCRopNoBehaviour");

SliceEnd slice(ScriptThread* t) {
    const uint32_t generation = SCRgenerationOf(t);
    for (int32_t n = 0; n < SCR_SLICE_LIMIT; ++n) {
        uint32_t pc = static_cast<uint32_t>(t->m[MEM_pc]);
        uint32_t available = 0;
        const uint8_t* p = SCRimageSpan(pc, &available);
        if (!p) {   // address 0, a dead image, or past the end: nothing there to execute
            SCRstopThread(t, "SCRrunThread : Bad address\n");
            return SLICE_FAULT;
        }
        uint8_t b = *p;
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
        if (SCRyieldFlag) return SLICE_YIELD;
    }
    // A slice without a yielding instruction would never give control back to the host.
    PLTdebugOutput("SCRrunThread : Slice limit\n");
    return SLICE_LIMIT;
}
}  // namespace

SliceEnd SCRrunThread(ScriptThread* t) {
    SCRyieldFlag = false;
    SCRfault = false;
    SliceEnd e = slice(t);
    SCRfault = false;   // a child's fault must not end the parent that created it
    return e;
}

void SCRstopThread(ScriptThread* t, const char* line) {
    PLTdebugOutput(line);
    t->m[MEM_flags] |= static_cast<int32_t>(THR_ENDED);
    SCRyieldFlag = true;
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
