// hoststate.h - the host's state in one record: the lifecycle's window facts and clock counters, the
// mouse reference, the settings, and what the program told the host at start.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "platform/choices.h"
#include "platform/shell.h"

struct HostState {
    void* saverWindow;              // platform window handle; null in configuration mode
    void* instance;                 // module instance (resources are looked up in it)
    std::atomic<int32_t> running;   // shared with the clock thread
    std::atomic<int32_t> active;
    int32_t smallWindow;
    uint32_t windowWidth, windowHeight;
};

struct FrameClock {
    std::atomic<uint32_t> tickCount;
    std::atomic<uint32_t> fullPresentCounter;
    uint32_t skipCount = 1;   // 1 when the process starts
    uint32_t lastClockTime;
    std::atomic<uint32_t> drawnFrames;   // drawn ticks since the start (render mode, tests)
};

// The file: three flag bytes, the number in decimal, a zero byte; then, optionally, the presentation
// choices as `key=value` lines (see choices.h), which a reader of the first part never looks at.
struct Settings {
    int32_t fullScreen, extraFlag, enlarged, scriptParam;
    int32_t desktopWidth, desktopHeight, desktopDepth;
    char programDir[1024];
    char settingsPath[1024];
    PresentChoice present;              // the choices; a file without their lines gives the defaults
    std::string fileTail;               // everything after the file's zero byte, as read
    uint8_t presentInFile[CHOICE_COUNT];   // a valid line of that key was read (kept on rewrite)
};

inline constexpr int32_t HOST_NO_MOUSE_REFERENCE = 30000;

// A hook the saver's start runs right after it reads the settings file.
using ShellHook = void (*)();

// What a run changes: put back by hostReset.
struct HostRun {
    HostState window;
    FrameClock clock;
    int32_t mouseRefX = HOST_NO_MOUSE_REFERENCE, mouseRefY = HOST_NO_MOUSE_REFERENCE;
    Settings settings;
};

// What the program and its shell told the host before the run (command line, platform shell): kept
// by hostReset, as the program set it.
struct HostSetup {
    ShellProc shellDefaultProc;
    void* shellInstance;             // the module instance the shell received at program start
    ShellHook shellSettingsOverride; // the program's own choices (its command line) over the file's
    char baseDir[1024];              // where settings live and "script" and "graph" are looked up
    char fileOverride[1024];         // --settings FILE
};

// The host is one per process: this record is its whole state.
struct HostRecord {
    HostRun run;
    HostSetup setup;
};
extern HostRecord hostRecord;

// The run back to its process-start values (the setup stays), and the host's file policy installed.
void hostReset();

// The names the host's files, the shells and the tests use for the parts of the record.
inline constexpr auto& host = hostRecord.run.window;
inline constexpr auto& frameClock = hostRecord.run.clock;
inline constexpr auto& mouseRefX = hostRecord.run.mouseRefX;
inline constexpr auto& mouseRefY = hostRecord.run.mouseRefY;
inline constexpr auto& settings = hostRecord.run.settings;
inline constexpr auto& shellDefaultProc = hostRecord.setup.shellDefaultProc;
inline constexpr auto& shellInstance = hostRecord.setup.shellInstance;
inline constexpr auto& shellSettingsOverride = hostRecord.setup.shellSettingsOverride;
