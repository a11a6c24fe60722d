// settings.cpp - the settings file: where it lives, its lenient reading and clamp, the dialog's read
// and write of it.
#include "host/settings.h"

#include <cstdio>
#include <cstring>

#include "engine/files/fileio.h"
#include "host/lifecycle.h"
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

// A file next to the program wins (a portable install); else the per-user place where the platform
// has one; else next to the program.
void resolveSettingsPath() {
    if (fileOverride[0]) {
        copyText(settings.settingsPath, sizeof settings.settingsPath, fileOverride);
        return;
    }
    joinPath(settings.settingsPath, sizeof settings.settingsPath, settings.programDir, SETTINGS_FILE_NAME);
    char userDir[sizeof settings.settingsPath];
    if (fileExists(settings.settingsPath) || !PLTuserConfigDir(userDir, sizeof userDir)) return;
    joinPath(settings.settingsPath, sizeof settings.settingsPath, userDir, SETTINGS_FILE_NAME);
}

void setDefaults() {
    settings.scriptParam = 30;
    settings.fullScreen = 1;
    settings.extraFlag = 1;
    settings.enlarged = 0;
}

// Bytes 0 to 2 are flags (any byte minus '0'), the number follows; a short file reads as if padded
// with zero bytes. `bytes` ends with the zero byte fileReadAll adds.
void readImage(const uint8_t* bytes, uint32_t size) {
    auto flag = [&](uint32_t i) { return static_cast<int32_t>(i < size ? bytes[i] : 0) - 48; };
    settings.fullScreen = flag(0);
    settings.extraFlag = flag(1);
    settings.enlarged = flag(2);
    settings.scriptParam = size > 3 ? readDecimal(reinterpret_cast<const char*>(bytes) + 3) : 0;
}

// Unsigned comparisons: a negative number becomes 1000, not 30.
int32_t clampParam(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    if (v < 30u) return 30;
    if (v > 1000u) return 1000;
    return value;
}

void readFile() {
    uint32_t size = 0;
    uint8_t* bytes = fileReadAll(settings.settingsPath, &size);
    readImage(bytes, size);
    fileFree(bytes);
}
}  // namespace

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
    readFile();
    settings.scriptParam = clampParam(settings.scriptParam);
    return 1;
}

int settingsDialogInit() {
    settingsLoad();
    if (fileExists(settings.settingsPath))
        readFile();
    else
        setDefaults();
    return 1;
}

int settingsWriteFromDialog(int32_t checkFullScreen, int32_t checkExtra, int32_t checkEnlarged, const char* numberText) {
    settings.scriptParam = clampParam(readDecimal(numberText ? numberText : ""));
    settings.fullScreen = checkFullScreen;
    settings.extraFlag = checkExtra;
    settings.enlarged = checkEnlarged;
    char image[16];
    const int digits = std::snprintf(image + 3, sizeof image - 3, "%d", settings.scriptParam);
    image[0] = static_cast<char>(settings.fullScreen + 48);
    image[1] = static_cast<char>(settings.extraFlag + 48);
    image[2] = static_cast<char>(settings.enlarged + 48);
    const int length = digits + 4;   // the zero byte is part of the file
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
    return fileWriteAll(settings.settingsPath, image, static_cast<size_t>(length)) ? length : 0;
}
