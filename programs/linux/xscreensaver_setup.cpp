// xscreensaver_setup.cpp - adds the program to XScreenSaver's per-user list of hacks: the entry
// written the way the daemon writes its own, no second entry, the old file kept as a backup.
#include "xscreensaver_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files.h"

namespace {
constexpr const char* kListName = "programs:";

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool continues(const std::string& line) { return !line.empty() && line.back() == '\\'; }

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One entry as the daemon lays it out: tabs before the command, the "\n" that ends the entry, and
// the backslash that continues the resource.
std::string entryLine(const std::string& command) { return "\t\t\t\t" + command + "\t\t\t\t    \\n\\"; }

// The entries of a list's value lines: each line's text up to its "\n".
std::vector<std::string> entriesOf(const std::vector<std::string>& valueLines) {
    std::string joined;
    for (const std::string& l : valueLines) joined += continues(l) ? l.substr(0, l.size() - 1) : l;
    std::vector<std::string> entries;
    size_t at = 0;
    for (;;) {
        size_t end = joined.find("\\n", at);
        entries.push_back(trim(joined.substr(at, end == std::string::npos ? std::string::npos : end - at)));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return entries;
}
}  // namespace

bool XSSlistsYukiwari(const std::string& entry, bool* disabled) {
    std::string e = trim(entry);
    *disabled = !e.empty() && e[0] == '-';
    if (*disabled) e = trim(e.substr(1));
    // An optional visual ("GL:") and an optional quoted name come before the command.
    size_t colon = e.find(':'), space = e.find_first_of(" \t\"");
    if (colon != std::string::npos && (space == std::string::npos || colon < space)) e = trim(e.substr(colon + 1));
    if (!e.empty() && e[0] == '"') {
        size_t close = e.find('"', 1);
        e = close == std::string::npos ? std::string() : trim(e.substr(close + 1));
    }
    std::string word = e.substr(0, e.find_first_of(" \t"));
    size_t slash = word.rfind('/');
    if (slash != std::string::npos) word = word.substr(slash + 1);
    return word == "yukiwari";
}

std::string XSSdefaultPrograms(const std::string& appDefaults) {
    std::vector<std::string> lines = splitLines(appDefaults);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string t = trim(lines[i]);
        if (t.rfind("*programs:", 0) != 0 && t.rfind("XScreenSaver.programs:", 0) != 0) continue;
        std::string first = trim(t.substr(t.find(':') + 1));
        if (!first.empty() && first != "\\") out += "\t\t\t\t" + first + "\n";
        for (size_t j = i; continues(lines[j]) && j + 1 < lines.size(); ++j) out += lines[j + 1] + "\n";
        break;
    }
    return out;
}

XSSedit XSSaddProgram(const std::string& file, const std::string& defaults, const std::string& command) {
    XSSedit edit;
    std::vector<std::string> lines = splitLines(file);
    size_t list = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(kListName, 0) == 0) {
            list = i;
            break;
        }
    const std::string entry = entryLine(command);
    if (list == lines.size()) {
        // No list of its own: the daemon's defaults, with the program first.
        edit.text = file;
        if (!edit.text.empty() && edit.text.back() != '\n') edit.text += '\n';
        std::string value = defaults;
        if (value.empty()) value = "\n";
        // The last default line ends the resource: no backslash after it.
        std::string head = std::string(kListName) + "\t\t\t\t\t\t\t      \\\n" + entry + "\n";
        while (!value.empty() && (value.back() == '\n')) value.pop_back();
        if (value.empty()) head = head.substr(0, head.size() - 2) + "\n";   // "\n\" -> "\n": the only entry
        edit.text += head + (value.empty() ? "" : value + "\n");
        edit.changed = true;
        return edit;
    }
    // The list's value: the rest of its first line, then every continued line.
    size_t last = list;
    while (continues(lines[last]) && last + 1 < lines.size()) ++last;
    std::vector<std::string> value{lines[list].substr(std::strlen(kListName))};
    for (size_t i = list + 1; i <= last; ++i) value.push_back(lines[i]);
    for (const std::string& e : entriesOf(value)) {
        bool off = false;
        if (XSSlistsYukiwari(e, &off)) {
            edit.text = file;
            edit.disabled = off;
            return edit;
        }
    }
    std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(list));
    std::string rest = trim(value[0]);
    if (rest == "\\") {
        out.push_back(lines[list]);   // the daemon's layout: the name alone on its line
    } else {
        out.push_back(std::string(kListName) + "\t\t\t\t\t\t\t      \\");
        if (!rest.empty()) value[0] = "\t\t\t\t" + rest;
        else value[0].clear();
    }
    out.push_back(entry);
    if (rest != "\\" && !value[0].empty()) out.push_back(value[0]);
    for (size_t i = list + 1; i < lines.size(); ++i) out.push_back(lines[i]);
    for (const std::string& l : out) edit.text += l + "\n";
    if (!file.empty() && file.back() != '\n') edit.text.pop_back();
    edit.changed = true;
    return edit;
}

