// fuzz_gcp.cpp - containers from arbitrary bytes: unpacking, resource loads with alpha, encoder round trips.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/gcp.h"
#include "engine/graphics/loader.h"
#include "engine/graphics/picture.h"
#include "engine/graphics/surface.h"
#include "fuzz/scratch.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"

namespace {
// The input after the mode byte, behind a correct magic, scrambled as a writer would.
std::vector<uint8_t> scrambledWithMagic(const uint8_t* data, size_t size) {
    std::vector<uint8_t> c(4 + size);
    std::memcpy(c.data(), "CPS", 4);
    if (size) std::memcpy(c.data() + 4, data, size);
    const uint32_t length = uint32_t(c.size());
    c.resize((length + 3) & ~3u);
    GCPscramble(c.data(), length);
    c.resize(length);
    return c;
}

void unpackAndConvert(std::vector<uint8_t> container) {
    const uint32_t length = uint32_t(container.size());
    container.resize((length + 3) & ~3u);
    GcpBlock block = GCPunpack(container.data(), length);
    if (block.data) {
        PictureDescription picture;
        if (GCPdescribeBlock(block.data, block.length, true, picture) && WGLconvertPicture(0, picture))
            WGLapplyAlphaPlane(0, picture);
    }
    GCPfree(block);
}

void roundTrip(const uint8_t* data, size_t size, int flags) {
    std::vector<uint8_t> packed = GCPpack(data, uint32_t(size), flags);
    if (packed.empty()) {
        if (flags == GCP_FLAG_WORDS && size % 2) return;
        std::abort();
    }
    const uint32_t length = uint32_t(packed.size());
    packed.resize((length + 3) & ~3u);
    GcpBlock block = GCPunpack(packed.data(), length);
    if (!block.data || block.length != size || (size && std::memcmp(block.data, data, size) != 0)) std::abort();
    GCPfree(block);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Pixel memory bounded as in the loader target.
    static const bool installed = (HLinstall(HeadlessConfig{}), WGLpixelMemoryLimit = fuzzing::kPixelMemory, true);
    (void)installed;
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    ++data, --size;
    switch (mode % 4) {
    case 0:   // a stored container exactly as given
        unpackAndConvert(std::vector<uint8_t>(data, data + size));
        break;
    case 1:   // header fields and payload as given, behind a correct magic
        unpackAndConvert(scrambledWithMagic(data, size));
        break;
    case 2: {   // the same as a resource, through both resource loaders
        std::vector<uint8_t> c = scrambledWithMagic(data, size);
        if (mode & 0x80) c.resize(c.size() / 2);   // a resource shorter than its first word says
        PLTresourceAdd("GCP", 7, c.data(), uint32_t(c.size()));
        WGLloadResAlpha(1, 7);
        WGLloadRes(2, 7);
        break;
    }
    default: {   // the encoder reproduces any block in each form: one form, or its own choice, per input
        const int form = (mode >> 2) % 4;
        roundTrip(data, size, form == 3 ? -1 : form);
        break;
    }
    }
    for (int32_t i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
    return 0;
}
