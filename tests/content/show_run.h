// show_run.h - one run of the built-in show on the real engine, headless, with everything the show
// tests look at recorded tick by tick: picture loads, sprites, transition steps and their results.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One sprite as the compositor drew it at the end of a tick.
struct ShowSprite {
    const void* record = nullptr;   // the thread record (identifies one thread's life)
    int32_t flags = 0, cell = 0, x = 0, y = 0, drawPriority = 0, effect1 = 0, effect2 = 0;
};

// The state after one clock callback.
struct ShowTick {
    int32_t work1 = 0, work4 = 0, work5 = 0, work8 = 0, work9 = 0;
    ShowSprite boot;                   // the boot thread: main program and background sprite
    std::vector<ShowSprite> others;    // the character threads alive after this tick
    uint32_t debugLines = 0;           // debugger output lines written during this tick
};

// One LoadRandomCGfile load, seen right after the loader returned.
struct ShowLoad {
    uint32_t tick = 0;                 // 1-based callback number
    int32_t surface = 0, id = 0;
    int alpha = 0, ok = 0;
    int32_t work7 = 0;                 // the list index after the script advanced it
    int32_t list[12] = {};             // work[100..111] at the load
    int32_t sceneBackground = 0;       // work[200]
    int32_t width = 0, height = 0;     // the slot's surface after the load (0 when empty)
    uint64_t hash = 0;                 // the slot's pixels after the load
    bool anyAlpha = false;             // some A byte is not 0
    std::string debug;                 // the last debugger line when the load failed
};

// A transition that reached its end value (work[5] one past its last step) during the run.
struct ShowTransitionEnd {
    uint32_t tick = 0;                 // the callback after the last step
    int32_t kind = 0, source = 0, target = 0;
    uint64_t sourceHash = 0, targetHash = 0;
    bool backMatchesSource = true;     // kinds 0 to 2: the back buffer shows the source picture
};

struct ShowRun {
    uint32_t seed = 0;
    int32_t entryDraw = -1;            // SCRrandom(10) drawn from the seed: the scene the cycle enters at
    std::vector<ShowTick> ticks;       // ticks[i] is callback i + 1
    std::vector<ShowLoad> loads;
    std::vector<ShowTransitionEnd> ends;
    // Hash of every built-in picture loaded fresh into a spare slot: [0] without, [1] with alpha plane.
    std::map<int32_t, uint64_t> reference[2];
};

// Surface hash: the pixels of every row, top row first (64-bit FNV-1a).
uint64_t SHOWTESThashSurface(int32_t index);

// Runs the real saver lifecycle (create, `ticks` callbacks of 16 ms, destroy) with the built-in
// resources, the generator state replaced by `seed` right after creation. `references` fills
// ShowRun::reference (128 loads) before the first callback.
ShowRun SHOWTESTrun(uint32_t seed, uint32_t ticks, bool references = true);

// The first draw SCRrandom(10) makes from generator state `seed` (the state is left as it was).
int32_t SHOWTESTentryDraw(uint32_t seed);
