// transition.h - screen transitions: blinds and dissolves, one step at a time.
#pragma once
#include <cstdint>
#include "engine/graphics/state.h"

// The three dissolve orders (dissolveOrder640, 336, 600) are members of the layer's record (state.h).

// The dissolve orders are drawn from the caller's random source (the script engine's generator):
// the graphics layer keeps none of its own.
using WGLrandomFn = uint32_t (*)(uint32_t n);
// One step's operands, which scripts keep in work variables: the kind (work[4]), the step (work[5]),
// for kinds 0..2 the source of the back-buffer pair (work[1]), for 3..5 source and target surfaces
// (work[8], work[9]).
struct TransitionStep {
    int32_t kind, step, pairSource, source, target;
};
void WGLbuildTransitionOrders(WGLrandomFn random);
void WGLtransitionStep(const TransitionStep& operands, WGLrandomFn random);
