// script.h - the script engine's interface to the rest of the system (host, graphics, content).
#pragma once
#include <cstdint>
#include "engine/script/state.h"
#include "engine/script/thread.h"

// The variables shared by scripts (SCRwork, SCRflagWords), the random state and the input words
// tested by the key operators are members of the engine's record (state.h).

// Variables, flags, random numbers.
void SCRclearVariables();
int32_t SCRgetFlag(int32_t i);           // out-of-range numbers read 0
void SCRsetFlag(int32_t i, int32_t v);   // out-of-range numbers are ignored
int32_t SCRreadWork(int32_t i);          // out-of-range indices read 0 (with a debug line)
void SCRwriteWork(int32_t i, int32_t v); // out-of-range indices are ignored (with a debug line)
void SCRseedRandom();
uint32_t SCRnextRandom();
uint32_t SCRrandom(uint32_t n);

// One step of the transition the work variables describe: kind work[4], step work[5], back-buffer
// pair source work[1] (kinds 0..2), source and target surfaces work[8], work[9] (kinds 3..5).
void SCRtransitionStep();

// The show's picture-list fill (opcode SetWaveVolume) belongs to the show's content, which sits above
// the engine: the host installs it, as it installs the file policy, and a reset keeps it. Without one
// the opcode reads its operand and changes nothing.
using SCRpictureListFill = void (*)(int32_t layout, int32_t* work, uint32_t (*random)(uint32_t n));
void SCRsetPictureListFill(SCRpictureListFill fill);

// Slots and the engine reset.
int SCRreset(int32_t resourceId, int32_t slot);
void SCRreleaseSlots();

// Scheduler. The draw list is a null-terminated array of live thread records.
void SCRrunStep();
void SCRbuildDrawList(int32_t pass);
void SCRsortDrawList();
ScriptThread* const* SCRdrawList();

// Read-only walks for state dumps and tests.
uint32_t SCRgroupFlags(int32_t group);
ScriptThread* SCRgroupFirst(int32_t group);     // nullptr when the group is empty
ScriptThread* SCRgroupNext(ScriptThread* t);    // nullptr after the last thread of its group

// The return to process-start state is SCRresetState (state.h).
