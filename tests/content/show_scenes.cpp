// show_scenes.cpp - cuts a recorded run into scenes and models each scene's loads and transitions.
#include "show_scenes.h"

#include "show_catalogue.h"

namespace {
bool isSceneStart(const ShowLoad& l) {
    return (l.work7 == 100 || l.work7 == 101) && !l.alpha && (l.surface == 0 || l.surface == 1);
}
}  // namespace

int SHOWTESTclassify(const ShowLoad& first) {
    if (first.work7 == 101) {
        // Background scenes: rows 0 to 2 give three pictures, rows 3 and 4 their first two.
        for (int n = 0; n < 5; ++n) {
            const int32_t* row = showcat::kBackgroundRows[n];
            const int32_t third = n < 3 ? row[2] : 0;
            if (first.list[0] == row[0] && first.list[1] == row[1] && first.list[2] == third && first.list[3] == 0)
                return n;
        }
        return -1;
    }
    if (first.work7 != 100) return -1;
    const int row = showcat::characterPlace(first.list[0]).row;
    if (row < 0) return -1;
    const bool wide = row >= 2;
    switch (first.sceneBackground) {
        case 300: return wide ? 8 : 5;
        case 301: return wide ? 9 : 6;
        case 302: return wide ? -1 : 7;
        default: return -1;
    }
}

std::vector<ShowScene> SHOWTESTscenes(const ShowRun& run) {
    std::vector<ShowScene> scenes;
    for (size_t i = 0; i < run.loads.size(); ++i) {
        if (isSceneStart(run.loads[i])) {
            ShowScene s;
            s.layout = SHOWTESTclassify(run.loads[i]);
            s.firstLoad = i;
            s.startTick = run.loads[i].tick;
            scenes.push_back(s);
        }
        if (!scenes.empty()) ++scenes.back().loadCount;
    }
    return scenes;
}

std::vector<ShowExpectedLoad> SHOWTESTexpectedLoads(int layout, const ShowLoad& first, int32_t* hidden) {
    std::vector<ShowExpectedLoad> out;
    auto background = [&](int32_t id) {
        out.push_back({*hidden, id, 0});
        *hidden ^= 1;
    };
    const int32_t* list = first.list;
    switch (layout) {
        case 0: case 1: case 2:
            for (int i = 0; i < 3; ++i) background(list[i]);
            break;
        case 3: case 4:
            for (int i = 0; i < 2; ++i) background(list[i]);
            break;
        case 5: case 6: case 7: {
            background(first.sceneBackground);
            for (int i = 0; i < 4; ++i) out.push_back({3 + i, list[i], 1});
            const int replacements = layout == 6 ? 4 : 8;
            for (int i = 0; i < replacements; ++i) out.push_back({9, list[4 + i], 1});
            break;
        }
        case 8: case 9:
            background(first.sceneBackground);
            out.push_back({3, list[0], 1});
            for (int i = 1; i < 12; ++i) out.push_back({4, list[i], 1});
            break;
        default:
            break;
    }
    return out;
}

std::vector<ShowExpectedTransition> SHOWTESTexpectedTransitions(int layout, size_t* firstTransitionLoad) {
    switch (layout) {
        case 0: case 2:
            *firstTransitionLoad = 1;
            return {{0, true}, {0, false}};
        case 1:
            *firstTransitionLoad = 1;
            return {{2, true}, {1, false}};
        case 3:
            *firstTransitionLoad = 1;
            return {{0, false}};
        case 4:
            *firstTransitionLoad = 1;
            return {{2, true}};
        case 5: case 6: case 7:
            *firstTransitionLoad = 5;
            return std::vector<ShowExpectedTransition>(layout == 6 ? 4 : 8, {3, true});
        case 8: case 9:
            *firstTransitionLoad = 2;
            return std::vector<ShowExpectedTransition>(11, {4, true});
        default:
            *firstTransitionLoad = 0;
            return {};
    }
}

int SHOWTESTsteps(int kind) {
    switch (kind) {
        case 0: case 1: return 100;
        case 2: return 64;
        case 3: return 42;
        case 4: return 50;
        case 5: return 30;
        default: return 0;
    }
}
