// dispatch.h - the dispatch loop's shared state and the operand readers the opcode handlers use.
#pragma once
#include <cstdint>

#include "engine/script/state.h"
#include "engine/script/thread.h"

// SCRyieldFlag (state.h) is set by an instruction that ends the slice; the loop clears it when a
// slice starts. SCRfault is set when the running instruction could not read its bytes (pc at 0, in a
// dead image, or an operand running past the image's end). Handlers test it before acting; the loop
// then ends the thread with a debug line.

inline constexpr int32_t SCR_SLICE_LIMIT = 1000000;
// One scheduler step may spend this many units over all its slices. An instruction costs 1 and, on
// top, what it makes the graphics layer do: a unit for every SCR_PIXELS_PER_UNIT pixels filled,
// converted, decoded or copied (WGLpixelWork), so that a unit stands for about the same time
// whatever the instruction. Opening a file costs SCR_FILE_COST, reading one a unit per
// SCR_BYTES_PER_UNIT bytes. The budget lets a show step a transition a thousand times or load two
// hundred full-screen pictures in one frame, yet a thread that never yields gives the frame clock
// back within about a quarter of a second. When the budget is spent the step's remaining slices
// wait for the next step, each thread resuming where it stood.
inline constexpr int64_t SCR_STEP_BUDGET = 5000000;
inline constexpr int64_t SCR_PIXELS_PER_UNIT = 32;
inline constexpr int64_t SCR_BYTES_PER_UNIT = 64;
inline constexpr int64_t SCR_FILE_COST = 500;
// An expression costs a further unit for each this many tokens its reduction passes look at.
inline constexpr int SCR_TOKENS_PER_UNIT = 8;
// How many first slices of new threads may run one inside the other (see SCRcreateThread).
inline constexpr int SCR_CREATE_NESTING = 64;
// What is left of it is SCRstepBudget (state.h); each step starts with SCRstepBudgetLimit, which is
// SCR_STEP_BUDGET unless a harness asks for a smaller bound (the fuzz targets run the same code with
// a smaller number).
inline void SCRchargeUnits(int64_t units) { SCRstepBudget -= units; }
void SCRstartStepBudget();

// What ended a slice.
enum SliceEnd { SLICE_YIELD, SLICE_END_BYTE, SLICE_FAULT, SLICE_LIMIT, SLICE_GONE };

SliceEnd SCRrunThread(ScriptThread* t);

// Operand readers: read at `pc` and move it on. On a failed read they set SCRfault and give 0.
uint8_t SCRfetchByte(ScriptThread* t);
uint16_t SCRfetchLabel(ScriptThread* t);   // the label number only
int32_t SCRevaluate(ScriptThread* t);      // defined by the evaluator

// The label operand looked up in the running thread's slot, or in a given slot.
uint32_t SCRfetchLabelAddress(ScriptThread* t);
uint32_t SCRfetchLabelAddressIn(ScriptThread* t, int32_t slot);

// Ends the running program because of bad script bytes: `THR_ENDED`, slice over (SLICE_FAULT).
// In the anime program the step turns this into the end of the anime program alone.
void SCRstopThread(ScriptThread* t, const char* line);

// Every handler starts here: `pc` moves past the opcode byte, whose address is returned.
inline int32_t SCRbeginOp(ScriptThread* t) {
    int32_t at = t->m[MEM_pc];
    t->m[MEM_pc] = static_cast<int32_t>(static_cast<uint32_t>(at) + 1);
    return at;
}

// An instruction that waits: `pc` back on its opcode byte at `at`, slice over.
inline void SCRwaitHere(ScriptThread* t, int32_t at) {
    t->m[MEM_pc] = at;
    SCRyieldFlag = true;
}

using SCRhandler = void (*)(ScriptThread*);
