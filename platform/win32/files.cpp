// files.cpp - Windows files through the wide calls: no-sharing opens, whole-file atomic writes, the
// program path and the per-user settings folder (%APPDATA%\yukiwari).
#include "platform/files.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/widepath.h"

namespace {
HANDLE asHandle(PlatformFile f) { return reinterpret_cast<HANDLE>(f.handle); }

PlatformFile openRead(const char* path) {
    if (!path) return PlatformFile{-1};
    const std::wstring wide = W32wide(path);
    if (wide.empty()) return PlatformFile{-1};
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
// step: a failed or interrupted write leaves the old file as it was. The system's error code of the
// failing step is kept for the caller (the dialog names the reason).
int writeAtomic(const char* path, const void* data, size_t length) {
    const std::wstring target = W32wide(path);
    if (target.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const std::wstring temp = target + L".tmp";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    DWORD error = ok ? 0 : GetLastError();
    if (!CloseHandle(h) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        SetLastError(error);
        return 0;
    }
    return 1;
}

int modulePath(char* out, size_t capacity) {
    if (capacity == 0) return 0;
    out[0] = 0;
    // Long paths: grow the buffer until the whole name fits (up to the system's limit).
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return 0;
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        if (buffer.size() >= 32768) return 0;
        buffer.resize(buffer.size() * 2);
    }
    const std::string path = W32utf8(buffer.c_str());
    if (path.empty() || path.size() >= capacity) return 0;   // a truncated path is no path
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 1;
}

int setCurrentDir(const char* path) {
    const std::wstring wide = W32wide(path);
    return !wide.empty() && SetCurrentDirectoryW(wide.c_str()) ? 1 : 0;
}

// %APPDATA%\yukiwari: where Windows keeps a user's program settings (the roaming profile). The
// program's own folder is usually System32, which a standard user cannot write.
int userConfigDir(char* out, size_t capacity) {
    if (capacity) out[0] = 0;
    wchar_t appData[32768];
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", appData, 32768);
    if (n == 0 || n >= 32768) return 0;
    const std::string dir = W32utf8(appData) + "\\yukiwari";
    if (dir.size() >= capacity) return 0;
    std::memcpy(out, dir.c_str(), dir.size() + 1);
    return 1;
}

// Writable as the dialog writes it: the file opens for writing (without changing it) and its folder
// takes a new file (the temporary one of the atomic write, removed again at once).
int fileWritable(const char* path) {
    const std::wstring wide = W32wide(path);
    if (wide.empty()) return 0;
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(h);
    const std::wstring probe = wide + L".tmp";
    h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS ? 1 : 0;
    CloseHandle(h);
    DeleteFileW(probe.c_str());
    return 1;
}

int makeDirs(const char* path) {
    std::wstring buffer = W32wide(path);
    if (buffer.empty()) return 0;
    const size_t n = buffer.size();
    // Each parent in turn, from the top; a drive ("C:") or a share needs no creating.
    for (size_t i = 1; i <= n; ++i) {
        if (i < n && buffer[i] != L'\\' && buffer[i] != L'/') continue;
        if (buffer[i - 1] == L':' || buffer[i - 1] == L'\\' || buffer[i - 1] == L'/') continue;
        const wchar_t saved = i < n ? buffer[i] : L'\0';
        buffer[i] = 0;
        CreateDirectoryW(buffer.c_str(), nullptr);
        if (i < n) buffer[i] = saved;
    }
    const DWORD attributes = GetFileAttributesW(buffer.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

constexpr PlatformFiles kFiles{"win32", openRead, fileSize, fileRead, fileClose, writeAtomic, modulePath, setCurrentDir};
constexpr PlatformPaths kPaths{"win32", userConfigDir, makeDirs, fileWritable};
}  // namespace

constinit const PlatformFiles* platformFiles = &kFiles;
constinit const PlatformPaths* platformPaths = &kPaths;
