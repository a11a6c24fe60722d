// render_media.cpp - the window picture as a PNG file, and raw frames piped into ffmpeg.
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render.h"

// Turns window pixels, 32-bit words with red in bits 16 to 23, into either a PNG file written in
// one call or a raw stream fed to an ffmpeg child. The stream lives in a RenderVideo: opening
// starts the child and records pipe, pid and size, each frame writes width times height words, and
// closing ends the input and collects the child's exit status. A null pipe marks a video that is
// not open, which the frame and close calls both check.
extern char** environ;

bool RENDERwritePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *error = "yukiwari: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // With no handlers given, libpng's default error routine prints to stderr and jumps to the
    // buffer set by setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Rows are converted one at a time from 0xAARRGGBB words; the A byte is not part of the picture.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool ok = png && info;
    // A libpng error during the writing comes back here with a nonzero value and skips to the
    // cleanup. The row vector is built before this point, so the jump passes over no destructor.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* in = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                // Shifts pick the channels out of the word whatever the host's byte order:
                // 0xFF102030 gives the bytes 10 20 30.
                row[static_cast<size_t>(x) * 3 + 0] = static_cast<uint8_t>(in[x] >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(in[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Reached on success and failure alike; a handle that was not created is passed as null, which
    // libpng accepts.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes the buffered bytes, so a full disk may show up only here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) *error = "yukiwari: cannot write " + path;
    return ok;
}

namespace {
bool onPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all(path);
    size_t start = 0;
    // The <= lets a trailing colon count as one last empty entry, which means the current
    // directory. For "/bin:" the second round starts at 5, tries ./ffmpeg, and moves start to 6,
    // which ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        std::string file = (dir.empty() ? "." : dir) + "/" + name;
        struct stat st;
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

bool RENDERvideoOpen(RenderVideo* v, const std::string& file, int32_t width, int32_t height, std::string* error) {
    if (!onPath("ffmpeg")) {
        *error = "yukiwari: --video needs ffmpeg, which is not on PATH";
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "yukiwari: cannot start ffmpeg";
        return false;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The encoder wants even sizes; an odd window gets one black row or column.
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr0",
                                     "-s", size, "-r", "60", "-i", "-", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2",
                                     "-pix_fmt", "yuv420p", file};
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until the spawn
    // call has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // If the child kept its copy of the write end, it would never see the end of its own input.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    // Returns an error number directly instead of setting errno; 0 means the child was started.
    const int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        *error = "yukiwari: cannot start ffmpeg";
        return false;
    }
    // The setting covers the whole process; with the default action the first write after ffmpeg's
    // exit would end the program.
    std::signal(SIGPIPE, SIG_IGN);   // a failing ffmpeg shows up as a failed write
    v->pipe = ::fdopen(fds[1], "wb");
    v->pid = pid;
    v->width = width;
    v->height = height;
    return v->pipe != nullptr;
}

bool RENDERvideoFrame(RenderVideo* v, const uint32_t* pixels) {
    if (!v->pipe) return false;
    const size_t n = static_cast<size_t>(v->width) * static_cast<size_t>(v->height);
    // Words go out in memory order, so on a little-endian host 0xFF102030 is sent as 30 20 10 FF,
    // matching bgr0. The pipe is buffered, so a failure may surface only at a later frame or at
    // the close.
    return std::fwrite(pixels, 4, n, v->pipe) == n;
}

bool RENDERvideoClose(RenderVideo* v) {
    if (!v->pipe) return true;
    // The pipe must be closed before the wait: ffmpeg reads until its input ends, and waiting
    // first would leave both sides blocked.
    bool ok = std::fclose(v->pipe) == 0;
    v->pipe = nullptr;
    int status = 0;
    // Death by a signal counts as failure too, not just a nonzero exit status.
    if (::waitpid(v->pid, &status, 0) != v->pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    return ok;
}
