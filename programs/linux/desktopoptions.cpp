// desktopoptions.cpp - parsing of the desktop program's command line.
#include "programs/linux/desktopoptions.h"

#include <cstring>

namespace {
struct Flag {
    const char* name;
    int32_t DesktopOptions::*field;
    int32_t value;
};
constexpr Flag kFlags[] = {
    {"--fullscreen", &DesktopOptions::fullScreen, 1},
    {"--no-fullscreen", &DesktopOptions::fullScreen, 0},
    {"--enlarged", &DesktopOptions::enlarged, 1},
    {"--no-enlarged", &DesktopOptions::enlarged, 0},
};

struct Valued {
    const char* name;
    std::string DesktopOptions::*field;
};
constexpr Valued kValued[] = {
    {"--base-dir", &DesktopOptions::baseDir},
    {"--settings", &DesktopOptions::settingsFile},
    {"--resources", &DesktopOptions::resourcesDir},
    {"--scaling", &DesktopOptions::scaling},
    {"--filter", &DesktopOptions::filter},
    {"--monitors", &DesktopOptions::monitors},
    {"--modeswitch", &DesktopOptions::modeSwitch},
};

// "--name VALUE" or "--name=VALUE"; *value is null when the word is not this option.
bool takeValue(const char* name, int argc, char** argv, int* i, const char** value, bool* missing) {
    size_t n = std::strlen(name);
    const char* a = argv[*i];
    *value = nullptr;
    *missing = false;
    if (std::strncmp(a, name, n) != 0) return false;
    if (a[n] == '=') {
        *value = a + n + 1;
        return true;
    }
    if (a[n] != 0) return false;
    if (*i + 1 >= argc) {
        *missing = true;
        return true;
    }
    *value = argv[++*i];
    return true;
}
}  // namespace

bool DESKparseWindowId(const char* text, uint64_t* out) {
    if (!text || !*text) return false;
    uint64_t v = 0;
    const char* p = text;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
        if (!*p) return false;
    }
    for (; *p; ++p) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else return false;
        if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    *out = v;
    return true;
}

bool DESKparseOptions(int argc, char** argv, DesktopOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        bool done = false;
        for (const Flag& f : kFlags)
            if (std::strcmp(a, f.name) == 0) o->*(f.field) = f.value, done = true;
        if (done) continue;
        if (std::strcmp(a, "-root") == 0 || std::strcmp(a, "--root") == 0) {
            o->hack = true;
            continue;
        }
        const char* value = nullptr;
        bool missing = false;
        if (takeValue("--window-id", argc, argv, &i, &value, &missing) || takeValue("-window-id", argc, argv, &i, &value, &missing)) {
            if (missing || !DESKparseWindowId(value, &o->windowId)) {
                *error = missing ? "-window-id needs a window id" : std::string("bad window id '") + value + "'";
                return false;
            }
            o->hack = o->hasWindowId = true;
            continue;
        }
        for (const Valued& v : kValued) {
            if (!takeValue(v.name, argc, argv, &i, &value, &missing)) continue;
            if (missing) {
                *error = std::string(v.name) + " needs a value";
                return false;
            }
            o->*(v.field) = value;
            done = true;
            break;
        }
        if (done) continue;
        if (!o->shellText.empty()) o->shellText += ' ';
        o->shellText += a;
    }
    return true;
}

bool DESKchoice(const std::string& word, const char* const* names, int count, int32_t* out) {
    *out = -1;
    if (word.empty()) return true;
    for (int i = 0; i < count; ++i)
        if (word == names[i]) {
            *out = i;
            return true;
        }
    return false;
}

uint64_t DESKhackWindow(const DesktopOptions& o, const char* envWindow, uint64_t root) {
    if (o.hasWindowId) return o.windowId;
    uint64_t id = 0;
    if (envWindow && DESKparseWindowId(envWindow, &id) && id != 0) return id;
    return root;
}

std::string DESKswitchName(const std::string& text) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find(' ', at) == std::string::npos ? std::string::npos : text.find(' ', at) - at);
}

std::string DESKswitchValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '-' || text[i] == '/')) ++i;
    if (i >= text.size()) return std::string();
    ++i;   // the switch letter
    while (i < text.size() && (text[i] == ' ' || text[i] == ':')) ++i;
    size_t end = text.find(' ', i);
    return text.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

bool DESKswitchArgument(const std::string& text, uint64_t* out) {
    return DESKparseWindowId(DESKswitchValue(text).c_str(), out);
}
