// fuzz_bmp.cpp - BMP files from arbitrary bytes: the picture description and its conversion.
#include "engine/graphics/picture.h"
#include "engine/graphics/surface.h"
#include "fuzz/scratch.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Pixel memory bounded as in the loader target: a run-length file of a few bytes may ask for a
    // picture of any size.
    static const bool installed = (HLinstall(HeadlessConfig{}), WGLpixelMemoryLimit = fuzzing::kPixelMemory, true);
    (void)installed;
    PictureDescription picture;
    if (WGLdescribeBmp(data, size, picture)) {
        WGLconvertPicture(5, picture);
        // A second load into the occupied slot replaces the surface.
        WGLconvertPicture(5, picture);
        WGLreleaseDescription(picture);
    }
    WGLreleaseSurface(5);
    return 0;
}
