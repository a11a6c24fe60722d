// closerules.h - the saver shell's close rules: which window messages end the saver, and the mouse
// reference point of the 4-pixel rule.
#pragma once
#include <cstdint>

#include "platform/shell.h"

struct CloseRules {
    bool saver;            // a preview or a hack never closes itself
    int32_t refX, refY;    // cursor's screen position the 4-pixel rule measures from
};

// Mouse-movement lparam: x in the low 16 bits, y in the high 16 bits.
inline intptr_t CLOSEpackPoint(int32_t x, int32_t y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}

// True when the message asks to close the saver. screenX/screenY is the cursor's screen position for
// a mouse movement; a movement that closes moves the reference to it.
bool CLOSEjudge(CloseRules* rules, uint32_t message, uintptr_t wparam, int32_t screenX, int32_t screenY);
