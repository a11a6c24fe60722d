// transition.h - screen transitions: blinds and dissolves driven by work[1], [4], [5], [8], [9].
#pragma once
#include <cstdint>

struct GridPos {
    uint16_t x, y;
};
inline constexpr int DISSOLVE640_SIZE = 76800, DISSOLVE336_SIZE = 40320, DISSOLVE600_SIZE = 72000;
extern GridPos dissolveOrder640[DISSOLVE640_SIZE];
extern GridPos dissolveOrder336[DISSOLVE336_SIZE];
extern GridPos dissolveOrder600[DISSOLVE600_SIZE];

void WGLbuildTransitionOrders();
void WGLtransitionStep();
