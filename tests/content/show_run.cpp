// show_run.cpp - drives the real saver lifecycle on the headless backend with the built-in show and
// records what each clock callback did.
#include "show_run.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/loader.h"
#include "engine/graphics/surface.h"
#include "engine/script/script.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"
#include "show_catalogue.h"

namespace {
int windowToken;
void* const kWindow = &windowToken;
constexpr int32_t kSpareSlot = 60;   // the show never uses it

ShowRun* recording = nullptr;
uint32_t currentTick = 0;

intptr_t noShellRules(void*, uint32_t, uintptr_t, intptr_t) { return 0; }

bool anyAlphaByte(int32_t index) {
    const Surface* s = WGLsurface(index);
    if (!s) return false;
    for (int32_t y = 0; y < s->height; ++y) {
        const uint8_t* row = TESTrow(s, y);
        for (int32_t x = 0; x < s->width; ++x)
            if (row[4 * x + 3]) return true;
    }
    return false;
}

void observeLoad(int32_t index, int32_t id, int withAlpha, int result) {
    ShowLoad l;
    l.tick = currentTick;
    l.surface = index;
    l.id = id;
    l.alpha = withAlpha;
    l.ok = result;
    l.work7 = SCRwork[7];
    for (int i = 0; i < 12; ++i) l.list[i] = SCRwork[100 + i];
    l.sceneBackground = SCRwork[200];
    if (const Surface* s = WGLsurface(index)) {
        l.width = s->width;
        l.height = s->height;
        l.hash = SHOWTESThashSurface(index);
        l.anyAlpha = anyAlphaByte(index);
    }
    if (!result && PLTdebugCount() > 0) l.debug = PLTdebugEntry(PLTdebugCount() - 1);
    recording->loads.push_back(l);
}

ShowSprite spriteOf(const ScriptThread* t) {
    ShowSprite s;
    s.record = t;
    s.flags = t->m[MEM_flags];
    s.cell = t->m[MEM_cell];
    s.x = t->m[MEM_x];
    s.y = t->m[MEM_y];
    s.drawPriority = t->m[MEM_drawPriority];
    s.effect1 = t->m[MEM_effect1];
    s.effect2 = t->m[MEM_effect2];
    return s;
}

// The source and target of a transition that has just passed its last step. The script has already
// advanced work[9] past a character target when it notices the end, and flips work[1] only after the
// wait that follows a background transition.
bool transitionEnded(const ShowTick& before, const ShowTick& now, ShowTransitionEnd* end) {
    if (now.work4 == before.work4 && now.work5 == before.work5) return false;
    const int32_t k = now.work4, s = now.work5;
    const bool ended = ((k == 0 || k == 1) && (s == -1 || s == 100)) || (k == 2 && s == 64) ||
                       (k == 3 && s == 42) || (k == 4 && s == 50) || (k == 5 && s == 30);
    if (!ended) return false;
    end->kind = k;
    if (k <= 2) {
        end->source = now.work1;
        end->target = 1 - now.work1;
    } else {
        end->source = now.work8;
        end->target = now.work9 - 1;
    }
    return true;
}

bool backMatches(int32_t index) {
    const Surface* back = WGLsurface(SURF_BACK);
    const Surface* s = WGLsurface(index);
    if (!back || !s || s->width != back->width || s->height != back->height) return false;
    for (int32_t y = 0; y < s->height; ++y)
        if (std::memcmp(TESTrow(back, y), TESTrow(s, y), size_t(s->width) * 4) != 0)
            return false;
    return true;
}

void fillReferences(ShowRun& run) {
    auto add = [&](int32_t id) {
        for (int alpha = 0; alpha < 2; ++alpha) {
            const int ok = alpha ? WGLloadResAlpha(kSpareSlot, id) : WGLloadRes(kSpareSlot, id);
            run.reference[alpha][id] = ok ? SHOWTESThashSurface(kSpareSlot) : 0;
        }
    };
    for (const auto& row : showcat::kBackgroundRows)
        for (int32_t id : row)
            if (id) add(id);
    for (int32_t id : showcat::kSceneBackgrounds) add(id);
    for (const auto& row : showcat::kCharacterRows)
        for (int32_t id : row) add(id);
    WGLreleaseSurface(kSpareSlot);
}
}  // namespace

uint64_t SHOWTESThashSurface(int32_t index) {
    const Surface* s = WGLsurface(index);
    if (!s) return 0;
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t y = 0; y < s->height; ++y) {
        const uint8_t* row = TESTrow(s, y);
        for (int32_t i = 0; i < s->width * 4; ++i) h = (h ^ row[i]) * 0x100000001b3ull;
    }
    return h;
}

int32_t SHOWTESTentryDraw(uint32_t seed) {
    const uint32_t saved = SCRrandomState;
    SCRrandomState = seed;
    const int32_t e = static_cast<int32_t>(SCRrandom(10));
    SCRrandomState = saved;
    return e;
}

ShowRun SHOWTESTrun(uint32_t seed, uint32_t ticks, bool references) {
    ShowRun run;
    run.seed = seed;
    run.entryDraw = SHOWTESTentryDraw(seed);
    run.ticks.reserve(ticks);

    // Fresh process-start state, a scratch program directory and the headless backend.
    const auto start = std::filesystem::current_path();
    const auto dir = std::filesystem::temp_directory_path() / ("yk_show_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    settingsSetBaseDir(dir.c_str());
    settingsSetFileOverride((dir / "none.ini").c_str());
    hostReset();
    SCRresetState();
    WGLresetState();
    HLinstall(HeadlessConfig{});
    shellDefaultProc = noShellRules;
    PLTdebugCapture(true);
    PLTdebugClear();

    saverWindowProc(kWindow, HOST_MSG_CREATE, 0, 0);
    SCRrandomState = seed;   // as the render mode's --seed does
    if (references) fillReferences(run);
    ScriptThread* const boot = SCRgroupFirst(0);

    recording = &run;
    WGLloadObserver = observeLoad;
    ShowTick previous;
    for (uint32_t i = 1; i <= ticks; ++i) {
        currentTick = i;
        PLTdebugClear();
        HLtimerFire(HOST_FRAME_MS);
        ShowTick t;
        t.work1 = SCRwork[1];
        t.work4 = SCRwork[4];
        t.work5 = SCRwork[5];
        t.work8 = SCRwork[8];
        t.work9 = SCRwork[9];
        t.debugLines = static_cast<uint32_t>(PLTdebugCount());
        for (ScriptThread* th = SCRgroupFirst(0); th; th = SCRgroupNext(th)) {
            if (th == boot)
                t.boot = spriteOf(th);
            else
                t.others.push_back(spriteOf(th));
        }
        ShowTransitionEnd end;
        if (transitionEnded(previous, t, &end)) {
            end.tick = i;
            end.sourceHash = SHOWTESThashSurface(end.source);
            end.targetHash = SHOWTESThashSurface(end.target);
            if (end.kind <= 2) end.backMatchesSource = backMatches(end.source);
            run.ends.push_back(end);
        }
        run.ticks.push_back(t);
        previous = t;
    }
    WGLloadObserver = nullptr;
    recording = nullptr;

    saverWindowProc(kWindow, HOST_MSG_DESTROY, 0, 0);
    PLTdebugCapture(false);
    PLTdebugClear();
    settingsSetBaseDir("");
    std::filesystem::current_path(start);
    std::filesystem::remove_all(dir);
    return run;
}
