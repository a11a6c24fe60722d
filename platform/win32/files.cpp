// files.cpp - Windows files: no-sharing opens, whole-file atomic writes, the program path.
#include "platform/files.h"

#include <windows.h>

#include <cstring>

namespace {
HANDLE asHandle(PlatformFile f) { return reinterpret_cast<HANDLE>(f.handle); }

PlatformFile openRead(const char* path) {
    if (!path) return PlatformFile{-1};
    HANDLE h = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return PlatformFile{-1};
    // Only regular files count: a directory handle cannot be read as a file.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return PlatformFile{-1};
    }
    return PlatformFile{reinterpret_cast<intptr_t>(h)};
}

int64_t fileSize(PlatformFile f) {
    LARGE_INTEGER size;
    if (f.handle == -1 || !GetFileSizeEx(asHandle(f), &size)) return -1;
    return static_cast<int64_t>(size.QuadPart);
}

int fileRead(PlatformFile f, void* buffer, size_t n) {
    if (f.handle == -1) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        DWORD chunk = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n), got = 0;
        if (!ReadFile(asHandle(f), out, chunk, &got, nullptr) || got == 0) return 0;
        out += got;
        n -= got;
    }
    return 1;
}

void fileClose(PlatformFile f) {
    if (f.handle != -1) CloseHandle(asHandle(f));
}

// The new contents go to a temporary file beside the target, which then replaces the target in one
// step: a failed or interrupted write leaves the old file as it was.
int writeAtomic(const char* path, const void* data, size_t length) {
    if (!path) return 0;
    size_t n = std::strlen(path);
    char temp[MAX_PATH + 16];
    if (n + 5 > MAX_PATH) return 0;
    std::memcpy(temp, path, n);
    std::memcpy(temp + n, ".tmp", 5);
    HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    bool ok = true;
    while (ok && length > 0) {
        DWORD chunk = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length), done = 0;
        ok = WriteFile(h, in, chunk, &done, nullptr) && done == chunk;
        in += done;
        length -= done;
    }
    if (ok && !FlushFileBuffers(h)) ok = false;
    if (!CloseHandle(h)) ok = false;
    if (!ok || !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp);
        return 0;
    }
    return 1;
}

int modulePath(char* out, size_t capacity) {
    if (capacity == 0) return 0;
    DWORD cap = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(capacity);
    DWORD n = GetModuleFileNameA(nullptr, out, cap);
    if (n == 0 || n >= cap) {   // a truncated path is no path
        out[0] = 0;
        return 0;
    }
    return 1;
}

int setCurrentDir(const char* path) { return path && SetCurrentDirectoryA(path) ? 1 : 0; }

// Settings stay beside the program on Windows: there is no per-user directory.
int userConfigDir(char* out, size_t capacity) {
    if (capacity) out[0] = 0;
    return 0;
}

int makeDirs(const char* path) {
    if (!path || !*path) return 0;
    char buffer[MAX_PATH + 1];
    size_t n = std::strlen(path);
    if (n > MAX_PATH) return 0;
    std::memcpy(buffer, path, n + 1);
    // Each parent in turn, from the top; a drive ("C:") or a share needs no creating.
    for (size_t i = 1; i <= n; ++i) {
        if (buffer[i] != '\\' && buffer[i] != '/' && buffer[i] != 0) continue;
        if (buffer[i - 1] == ':' || buffer[i - 1] == '\\' || buffer[i - 1] == '/') continue;
        char saved = buffer[i];
        buffer[i] = 0;
        CreateDirectoryA(buffer, nullptr);
        buffer[i] = saved;
    }
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

constexpr PlatformFiles kFiles{"win32", openRead, fileSize, fileRead, fileClose, writeAtomic, modulePath, setCurrentDir};
constexpr PlatformPaths kPaths{"win32", userConfigDir, makeDirs};
}  // namespace

constinit const PlatformFiles* platformFiles = &kFiles;
constinit const PlatformPaths* platformPaths = &kPaths;
