// hoststate.h - HostState and FrameClock: the lifecycle's window facts, flags and clock counters.
#pragma once
#include <atomic>
#include <cstdint>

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
    uint32_t skipCount;       // 1 when the process starts
    uint32_t lastClockTime;
    std::atomic<uint32_t> drawnFrames;   // drawn ticks since the process started (render mode, tests)
};

extern HostState host;
extern FrameClock frameClock;
extern int32_t mouseRefX, mouseRefY;   // 30000 = no reference yet
