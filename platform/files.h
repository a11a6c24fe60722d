// files.h - files, the program path and the current directory (facility interface).
#pragma once
#include <cstddef>
#include <cstdint>

// System paths join with '\'; POSIX backends map every '\' to '/' before use.
struct PlatformFile {
    intptr_t handle;   // -1 when not open
};

PlatformFile PLTfileOpenRead(const char* path);          // existing files only, no sharing where supported
int64_t PLTfileSize(PlatformFile f);                      // -1 on failure
int PLTfileRead(PlatformFile f, void* buffer, size_t n);  // 1 when exactly n bytes were read
void PLTfileClose(PlatformFile f);
// Writes a whole file: a temporary file beside `path`, then renamed over it, so a failed write keeps
// the old file. Returns 1 on success.
int PLTfileWriteAtomic(const char* path, const void* data, size_t length);
int PLTmodulePath(char* out, size_t capacity);            // full path of the program file
int PLTsetCurrentDir(const char* path);
// The per-user directory for settings ("$XDG_CONFIG_HOME/yukiwari", else "~/.config/yukiwari" on POSIX).
// "%APPDATA%\\yukiwari" on Windows. Returns 0 when no such directory is known.
int PLTuserConfigDir(char* out, size_t capacity);
// Whether the settings can be written at `path`: the file exists, opens for writing, and its folder
// takes the temporary file of an atomic write. Nothing is changed.
int PLTfileWritable(const char* path);
int PLTmakeDirs(const char* path);                        // the directory and its parents; 1 when it exists
