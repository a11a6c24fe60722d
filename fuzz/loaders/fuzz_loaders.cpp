// fuzz_loaders.cpp - one fuzz input for the file loaders: WGLload on a BMP or CPS file of fuzzed bytes.
// The first byte chooses the extension and the target slot; the rest is the file. A load that
// succeeds must leave a 32-bit surface in the slot; one that fails must leave the slot as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/graphics/loader.h"
#include "engine/graphics/surface.h"
#include "fuzz/scratch.h"
#include "platform/headless/headless.h"

namespace {
constexpr size_t kMaxInput = 4 << 20;
const char* const kNames[4] = {"f.bmp", "f.cps", "F.BMP", "f.Cps"};
// Ordinary slots, the back buffer, the scratch surface the loaders use, and indices outside the table.
constexpr int32_t kSlots[8] = {0, 5, 100, SURF_BACK, SURF_SCRATCH, -1, WGL_SURFACES, 0x10000};

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_loaders: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One backend for all inputs: installing one allocates and faults in a window buffer. Pixel
    // memory bounded at 16 MiB: a BMP of a few bytes may ask for a picture of any size, and making
    // one of hundreds of megabytes tells nothing a small bound does not.
    static const bool prepared = (fuzzing::scratchDir("loaders"), HLinstall(HeadlessConfig{}),
                                  platformVideo = fuzzing::videoEndingAtPrompt(platformVideo),
                                  WGLpixelMemoryLimit = fuzzing::kPixelMemory, true);
    (void)prepared;
    if (size < 1 || size > kMaxInput) return 0;
    const uint8_t mode = data[0];
    const char* name = kNames[mode & 3];
    const int32_t slot = kSlots[(mode >> 2) & 7];
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));

    // An occupied slot, so that a failed load can be seen to leave it alone.
    const bool occupied = (mode & 0x20) != 0;
    if (occupied) WGLcreateSurface(slot, 3, 2, 32);
    const Surface* before = WGLsurface(slot);
    const int32_t beforeWidth = before ? before->width : 0;
    try {
        const int ok = WGLload(slot, name);
        const Surface* after = WGLsurface(slot);
        if (ok) {
            if (!after || after->depth != 32 || after->width < 1 || after->height < 1) broken("a load succeeded without a surface");
            // Every pixel of the new surface is readable.
            volatile uint32_t sum = 0;
            for (int32_t y = 0; y < after->height; ++y)
                for (int32_t x = 0; x < after->width; ++x)
                    sum = sum + reinterpret_cast<const uint32_t*>(after->row0 + intptr_t(y) * after->stride)[x];
        } else if (after != before || (after && after->width != beforeWidth)) {
            broken("a failed load changed the slot");
        }
        if (WGLsurface(SURF_SCRATCH) && slot != SURF_SCRATCH) broken("the scratch surface outlived the load");
    } catch (const fuzzing::ProgramEnds&) {
        broken("a file that exists brought up the prompt");
    }
    for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
    HLevents().clear();
    return 0;
}
