// closerules.h - the saver shell's close rules: which window messages end the saver, and the mouse
// reference point of the 4-pixel rule. The message numbers are the Windows ones the lifecycle uses.
#pragma once
#include <cstdint>

inline constexpr uint32_t SHELL_MSG_ACTIVATEAPP = 0x001C;   // wparam 0: activation lost
inline constexpr uint32_t SHELL_MSG_KEYDOWN = 0x0100;
inline constexpr uint32_t SHELL_MSG_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t SHELL_MSG_MOUSEMOVE = 0x0200;   // lparam: CLOSEpackPoint
inline constexpr uint32_t SHELL_MSG_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t SHELL_MSG_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t SHELL_MSG_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t SHELL_MSG_MOUSEWHEEL = 0x020A;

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
