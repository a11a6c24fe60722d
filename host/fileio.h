// fileio.h - the file helpers: existence test, open with Retry/Cancel, whole-file read and write.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/files.h"

int fileExists(const char* path);
PlatformFile fileOpenRetry(const char* path);      // handle -1 after Cancel
uint8_t* fileReadAll(const char* path, uint32_t* size = nullptr);   // file + one 0 byte; free with fileFree
void fileFree(void* buffer);
void* fileAllocZeroed(size_t n);                   // zero-filled heap block, nullptr on failure
int fileWriteAll(const char* path, const void* bytes, size_t length);   // temporary file + rename
int32_t readDecimal(const char* text);
const char* fileExtension(const char* name);
