// files.cpp - POSIX files: '\' mapped to '/', whole-file atomic writes, the program path.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string posixPath(const char* path) {
    std::string p(path ? path : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

PlatformFile openRead(const char* path) {
    std::string p = posixPath(path);
    // Without O_NONBLOCK the open of a FIFO waits for a writer, possibly for ever.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return PlatformFile{-1};
    struct stat st;
    // Only regular files count: a directory "opens" on POSIX but cannot be read as a file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return PlatformFile{-1};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return PlatformFile{fd};
}

int64_t fileSize(PlatformFile f) {
    struct stat st;
    if (f.handle < 0 || ::fstat(static_cast<int>(f.handle), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int fileRead(PlatformFile f, void* buffer, size_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::read(static_cast<int>(f.handle), out + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
        done += static_cast<size_t>(r);
    }
    return 1;
}

void fileClose(PlatformFile f) {
    if (f.handle >= 0) ::close(static_cast<int>(f.handle));
}

int writeAtomic(const char* path, const void* data, size_t length) {
    std::string target = posixPath(path);
    std::string temp = target + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < length) {
        ssize_t w = ::write(fd, in + done, length - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) { ok = false; break; }
        done += static_cast<size_t>(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    return 1;
}

int modulePath(char* out, size_t capacity) {
    if (capacity == 0) return 0;
    ssize_t n = ::readlink("/proc/self/exe", out, capacity - 1);
    if (n <= 0) { out[0] = 0; return 0; }
    out[n] = 0;
    return 1;
}

int setCurrentDir(const char* path) { return ::chdir(posixPath(path).c_str()) == 0 ? 1 : 0; }

constexpr PlatformFiles kFiles{"posix", openRead, fileSize, fileRead, fileClose, writeAtomic, modulePath, setCurrentDir};
}  // namespace

constinit const PlatformFiles* platformFiles = &kFiles;
