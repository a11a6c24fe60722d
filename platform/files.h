// files.h - files, the program path and the current directory (facility interface).
#pragma once
#include <cstddef>
#include <cstdint>

// System paths join with '\'; POSIX backends map every '\' to '/' before use.
struct PlatformFile {
    intptr_t handle;   // -1 when not open
};

struct PlatformFiles {
    const char* name;
    PlatformFile (*openRead)(const char* path);          // existing files only, no sharing where supported
    int64_t (*size)(PlatformFile f);                      // -1 on failure
    int (*read)(PlatformFile f, void* buffer, size_t n);  // 1 when exactly n bytes were read
    void (*close)(PlatformFile f);
    // Writes a whole file: a temporary file beside `path`, then renamed over it, so a failed write keeps
    // the old file. Returns 1 on success; on POSIX a failure leaves the reason in errno, a symbolic link
    // is written through to its target and the file keeps its permissions.
    int (*writeAtomic)(const char* path, const void* data, size_t length);
    int (*modulePath)(char* out, size_t capacity);        // full path of the program file
    int (*setCurrentDir)(const char* path);
};
extern const PlatformFiles* platformFiles;

struct PlatformPaths {
    const char* name;
    // The per-user directory for settings ("$XDG_CONFIG_HOME/yukiwari", else "~/.config/yukiwari" on
    // POSIX, "%APPDATA%\\yukiwari" on Windows). Returns 0 when no such directory is known.
    int (*userConfigDir)(char* out, size_t capacity);
    int (*makeDirs)(const char* path);                    // the directory and its parents; 1 when it exists
    // Whether the settings can be written at `path`: the file exists, opens for writing, and its folder
    // takes the temporary file of an atomic write. Nothing is changed.
    int (*fileWritable)(const char* path);
};
extern const PlatformPaths* platformPaths;

inline PlatformFile PLTfileOpenRead(const char* path) { return platformFiles->openRead(path); }
inline int64_t PLTfileSize(PlatformFile f) { return platformFiles->size(f); }
inline int PLTfileRead(PlatformFile f, void* buffer, size_t n) { return platformFiles->read(f, buffer, n); }
inline void PLTfileClose(PlatformFile f) { platformFiles->close(f); }
inline int PLTfileWriteAtomic(const char* path, const void* data, size_t length) {
    return platformFiles->writeAtomic(path, data, length);
}
inline int PLTmodulePath(char* out, size_t capacity) { return platformFiles->modulePath(out, capacity); }
inline int PLTsetCurrentDir(const char* path) { return platformFiles->setCurrentDir(path); }
inline int PLTuserConfigDir(char* out, size_t capacity) { return platformPaths->userConfigDir(out, capacity); }
inline int PLTmakeDirs(const char* path) { return platformPaths->makeDirs(path); }
inline int PLTfileWritable(const char* path) { return platformPaths->fileWritable(path); }
