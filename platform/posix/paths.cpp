// paths.cpp - where per-user settings live on POSIX, and creating a directory with its parents.
#include "platform/files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int userConfigDir(char* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    out[0] = 0;
    std::string dir;
    // A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        dir = std::string(xdg) + "/yukiwari";
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !home[0]) return 0;
        dir = std::string(home) + "/.config/yukiwari";
    }
    if (dir.size() + 1 > capacity) return 0;
    std::memcpy(out, dir.c_str(), dir.size() + 1);
    return 1;
}

int makeDirs(const char* path) {
    if (!path || !path[0]) return 0;
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat st;
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i < p.size() && p[i] != '/') continue;
        std::string part = p.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

// The file and its folder both writable (the atomic write makes a temporary file beside it).
int fileWritable(const char* path) {
    if (!path || !path[0]) return 0;
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(p.c_str(), W_OK) != 0) return 0;
    const size_t slash = p.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    return ::access(dir.c_str(), W_OK) == 0 ? 1 : 0;
}

constexpr PlatformPaths kPaths{"posix", userConfigDir, makeDirs, fileWritable};
}  // namespace

constinit const PlatformPaths* platformPaths = &kPaths;
