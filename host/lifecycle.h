// lifecycle.h - the saver window procedure, the frame clock callback, the frame tick and fatalExit.
#pragma once
#include <cstdint>

#include "platform/shell.h"

// Window messages handed to saverWindowProc (the Windows values, so the Win32 shell passes them on).
inline constexpr uint32_t HOST_MSG_CREATE = SHELL_MSG_CREATE;
inline constexpr uint32_t HOST_MSG_DESTROY = SHELL_MSG_DESTROY;
inline constexpr uint32_t HOST_MSG_MOUSEMOVE = SHELL_MSG_MOUSEMOVE;

inline constexpr uint32_t HOST_FRAME_MS = 16;   // the frame clock's one-shot delay

// shellDefaultProc (the shell's default handling of saver-window messages, the close rules),
// shellInstance and shellSettingsOverride (run by the saver's start right after it reads the settings
// file: the program's own choices replace the file's there; null: none) are the host's setup, set by
// the platform shell and the program (hoststate.h).

intptr_t saverWindowProc(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void clockTimerProc();
int frameTick(int skip);
int saverInit();
void saverRelease();
// Closes the saver window synchronously (its destroy sequence runs first), then ends the process with
// exit status 1. Safe on the frame-clock thread inside a tick: the tick steps aside before the close.
[[noreturn]] void fatalExit(int32_t code);
// The host's answers to file failures (engine/files/fileio.h): the Retry/Cancel prompt, asked with
// the tick stepped aside, and fatalExit(1) after Cancel or a failed read. settingsLoad installs them,
// so every mode has them from its first file on.
void hostInstallFilePolicy();
// The show content's operations the script engine calls (the picture-list fill); saverInit does it.
void hostInstallShowContent();

// A tick that has to wait for the window thread (the Retry/Cancel prompt) steps aside first, so that a
// destroy arriving meanwhile neither waits for it forever nor releases the engine under it. Park returns
// 1 when the calling thread was inside a tick; resume then returns 1 when the saver is still active and
// 0 when it was stopped while the tick stood aside (the engine is gone: the tick must not go on).
int frameTickPark();
int frameTickResume();

// The return to process-start values is hostReset (hoststate.h).
