// fileio.h - the file helpers: existence test, open with Retry/Cancel, whole-file read and write.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/files.h"

int fileExists(const char* path);
PlatformFile fileOpenRetry(const char* path);      // handle -1 after Cancel
// The longest file read whole (256 MiB): scripts, pictures and settings are far smaller.
inline constexpr int64_t FILE_READ_ALL_LIMIT = int64_t(256) << 20;
// The file + one 0 byte; free with fileFree. A file longer than FILE_READ_ALL_LIMIT is not read:
// nullptr, with "fileReadAll : File too large". Cancel at the prompt or a failed read ends the program.
uint8_t* fileReadAll(const char* path, uint32_t* size = nullptr);
void fileFree(void* buffer);
void* fileAllocZeroed(size_t n);                   // zero-filled heap block, nullptr on failure
int fileWriteAll(const char* path, const void* bytes, size_t length);   // temporary file + rename
int32_t readDecimal(const char* text);
const char* fileExtension(const char* name);
