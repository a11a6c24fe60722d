// state.cpp - the script engine's one state record and its reset.
#include "engine/script/state.h"

#include <cstring>

#include "engine/script/dispatch.h"
#include "engine/script/image.h"

namespace {
constexpr void startValues(ScriptEngine& e) {
    for (ScriptSlot& s : e.slots) s.entry = -1;
    e.randomState = 1;
    e.stepBudget = SCR_STEP_BUDGET;
    e.stepBudgetLimit = SCR_STEP_BUDGET;
}

constexpr ScriptEngine startState() {
    ScriptEngine e{};
    startValues(e);
    return e;
}
}  // namespace

constinit ScriptEngine SCRengine = startState();

void SCRresetState() {
    SCRclearImages();   // frees file images (and the cell tables reading them) before they are forgotten
    std::memset(&SCRengine, 0, sizeof SCRengine);
    startValues(SCRengine);
}
