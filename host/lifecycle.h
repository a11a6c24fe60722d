// lifecycle.h - the saver window procedure, the frame clock callback, the frame tick and fatalExit.
#pragma once
#include <cstdint>

// Window messages handed to saverWindowProc (the Windows values, so the Win32 shell passes them on).
inline constexpr uint32_t HOST_MSG_CREATE = 0x0001;
inline constexpr uint32_t HOST_MSG_DESTROY = 0x0002;
inline constexpr uint32_t HOST_MSG_MOUSEMOVE = 0x0200;

// The shell's default handling of saver-window messages (close rules); set by the platform shell.
using ShellProc = intptr_t (*)(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
extern ShellProc shellDefaultProc;

intptr_t saverWindowProc(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void clockTimerProc();
int frameTick(int skip);
int saverInit();
void saverRelease();
[[noreturn]] void fatalExit(int32_t code);
