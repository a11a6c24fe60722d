// choices.h - the presentation choices as the settings file names them and the dialogs show them:
// fixed tables of keys, values and their Japanese and English texts (header only, so a dialog module
// that links no part of the program can use them too).
#pragma once
#include <cstdint>
#include "platform/presentchoice.h"

// One value of a choice: its name in the file (`key=name`) and its texts in the dialogs.
struct ChoiceValue {
    const char* name;
    const char* textJa;
    const char* textEn;
};

// One choice: its key in the file, its dialog label, its values in the order of the enum they stand
// for (the value at index i is enum value i), and the value a file without the key gives.
struct ChoiceKey {
    const char* key;
    const char* labelJa;
    const char* labelEn;
    const ChoiceValue* values;
    int32_t count;
    int32_t fallback;
};

enum ChoiceId : int32_t { CHOICE_SCALING, CHOICE_FILTER, CHOICE_MONITORS, CHOICE_MODESWITCH, CHOICE_COUNT };

inline constexpr ChoiceValue CHOICE_SCALING_VALUES[SCALE_COUNT] = {
    {"stretch", "画面いっぱいに引き伸ばす", "Stretch to the screen"},
    {"fit", "縦横比を保つ（黒い帯）", "Fit (black bars)"},
    {"fill", "縦横比を保って画面を覆う（はみ出しを切る）", "Fill (crop the edges)"},
    {"integer", "整数倍", "Whole multiples (pixel-perfect)"},
    {"centre", "等倍で中央に", "Centred, 1:1"},
};
inline constexpr ChoiceValue CHOICE_FILTER_VALUES[FILTER_COUNT] = {
    {"sharp", "くっきり", "Sharp"},
    {"smooth", "なめらか", "Smooth"},
    {"sharp-smooth", "くっきり拡大してからなめらかに", "Sharp, then smooth"},
};
inline constexpr ChoiceValue CHOICE_MONITORS_VALUES[MONITORS_COUNT] = {
    {"span", "全体に一枚", "One picture over all monitors"},
    {"each", "モニターごとに一枚", "One picture on each monitor"},
    {"primary", "主モニターだけ", "The primary monitor only"},
};
// Index 0 is "no" so that the index is the flag's value.
inline constexpr ChoiceValue CHOICE_MODESWITCH_VALUES[2] = {
    {"no", "切り替えない（デスクトップのまま拡大）", "No (keep the desktop's mode, scale)"},
    {"yes", "640x480に切り替える", "Yes (switch to 640x480)"},
};

inline constexpr ChoiceKey CHOICE_KEYS[CHOICE_COUNT] = {
    {"scaling", "拡大の仕方", "Scaling", CHOICE_SCALING_VALUES, SCALE_COUNT, PRESENT_CHOICE_DEFAULT.scaling},
    {"filter", "画質", "Filter", CHOICE_FILTER_VALUES, FILTER_COUNT, PRESENT_CHOICE_DEFAULT.filter},
    {"monitors", "複数のモニター", "Monitors", CHOICE_MONITORS_VALUES, MONITORS_COUNT, PRESENT_CHOICE_DEFAULT.monitors},
    {"modeswitch", "フルスクリーンで画面モードを切り替える", "Full screen switches the display mode",
     CHOICE_MODESWITCH_VALUES, 2, PRESENT_CHOICE_DEFAULT.modeSwitch},
};

// A choice of the record by its id, as the index of its value in CHOICE_KEYS[id].values.
constexpr int32_t choiceGet(const PresentChoice& c, ChoiceId id) {
    switch (id) {
    case CHOICE_SCALING: return c.scaling;
    case CHOICE_FILTER: return c.filter;
    case CHOICE_MONITORS: return c.monitors;
    case CHOICE_MODESWITCH: return c.modeSwitch;
    default: return 0;
    }
}

// Sets a choice by its id; an index outside the key's values leaves the record as it was (false).
constexpr bool choiceSet(PresentChoice* c, ChoiceId id, int32_t index) {
    if (id < 0 || id >= CHOICE_COUNT || index < 0 || index >= CHOICE_KEYS[id].count) return false;
    switch (id) {
    case CHOICE_SCALING: c->scaling = static_cast<PresentScaling>(index); break;
    case CHOICE_FILTER: c->filter = static_cast<PresentFilter>(index); break;
    case CHOICE_MONITORS: c->monitors = static_cast<PresentMonitors>(index); break;
    case CHOICE_MODESWITCH: c->modeSwitch = index; break;
    default: break;
    }
    return true;
}