namespace {
bool readWhole(const std::string& path, std::string* out, bool* exists) {
    struct stat st;
    *exists = ::stat(path.c_str(), &st) == 0;
    if (!*exists) return errno == ENOENT;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

std::string realPath(const std::string& p) {
    char* r = ::realpath(p.c_str(), nullptr);
    std::string out = r ? r : "";
    std::free(r);
    return out;
}

// The bare name when the daemon finds this very program by it (along PATH, to which it adds its
// own directory of hacks), else the program's full path.
std::string hackCommand() {
    char self[4096];
    if (!PLTmodulePath(self, sizeof self)) return "yukiwari --root";
    const std::string me = realPath(self);
    const char* env = std::getenv("PATH");
    std::string dirs = std::string(env ? env : "") + ":/usr/libexec/xscreensaver";
    size_t at = 0;
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/yukiwari";
            if (::access(candidate.c_str(), X_OK) == 0) {
                if (realPath(candidate) == me) return "yukiwari --root";
                break;   // another yukiwari comes first: name this one exactly
            }
        }
        at = end + 1;
    }
    return me + " --root";
}
}  // namespace

int XSSsetup() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        std::fputs("yukiwari: cannot find ~/.xscreensaver: HOME is not set\n", stderr);
        return 1;
    }
    const std::string path = std::string(home) + "/.xscreensaver";
    std::string file;
    bool exists = false;
    if (!readWhole(path, &file, &exists)) {
        std::fprintf(stderr, "yukiwari: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    std::string defaults;
    for (const char* p : {"/etc/X11/app-defaults/XScreenSaver", "/usr/share/X11/app-defaults/XScreenSaver"}) {
        std::string text;
        bool there = false;
        if (readWhole(p, &text, &there) && there && !(defaults = XSSdefaultPrograms(text)).empty()) break;
    }
    const std::string command = hackCommand();
    XSSedit edit = XSSaddProgram(file, defaults, command);
    if (!edit.changed) {
        std::printf("yukiwari: %s lists yukiwari already%s\n", path.c_str(),
                    edit.disabled ? " (switched off: tick it in xscreensaver-settings)" : "");
        return 0;
    }
    const std::string backup = path + ".bak";
    if (exists && !PLTfileWriteAtomic(backup.c_str(), file.data(), file.size())) {
        std::fprintf(stderr, "yukiwari: cannot write the backup %s: %s\n", backup.c_str(), std::strerror(errno));
        return 1;
    }
    if (!PLTfileWriteAtomic(path.c_str(), edit.text.data(), edit.text.size())) {
        std::fprintf(stderr, "yukiwari: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("yukiwari: added '%s' to %s%s; choose \"Yukiwari\" in xscreensaver-settings\n", command.c_str(),
                path.c_str(), exists ? (" (the old file is " + backup + ")").c_str() : "");
    return 0;
}
