// fuzz_script.cpp - one fuzz input for the script engine: the bytes are an SC3 image booted as the show
// and run for a bounded number of frames, with pictures, files and the back buffer in reach, so that
// graphics opcodes, transitions, change detection, composition and presentation all run on it.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/graphics/compositor.h"
#include "engine/graphics/display.h"
#include "engine/graphics/gcp.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/transition.h"
#include "engine/script/dispatch.h"
#include "engine/script/script.h"
#include "fuzz/loaders/sample_pictures.h"
#include "fuzz/scratch.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"

using namespace fuzzing;

namespace {
// Frames per input and the step budget they run with: the saver's own bound scaled down, so an input
// that never yields, or loads and copies whole pictures in a loop, costs milliseconds, not a second.
// Each frame still runs the same code; the show's waits are far longer anyway.
constexpr int kFrames = 8;
constexpr int64_t kStepBudget = SCR_STEP_BUDGET / 500;
// Pixel memory: enough for the show's 30 MiB, not for surfaces of hundreds of megabytes that a
// CreateSurf of any size would otherwise make and fill.
constexpr int64_t kScriptPixelMemory = int64_t(64) << 20;
constexpr size_t kMaxImage = 16 * 1024;      // the show's image is 6 KB; longer inputs only slow the search
constexpr int kWholeBufferEvery = 9;         // callbacks between whole-buffer copies
constexpr std::chrono::milliseconds kRunBudget{2000};

void addPicture(int32_t id, int w, int h, int depth, bool withAlpha, int flags = -1) {
    const std::vector<uint8_t> c = sampleContainer(w, h, depth, withAlpha, uint32_t(id), flags);
    PLTresourceAdd("GCP", id, c.data(), uint32_t(c.size()));
}

void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Pictures under every id of the show's catalogue: most of them small, so that the show's transitions
// and sprites meet surfaces smaller than the areas they assume; one of each role full size. Files in
// "graph" and "script" for LoadPic and ScriptLoad.
void prepareWorld() {
    const auto& dir = fuzzing::scratchDir("script");
    // Most stored unpacked: the encoder's search is slow under the sanitizers and the codes have their
    // own fuzz target.
    for (int32_t id = 211; id <= 302; ++id)
        addPicture(id, 40 + id % 7, 30 + id % 5, id % 2 ? 8 : 24, id >= 224 && id < 300, id % 16 ? 0 : -1);
    addPicture(211, 640, 480, 24, false, 0);
    addPicture(300, 640, 480, 8, false, 0);
    addPicture(264, 336, 480, 24, true, 0);
    addPicture(227, 600, 480, 8, true, 0);
    // Small ids for hand-written scripts, in every form of the container.
    addPicture(1, 33, 17, 8, true, GCP_FLAG_BYTES);
    addPicture(2, 64, 48, 24, true, GCP_FLAG_WORDS);
    addPicture(3, 7, 5, 24, false, 0);
    addPicture(4, 640, 480, 24, false, 0);
    writeFile(dir / "graph" / "a.bmp", sampleBmp(24, 16, 8));
    writeFile(dir / "graph" / "b.bmp", sampleBmp(13, 7, 24));
    writeFile(dir / "graph" / "c.cps", sampleContainer(31, 5, 24, false, 9));
    writeFile(dir / "graph" / "d.bmp", sampleBmp(640, 480, 24));
    // label 0: Halt - a file image that stands still
    writeFile(dir / "script" / "a.sc3", {'S', 'C', '3', 0, 8, 0, 0, 0, 0x08});
}

// The dissolve orders as the start builds them from the generator's start state. Transitions reshuffle
// them, so every input starts from a copy of the first build (building them is the slowest part).
struct Orders {
    GridPos o640[DISSOLVE640_SIZE], o336[DISSOLVE336_SIZE], o600[DISSOLVE600_SIZE];
};

void restoreTransitionOrders() {
    static const Orders* built = [] {
        auto* o = new Orders;
        SCRresetState();
        WGLbuildTransitionOrders(SCRrandom);
        std::memcpy(o->o640, dissolveOrder640, sizeof o->o640);
        std::memcpy(o->o336, dissolveOrder336, sizeof o->o336);
        std::memcpy(o->o600, dissolveOrder600, sizeof o->o600);
        return o;
    }();
    std::memcpy(dissolveOrder640, built->o640, sizeof built->o640);
    std::memcpy(dissolveOrder336, built->o336, sizeof built->o336);
    std::memcpy(dissolveOrder600, built->o600, sizeof built->o600);
}

// As the saver's start does it: transition orders, display, engine reset. The backend's window and
// the back buffer are made once and kept while inputs leave them as they are (a fresh pair costs a
// few milliseconds of page faults, most of a short input); an input that replaced or released the
// back buffer gets a new display.
void startShow() {
    static const bool installed = (HLinstall(HeadlessConfig{}), platformVideo = fuzzing::videoEndingAtPrompt(platformVideo), true);
    (void)installed;
    WGLresetTilesForTest();
    settings.fullScreen = 1;
    settings.enlarged = 0;
    settings.scriptParam = 30;
    restoreTransitionOrders();
    const Surface* back = WGLsurface(SURF_BACK);
    if (back && back->width == 640 && back->height == 480 && back->depth == 32 && WGLdisplay.measured) {
        // Black again as a fresh one is; the backend's fill loop is instrumented pixel by pixel.
        std::memset(back->pixels, 0, size_t(-back->stride) * size_t(back->height));
        WGLsurfaceChanged(WGLsurface(SURF_BACK));
    } else {
        WGLreleaseDisplay();   // setup sets every display member again
        WGLinitDisplay(640, 480, DisplayChoices{1, 0, 0, settings.desktopWidth, settings.desktopHeight,
                                                settings.desktopDepth});
    }
    SCRstepBudgetLimit = kStepBudget;
    WGLpixelMemoryLimit = kScriptPixelMemory;
    hostInstallShowContent();
    SCRreset(103, 0);
    SCRwork[0] = settings.scriptParam;
}

// Every frame drawn, with the whole buffer copied on every ninth as the frame clock does. Threads that
// never yield make each frame cost a million instructions apiece (a known finding, kept as the input
// hang_busy_threads.sc3); the input ends once it has run this long, so the search goes on elsewhere.
void runFrames() {
    const auto begin = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (std::chrono::steady_clock::now() - begin > kRunBudget) return;
        SCRrunStep();
        SCRbuildDrawList(0);
        SCRsortDrawList();
        WGLcompose(SCRdrawList());
        if (frame % kWholeBufferEvery == 0) WGLbltPrimary();
        else WGLbltDirty();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (prepareWorld(), restoreTransitionOrders(), true);
    (void)prepared;
    if (size > kMaxImage) return 0;
    SCRresetState();   // no image of the previous input may point into the bytes replaced here
    PLTresourceAdd("SCRIPT", 103, data, uint32_t(size));
    try {
        startShow();
        runFrames();
    } catch (const fuzzing::ProgramEnds&) {
        // a file could not be opened: the program would end here after its prompt
    }
    for (int32_t i = 0; i < WGL_SURFACES; ++i)
        if (i != SURF_BACK) WGLreleaseSurface(i);
    SCRreleaseSlots();
    HLevents().clear();
    return 0;
}
