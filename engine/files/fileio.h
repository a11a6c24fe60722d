// fileio.h - the file helpers: existence test, open with Retry/Cancel, whole-file read and write,
// and the policy the host installs for the failures a user must hear of.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/files.h"

// What follows a file that cannot be opened or read is the host's decision, not the helpers': it
// installs its answers here (the saver asks Retry/Cancel and ends the process when a file it needs
// cannot be had). Without a policy nothing is asked and the helpers just fail.
struct FilePolicy {
    int (*askRetry)(const char* text);   // "Cannot open file '...'": 1 to try again, 0 to give up
    void (*unreadable)();                // a file that had to be read could not be; need not return
};
void fileSetPolicy(const FilePolicy& policy);

int fileExists(const char* path);
PlatformFile fileOpenRetry(const char* path);      // handle -1 after Cancel
// The longest file read whole (256 MiB): scripts, pictures and settings are far smaller.
inline constexpr int64_t FILE_READ_ALL_LIMIT = int64_t(256) << 20;
// The file + one 0 byte; free with fileFree. A file longer than FILE_READ_ALL_LIMIT is not read:
// nullptr, with "fileReadAll : File too large". nullptr too after Cancel at the prompt or a failed
// read, once the policy's `unreadable` has had its say (the saver's ends the program).
uint8_t* fileReadAll(const char* path, uint32_t* size = nullptr);
// Tells the policy that a file that had to be read could not be (for readers of their own).
void fileUnreadable();
void fileFree(void* buffer);
void* fileAllocZeroed(size_t n);                   // zero-filled heap block, nullptr on failure
int fileWriteAll(const char* path, const void* bytes, size_t length);   // temporary file + rename
int32_t readDecimal(const char* text);
const char* fileExtension(const char* name);
