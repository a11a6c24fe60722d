// scratch.h - the fuzz entries' private working directory and the end of a run that would end the
// program (the Retry/Cancel prompt answered Cancel), shared by the fuzzers and the regression runner.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/video.h"

namespace fuzzing {

// A fresh directory in memory (/dev/shm) where there is one, else under the system's temporary
// place, made the current directory; removed at exit. The targets write a file or two per input: on
// a disk file system, replacing a file flushes it, which cost the settings target most of its time.
inline const std::filesystem::path& scratchDir(const char* kind) {
    static const std::filesystem::path dir = [kind] {
        const std::filesystem::path base =
            ::access("/dev/shm", W_OK | X_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string("yk_fuzz_") + kind + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::filesystem::current_path(pattern);
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(scratchDir(""), ignored); });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Thrown where the program would show "Cannot open file" and, on Cancel, end: the input ends there.
struct ProgramEnds {};

// The given video facility with a prompt that ends the input instead of the process.
// The pixel memory bound of the picture targets (the saver's is WGL_PIXEL_MEMORY_LIMIT).
inline constexpr int64_t kPixelMemory = int64_t(16) << 20;

inline const PlatformVideo* videoEndingAtPrompt(const PlatformVideo* base) {
    static PlatformVideo video;
    video = *base;
    video.askRetryCancel = [](const char*) -> int { throw ProgramEnds{}; };
    return &video;
}

}  // namespace fuzzing
