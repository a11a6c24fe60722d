// ops.h - one handler per opcode; the dispatch table in dispatch.cpp maps the Opcode enum onto them.
#pragma once
#include "engine/script/thread.h"

// Control flow and waiting (ops_flow.cpp).
void SCRopDebug(ScriptThread* t);
void SCRopEnd(ScriptThread* t);
void SCRopGameExit(ScriptThread* t);
void SCRopReset(ScriptThread* t);
void SCRopScriptLoad(ScriptThread* t);
void SCRopWait(ScriptThread* t);
void SCRopHalt(ScriptThread* t);
void SCRopJump(ScriptThread* t);
void SCRopJumpTable(ScriptThread* t);
void SCRopGetLabelAdr(ScriptThread* t);
void SCRopBranch(ScriptThread* t);
void SCRopCall(ScriptThread* t);
void SCRopJumpFar(ScriptThread* t);
void SCRopCallFar(ScriptThread* t);
void SCRopReturn(ScriptThread* t);
void SCRopLoop(ScriptThread* t);

// Threads, members and the anime program (ops_thread.cpp).
void SCRopCreateThread(ScriptThread* t);
void SCRopKillThread(ScriptThread* t);
void SCRopMemberWrite(ScriptThread* t);
void SCRopThreadControl(ScriptThread* t);
void SCRopGetSelfPointer(ScriptThread* t);
void SCRopSetAnime(ScriptThread* t);
void SCRopAnime(ScriptThread* t);
void SCRopMoveSprite(ScriptThread* t);
void SCRopRedrawSprite(ScriptThread* t);

// Flags, keys and the placeholders that only evaluate their operands (ops_flag.cpp).
void SCRopFlagOnJump(ScriptThread* t);
void SCRopFlagOnWait(ScriptThread* t);
void SCRopSetFlag(ScriptThread* t);
void SCRopResetFlag(ScriptThread* t);
void SCRopCopyFlag(ScriptThread* t);
void SCRopKeyOnJump(ScriptThread* t);
void SCRopKeyWait(ScriptThread* t);
template <int N> void SCRopEvaluateOnly(ScriptThread* t);   // N operands evaluated, nothing else
void SCRopNoBehaviour(ScriptThread* t);

// Surfaces, pictures, layouts and transitions (ops_graphics.cpp).
void SCRopLoadPic(ScriptThread* t);
void SCRopCreateSurf(ScriptThread* t);
void SCRopReleaseSurf(ScriptThread* t);
void SCRopSurfFill(ScriptThread* t);
void SCRopSetSurfInfo(ScriptThread* t);
void SCRopFillPictureList(ScriptThread* t);   // script name SetWaveVolume
void SCRopTransitionStep(ScriptThread* t);    // script name StopMidi
void SCRopLoadRandomCGfile(ScriptThread* t);
