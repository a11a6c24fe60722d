// shell.h - what a window shell calls in the program above it (facility interface): the saver window's
// procedure, where that procedure passes on what it leaves to the shell, and the figures of a run.
#pragma once
#include <cstddef>
#include <cstdint>

// The window messages a shell hands on: the Windows numbers and parameters, on every system.
inline constexpr uint32_t SHELL_MSG_CREATE = 0x0001;
inline constexpr uint32_t SHELL_MSG_DESTROY = 0x0002;
inline constexpr uint32_t SHELL_MSG_ACTIVATEAPP = 0x001C;   // wparam 0: activation lost
inline constexpr uint32_t SHELL_MSG_KEYDOWN = 0x0100;
inline constexpr uint32_t SHELL_MSG_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t SHELL_MSG_MOUSEMOVE = 0x0200;   // lparam: x in the low 16 bits, y in the high 16
inline constexpr uint32_t SHELL_MSG_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t SHELL_MSG_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t SHELL_MSG_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t SHELL_MSG_MOUSEWHEEL = 0x020A;

using ShellProc = intptr_t (*)(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Filled in by the program before it starts a shell; every member is set.
struct ShellClient {
    ShellProc windowProc;                     // the saver window's messages
    void (*setDefaultProc)(ShellProc proc);   // the shell's own handling, which windowProc falls back to
    void* (*saverWindow)();                   // the window the program draws into; null outside a run
    uint32_t (*ticks)();                      // frame-clock callbacks that ran the frame tick
    uint32_t (*drawnFrames)();                // ticks that drew
    void (*reportFigures)(char* out, size_t size);   // the program's part of a run's report line
};
