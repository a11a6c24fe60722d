// closerules.cpp - the saver shell's close rules: keys, buttons, loss of activation, and movements
// of more than 4 pixels (horizontal plus vertical distance) from the reference point.
#include "platform/shell/closerules.h"

#include <cstdlib>

bool CLOSEjudge(CloseRules* rules, uint32_t message, uintptr_t wparam, int32_t screenX, int32_t screenY) {
    if (!rules->saver) return false;
    switch (message) {
    case SHELL_MSG_KEYDOWN:
    case SHELL_MSG_SYSKEYDOWN:
    case SHELL_MSG_LBUTTONDOWN:
    case SHELL_MSG_RBUTTONDOWN:
    case SHELL_MSG_MBUTTONDOWN:
        return true;
    case SHELL_MSG_ACTIVATEAPP:
        return wparam == 0;
    case SHELL_MSG_MOUSEMOVE: {
        int64_t distance = std::llabs(static_cast<int64_t>(screenX) - rules->refX) + std::llabs(static_cast<int64_t>(screenY) - rules->refY);
        if (distance <= 4) return false;
        rules->refX = screenX;
        rules->refY = screenY;
        return true;
    }
    default:
        return false;
    }
}
