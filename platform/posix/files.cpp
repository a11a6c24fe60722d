// files.cpp - POSIX files: '\' mapped to '/', whole-file atomic writes (through symbolic links,
// keeping the file's mode), the program path.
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

// The file a path finally names: symbolic links followed (a dotfile manager's link keeps pointing at
// the file it manages), also to a target that does not exist yet. Empty after too many links.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char link[4096];
        ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) return path;
        link[n] = 0;
        if (link[0] == '/') {
            path = link;
        } else {
            size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
    }
    errno = ELOOP;
    return std::string();
}

int writeAtomic(const char* path, const void* data, size_t length) {
    std::string target = followLinks(posixPath(path));
    if (target.empty()) return 0;
    // The new file takes the old one's permissions (a read-only 0444 file stays so).
    mode_t mode = 0;
    struct stat old;
    bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return 0;
    }
    if (existed) mode = old.st_mode & 07777;
    std::string temp = target + ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str());   // a leftover of an earlier run with this process id
    // A new file gets 0644 less the process's mask; a replaced one its old permissions.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0644);
    if (fd < 0) return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    size_t done = 0;
    int error = 0;
    while (done < length) {
        ssize_t w = ::write(fd, in + done, length - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = w < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(w);
    }
    if (!error && existed && ::fchmod(fd, mode) != 0) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        errno = error;   // the caller reports why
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
