// show_scenes.h - a recorded run cut into scenes, and what each scene should have loaded and stepped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "show_run.h"

struct ShowScene {
    int layout = -1;            // 0 to 9; -1 when the first load fits no layout
    size_t firstLoad = 0;       // index into ShowRun::loads
    size_t loadCount = 0;
    uint32_t startTick = 0;     // the tick of the scene's first load
};

// A scene begins with the load of its first background: the first picture of a background scene
// (list index 101 after the load) or a character scene's background (index 100).
std::vector<ShowScene> SHOWTESTscenes(const ShowRun& run);

// The layout whose picture list a scene's first load shows, or -1.
int SHOWTESTclassify(const ShowLoad& first);

struct ShowExpectedLoad {
    int32_t surface, id;
    int alpha;
};
// The loads a scene of `layout` makes from the list seen at its first load; `hidden` is the
// background surface the scene loads into first, and comes back as the one the next scene uses.
std::vector<ShowExpectedLoad> SHOWTESTexpectedLoads(int layout, const ShowLoad& first, int32_t* hidden);

struct ShowExpectedTransition {
    int kind;        // 4 for a wide change also accepts 5 (the scene tosses a coin for each change)
    bool forward;    // steps 0 upward, or 99 downward
};
// The transitions of a scene, in order; each starts in the tick of one of the scene's loads, from
// load `firstTransitionLoad` on.
std::vector<ShowExpectedTransition> SHOWTESTexpectedTransitions(int layout, size_t* firstTransitionLoad);

// Steps of a transition kind: 100 (blinds over 640), 64, 42, 50, 30.
int SHOWTESTsteps(int kind);
