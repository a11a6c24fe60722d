// loader.cpp - the three loaders: BMP and CPS files by extension, GCP resources with or without alpha.
#include "engine/graphics/loader.h"

#include <cstring>

#include "engine/graphics/picture.h"
#include "engine/files/fileio.h"
#include "engine/graphics/surface.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace {
// Folds only ASCII a-z, so the locale plays no part. "bmp" equals "BMP", while "BM" fails at its
// third step, where the terminator meets 'P'.
bool sameLetters(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
        // x equals y here, so a zero means both strings ended together.
        if (!x) return true;
    }
}

int loadResource(int32_t index, int32_t id, bool withAlpha) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!PLTfindResource("GCP", id, &data, &size)) {
        PLTdebugOutput("WGLloadRes : Resource not found\n");
        return 0;
    }
    // The length comes from the first stored word and must lie inside the resource.
    const uint32_t length = GCPresourceLength(data, size);
    if (length < GCP_HEADER_SIZE) {
        PLTdebugOutput("WGLloadRes : Bad picture\n");
        return 0;
    }
    auto* buffer = static_cast<uint8_t*>(fileAllocZeroed((size_t(length) + 3) & ~size_t(3)));
    if (!buffer) {
        PLTdebugOutput("WGLloadRes : Bad picture\n");
        return 0;
    }
    std::memcpy(buffer, data, length);
    if (GCPannouncedLength(buffer, length) > WGLpixelRoom()) {   // would pass the pixel memory bound
        fileFree(buffer);
        PLTdebugOutput("WGLload : Surface create error\n");
        return 0;
    }
    GcpBlock block = GCPunpack(buffer, length);
    fileFree(buffer);
    WGLcountPixels(block.length / 4);   // the decoded picture, a word a pixel

    PictureDescription picture;
    if (!block.data || !GCPdescribeBlock(block.data, block.length, withAlpha, picture)) {
        GCPfree(block);
        PLTdebugOutput("WGLloadRes : Bad picture\n");
        return 0;
    }
    const int ok = WGLconvertPicture(index, picture);
    if (ok && withAlpha) WGLapplyAlphaPlane(index, picture);
    GCPfree(block);
    return ok;
}
}  // namespace

GcpBlock fileReadPacked(const char* path, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    PlatformFile f = fileOpenRetry(path);
    if (f.handle < 0) {   // Cancel at the prompt
        fileUnreadable();
        return {};
    }
    const int64_t size = PLTfileSize(f);
    if (size < 0) {
        PLTfileClose(f);
        fileUnreadable();
        return {};
    }
    if (size > FILE_READ_ALL_LIMIT) {   // no picture needs a container this long
        PLTfileClose(f);
        PLTdebugOutput("fileReadPacked : File too large\n");
        return {};
    }
    // Raised to a multiple of 4 so that the last word unscrambles in place.
    auto* buffer = static_cast<uint8_t*>(fileAllocZeroed((size_t(size) + 3) & ~size_t(3)));
    if (!buffer || (size > 0 && !PLTfileRead(f, buffer, size_t(size)))) {
        fileFree(buffer);
        PLTfileClose(f);
        fileUnreadable();
        return {};
    }
    PLTfileClose(f);
    if (GCPannouncedLength(buffer, uint32_t(size)) > WGLpixelRoom()) {
        fileFree(buffer);
        if (tooLarge) *tooLarge = true;
        return {};
    }
    GcpBlock block = GCPunpack(buffer, uint32_t(size));
    fileFree(buffer);
    WGLcountPixels(block.length / 4);
    return block;
}

int WGLload(int32_t index, const char* path) {
    if (!path || !fileExists(path)) {
        PLTdebugOutput("WGLload : File not found\n");
        return 0;
    }
    const char* extension = fileExtension(path);
    PictureDescription picture;
    if (sameLetters(extension, "BMP")) {
        uint32_t size = 0;
        uint8_t* file = fileReadAll(path, &size);
        if (!file) {   // longer than a whole-file read takes
            PLTdebugOutput("WGLload : Bad picture\n");
            return 0;
        }
        WGLcountPixels(size / 4);
        if (!WGLdescribeBmp(file, size, picture)) {
            fileFree(file);
            PLTdebugOutput("WGLload : Bad picture\n");
            return 0;
        }
        const int ok = WGLconvertPicture(index, picture);
        WGLreleaseDescription(picture);
        fileFree(file);
        return ok;
    }
    if (sameLetters(extension, "CPS")) {
        bool tooLarge = false;
        GcpBlock block = fileReadPacked(path, &tooLarge);
        if (!block.data || !GCPdescribeBlock(block.data, block.length, false, picture)) {
            GCPfree(block);
            PLTdebugOutput(tooLarge ? "WGLload : Surface create error\n" : "WGLload : Bad picture\n");
            return 0;
        }
        const int ok = WGLconvertPicture(index, picture);
        GCPfree(block);
        return ok;
    }
    PLTdebugOutput("WGLload : Unknown file type\n");
    return 0;
}

// The observer also hears of failed loads, with result 0, and runs after the picture block is
// freed.
int WGLloadRes(int32_t index, int32_t id) {
    const int ok = loadResource(index, id, false);
    if (WGLloadObserver) WGLloadObserver(index, id, 0, ok);
    return ok;
}
int WGLloadResAlpha(int32_t index, int32_t id) {
    const int ok = loadResource(index, id, true);
    if (WGLloadObserver) WGLloadObserver(index, id, 1, ok);
    return ok;
}
