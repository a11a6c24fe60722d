// fileio.cpp - the file helpers: existence test, open with Retry/Cancel, whole-file read and write,
// decimal reading and the extension of a file name.
#include "engine/files/fileio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/debug.h"

namespace {
constinit FilePolicy policy{};
}  // namespace

void fileSetPolicy(const FilePolicy& p) { policy = p; }

void fileUnreadable() {
    if (policy.unreadable) policy.unreadable();
}

int fileExists(const char* path) {
    PlatformFile f = PLTfileOpenRead(path);
    if (f.handle < 0) return 0;
    PLTfileClose(f);
    return 1;
}

PlatformFile fileOpenRetry(const char* path) {
    for (;;) {
        PlatformFile f = PLTfileOpenRead(path);
        if (f.handle >= 0) return f;
        char text[1200];
        std::snprintf(text, sizeof text, "Cannot open file '%s'", path ? path : "");
        PLTdebugOutput(text);
        if (!policy.askRetry || !policy.askRetry(text)) return PlatformFile{-1};
    }
}

uint8_t* fileReadAll(const char* path, uint32_t* size) {
    PlatformFile f = fileOpenRetry(path);
    if (f.handle < 0) {
        fileUnreadable();
        return nullptr;
    }
    const int64_t length = PLTfileSize(f);
    // The bound also keeps the size + 1 allocation and the 32-bit size result sound.
    if (length > FILE_READ_ALL_LIMIT) {
        PLTfileClose(f);
        PLTdebugOutput("fileReadAll : File too large\n");
        return nullptr;
    }
    if (length < 0) {
        PLTfileClose(f);
        fileUnreadable();
        return nullptr;
    }
    auto* buffer = static_cast<uint8_t*>(fileAllocZeroed(static_cast<size_t>(length) + 1));
    if (!buffer || (length > 0 && !PLTfileRead(f, buffer, static_cast<size_t>(length)))) {
        PLTfileClose(f);
        fileFree(buffer);
        fileUnreadable();
        return nullptr;
    }
    PLTfileClose(f);
    if (size) *size = static_cast<uint32_t>(length);
    return buffer;
}

void fileFree(void* buffer) { std::free(buffer); }

void* fileAllocZeroed(size_t n) { return std::calloc(n ? n : 1, 1); }

// Through a temporary file renamed over the target, so a failed write leaves the old file whole.
int fileWriteAll(const char* path, const void* bytes, size_t length) {
    return PLTfileWriteAtomic(path, bytes, length);
}

int32_t readDecimal(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;   // wraps beyond the 32-bit range
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

// The first character is never taken as the point, so ".bmp" has no extension.
const char* fileExtension(const char* name) {
    const size_t length = std::strlen(name);
    for (size_t i = length; i-- > 1;)
        if (name[i] == '.') return name + i + 1;
    return name + length;
}
