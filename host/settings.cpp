// settings.cpp - the settings file: where it lives, its lenient reading and clamp, the dialog's read
// and write of it.
#include "host/settings.h"

#include <cstdio>
#include <cstring>

#include "engine/files/fileio.h"
#include "host/lifecycle.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/video.h"

namespace {
constexpr auto& baseDir = hostRecord.setup.baseDir;
constexpr auto& fileOverride = hostRecord.setup.fileOverride;

void copyText(char* out, size_t capacity, const char* text) {
    std::snprintf(out, capacity, "%s", text ? text : "");
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// dir, a backslash, name; a path that does not fit is left empty (it names no file).
bool joinPath(char* out, size_t capacity, const char* dir, const char* name) {
    const int n = std::snprintf(out, capacity, "%s\\%s", dir, name);
    if (n < 0 || static_cast<size_t>(n) >= capacity) {
        out[0] = 0;
        return false;
    }
    return true;
}

// The program file's directory: its path cut at the last separator, searched from the end down to the
// second character; without one the whole path stays.
void resolveProgramDir() {
    if (baseDir[0]) {
        copyText(settings.programDir, sizeof settings.programDir, baseDir);
        return;
    }
    char path[sizeof settings.programDir] = {};
    PLTmodulePath(path, sizeof path);
    for (size_t i = std::strlen(path); i-- > 1;) {
        if (isSeparator(path[i])) {
            path[i] = 0;
            break;
        }
    }
    copyText(settings.programDir, sizeof settings.programDir, path);
}

// A writable file next to the program wins (a portable copy); else the per-user place where the
// platform has one; else next to the program. A file beside the program that cannot be written (an
// administrator's copy in a system folder) would lose every choice the dialog makes.
void resolveSettingsPath() {
    if (fileOverride[0]) {
        copyText(settings.settingsPath, sizeof settings.settingsPath, fileOverride);
        return;
    }
    joinPath(settings.settingsPath, sizeof settings.settingsPath, settings.programDir, SETTINGS_FILE_NAME);
    char userDir[sizeof settings.settingsPath];
    if (PLTfileWritable(settings.settingsPath) || !PLTuserConfigDir(userDir, sizeof userDir)) return;
    joinPath(settings.settingsPath, sizeof settings.settingsPath, userDir, SETTINGS_FILE_NAME);
}

void clearChoices() {
    settings.present = PRESENT_CHOICE_DEFAULT;
    settings.fileTail.clear();
    for (uint8_t& seen : settings.presentInFile) seen = 0;
}

void setDefaults() {
    settings.scriptParam = 30;
    settings.fullScreen = 1;
    settings.extraFlag = 1;
    settings.enlarged = 0;
    clearChoices();
}

// Unknown lines are reported one by one up to this many per read, then counted in one last line.
constexpr int kReportedLines = 8;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool sameWord(const char* text, size_t length, const char* word) {
    const size_t n = std::strlen(word);
    if (n != length) return false;
    for (size_t i = 0; i < n; ++i)
        if (lowerAscii(text[i]) != word[i]) return false;
    return true;
}

// The lines of a tail: each ends at a line feed (not included) or at the tail's end; an empty piece
// after the last line feed is no line.
template <typename Visit>
void forEachLine(const std::string& tail, Visit visit) {
    size_t at = 0;
    while (at < tail.size()) {
        size_t end = tail.find('\n', at);
        const bool terminated = end != std::string::npos;
        if (!terminated) end = tail.size();
        visit(at, end, terminated);
        at = end + 1;
    }
}

bool blankLine(const char* line, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (!isBlank(line[i])) return false;
    return true;
}

void reportIgnored(const char* line, size_t length) {
    char shown[64];
    size_t n = 0;
    for (; n < length && n < sizeof shown - 1; ++n) {
        const unsigned char c = static_cast<unsigned char>(line[n]);
        shown[n] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    shown[n] = 0;
    char text[160];
    std::snprintf(text, sizeof text, "settingsLoad : Unknown setting '%s%s' ignored\n", shown, length > n ? "..." : "");
    PLTdebugOutput(text);
}

// The lines after the zero byte: the last valid line of each known key sets its choice; every other
// line that is not blank is ignored with a debug line (it stays in fileTail for the rewrite).
void readChoices(bool report) {
    int ignored = 0;
    forEachLine(settings.fileTail, [&](size_t begin, size_t end, bool) {
        const char* line = settings.fileTail.data() + begin;
        const size_t length = end - begin;
        if (blankLine(line, length)) return;
        ChoiceId id = CHOICE_SCALING;
        const int32_t value = settingsParseLine(line, length, &id);
        if (value >= 0) {
            choiceSet(&settings.present, id, value);
            settings.presentInFile[id] = 1;
            return;
        }
        if (report && ++ignored <= kReportedLines) reportIgnored(line, length);
    });
    if (report && ignored > kReportedLines) {
        char text[96];
        std::snprintf(text, sizeof text, "settingsLoad : %d more unknown settings ignored\n", ignored - kReportedLines);
        PLTdebugOutput(text);
    }
}

// Bytes 0 to 2 are flags (any byte minus '0'), the number follows; a short file reads as if padded
// with zero bytes. `bytes` ends with the zero byte fileReadAll adds. The choices' lines follow the
// first zero byte after the flags.
void readImage(const uint8_t* bytes, uint32_t size, bool report) {
    auto flag = [&](uint32_t i) { return static_cast<int32_t>(i < size ? bytes[i] : 0) - 48; };
    settings.fullScreen = flag(0);
    settings.extraFlag = flag(1);
    settings.enlarged = flag(2);
    settings.scriptParam = size > 3 ? readDecimal(reinterpret_cast<const char*>(bytes) + 3) : 0;
    clearChoices();
    if (size <= 3) return;
    const void* zero = std::memchr(bytes + 3, 0, size - 3);
    if (!zero) return;
    const uint8_t* tail = static_cast<const uint8_t*>(zero) + 1;
    settings.fileTail.assign(reinterpret_cast<const char*>(tail), static_cast<size_t>(bytes + size - tail));
    readChoices(report);
}

// The tail as the dialog writes it back: the lines as read, the last valid line of a key whose value
// changed rewritten, and then a line for each choice the file did not name that is not its default.
std::string tailFor(const PresentChoice& choice) {
    const std::string& old = settings.fileTail;
    size_t lastLine[CHOICE_COUNT];
    for (size_t& at : lastLine) at = std::string::npos;
    forEachLine(old, [&](size_t begin, size_t end, bool) {
        ChoiceId id = CHOICE_SCALING;
        if (settingsParseLine(old.data() + begin, end - begin, &id) >= 0) lastLine[id] = begin;
    });
    std::string out;
    bool open = false;   // the text so far ends inside a line
    forEachLine(old, [&](size_t begin, size_t end, bool terminated) {
        ChoiceId id = CHOICE_SCALING;
        const int32_t read = settingsParseLine(old.data() + begin, end - begin, &id);
        const int32_t now = read >= 0 ? choiceGet(choice, id) : -1;
        if (read >= 0 && lastLine[id] == begin && read != now) {
            out += CHOICE_KEYS[id].key;
            out += '=';
            out += CHOICE_KEYS[id].values[now].name;
        } else {
            out.append(old, begin, end - begin);
        }
        if (terminated) out += '\n';
        open = !terminated;
    });
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) {
        const ChoiceId id = static_cast<ChoiceId>(i);
        const int32_t now = choiceGet(choice, id);
        if (lastLine[id] != std::string::npos || now == CHOICE_KEYS[id].fallback) continue;
        if (open) out += '\n';
        open = false;
        out += CHOICE_KEYS[id].key;
        out += '=';
        out += CHOICE_KEYS[id].values[now].name;
        out += '\n';
    }
    return out;
}

// Unsigned comparisons: a negative number becomes 1000, not 30.
int32_t clampParam(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    if (v < 30u) return 30;
    if (v > 1000u) return 1000;
    return value;
}

bool validFlag(int32_t v) { return v == 0 || v == 1; }

void readFile(bool report) {
    uint32_t size = 0;
    uint8_t* bytes = fileReadAll(settings.settingsPath, &size);
    if (!bytes) {   // too large to be a settings file: the defaults, as for a missing one
        setDefaults();
        return;
    }
    readImage(bytes, size, report);
    fileFree(bytes);
}

// A flag byte other than '0' or '1' is kept as read; the line says what the saver makes of it.
void reportDamage() {
    if (validFlag(settings.fullScreen) && validFlag(settings.enlarged)) return;
    const SettingsChoices c = settingsChoices();
    char line[1200];
    std::snprintf(line, sizeof line, "settingsLoad : Damaged settings file '%s', read as full screen %s, enlarged display %s\n",
                  settings.settingsPath, c.fullScreen ? "on" : "off", c.enlarged ? "on" : "off");
    PLTdebugOutput(line);
}
}  // namespace

int32_t settingsParseLine(const char* line, size_t length, ChoiceId* id) {
    if (!line) return -1;
    const char* eq = static_cast<const char*>(std::memchr(line, '=', length));
    if (!eq) return -1;
    auto trimmed = [](const char* begin, const char* end, size_t* n) {
        while (begin < end && isBlank(*begin)) ++begin;
        while (end > begin && isBlank(end[-1])) --end;
        *n = static_cast<size_t>(end - begin);
        return begin;
    };
    size_t keyLength = 0, valueLength = 0;
    const char* key = trimmed(line, eq, &keyLength);
    const char* value = trimmed(eq + 1, line + length, &valueLength);
    for (int32_t k = 0; k < CHOICE_COUNT; ++k) {
        if (!sameWord(key, keyLength, CHOICE_KEYS[k].key)) continue;
        for (int32_t v = 0; v < CHOICE_KEYS[k].count; ++v) {
            if (!sameWord(value, valueLength, CHOICE_KEYS[k].values[v].name)) continue;
            if (id) *id = static_cast<ChoiceId>(k);
            return v;
        }
        return -1;
    }
    return -1;
}

void settingsSetBaseDir(const char* dir) { copyText(baseDir, sizeof baseDir, dir); }

void settingsSetFileOverride(const char* path) { copyText(fileOverride, sizeof fileOverride, path); }

int settingsLoad() {
    hostInstallFilePolicy();
    resolveProgramDir();
    PLTsetCurrentDir(settings.programDir);
    resolveSettingsPath();
    if (platformVideo)
        platformVideo->desktopMeasure(&settings.desktopWidth, &settings.desktopHeight, &settings.desktopDepth);
    if (!fileExists(settings.settingsPath)) {
        setDefaults();
        return 1;
    }
    readFile(true);
    settings.scriptParam = clampParam(settings.scriptParam);
    reportDamage();
    return 1;
}

SettingsChoices settingsChoices() {
    return SettingsChoices{settings.fullScreen == 1 ? 1 : 0,
                           settings.enlarged == 1 && validFlag(settings.fullScreen) ? 1 : 0};
}

int settingsDialogInit() {
    settingsLoad();
    if (fileExists(settings.settingsPath))
        readFile(false);   // settingsLoad has reported its unknown lines
    else
        setDefaults();
    return 1;
}

int settingsWriteFromDialog(int32_t checkFullScreen, int32_t checkExtra, int32_t checkEnlarged, const char* numberText,
                            const PresentChoice* choice) {
    settings.scriptParam = clampParam(readDecimal(numberText ? numberText : ""));
    settings.fullScreen = checkFullScreen;
    settings.extraFlag = checkExtra;
    settings.enlarged = checkEnlarged;
    if (choice) settings.present = *choice;
    char head[16];
    const int digits = std::snprintf(head + 3, sizeof head - 3, "%d", settings.scriptParam);
    head[0] = static_cast<char>(settings.fullScreen + 48);
    head[1] = static_cast<char>(settings.extraFlag + 48);
    head[2] = static_cast<char>(settings.enlarged + 48);
    std::string image(head, static_cast<size_t>(digits) + 4);   // the zero byte is part of the file
    const std::string tail = tailFor(settings.present);
    image += tail;
    const size_t length = image.size();
    // The per-user directory may not exist yet.
    char dir[sizeof settings.settingsPath];
    copyText(dir, sizeof dir, settings.settingsPath);
    for (size_t i = std::strlen(dir); i-- > 1;) {
        if (isSeparator(dir[i])) {
            dir[i] = 0;
            PLTmakeDirs(dir);
            break;
        }
    }
    if (!fileWriteAll(settings.settingsPath, image.data(), length)) return 0;
    settings.fileTail = tail;   // what the file now holds, for a further write
    readChoices(false);
    return static_cast<int>(length);
}
