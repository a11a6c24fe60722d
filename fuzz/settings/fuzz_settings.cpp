// fuzz_settings.cpp - one fuzz input for the settings file and the text helpers. The bytes are the
// settings file; they are loaded as the saver and the dialog load them, written back as the dialog
// writes them (the lines after the zero byte unchanged), a choice changed and written again, and read
// by readDecimal and fileExtension, each checked against a plain model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "engine/files/fileio.h"
#include "host/settings.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

namespace {
constexpr size_t kMaxInput = 1 << 16;

[[noreturn]] void broken(const char* what, int64_t got, int64_t want) {
    std::fprintf(stderr, "fuzz_settings: %s: %lld, expected %lld\n", what, static_cast<long long>(got),
                 static_cast<long long>(want));
    std::abort();
}

void expectEq(const char* what, int64_t got, int64_t want) {
    if (got != want) broken(what, got, want);
}

// readDecimal's rule in 64 bits: white space, a sign, digits; the value wraps to 32 bits.
int32_t modelDecimal(const char* p) {
    while (*p && std::strchr(" \t\n\v\f\r", *p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = (v * 10 + uint64_t(*p - '0')) & 0xFFFFFFFFu;
    if (negative) v = (0x100000000ull - v) & 0xFFFFFFFFu;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int32_t modelClamp(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return u < 30 ? 30 : u > 1000 ? 1000 : v;
}

// The text after the last '.' found from the end down to the second character; else the empty end.
const char* modelExtension(const char* name) {
    const size_t n = std::strlen(name);
    for (size_t i = n; i-- > 1;)
        if (name[i] == '.') return name + i + 1;
    return name + n;
}

void writeSettings(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::vector<uint8_t> readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files facility with a write that skips the flush to the disk (an fsync per input was most of
// the target's time); still a temporary file renamed over the target.
int writeUnsynced(const char* path, const void* data, size_t length) {
    std::string target(path ? path : "");
    for (char& c : target)
        if (c == '\\') c = '/';
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 0;
    const bool ok = std::fwrite(data, 1, length, f) == length;
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

void writeWithoutSync() {
    static PlatformFiles files;
    files = *platformFiles;
    files.writeAtomic = writeUnsynced;
    platformFiles = &files;
}

void prepare() {
    const auto& dir = fuzzing::scratchDir("settings");
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);   // never the user's own settings
    settingsSetBaseDir(dir.c_str());
    settingsSetFileOverride("");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One backend for all inputs (installing one allocates and faults in a window buffer), and no
    // flush to the disk after each of the dialog's writes: the file is read back at once anyway.
    static const bool prepared = (prepare(), HLinstall(HeadlessConfig{}),
                                  platformVideo = fuzzing::videoEndingAtPrompt(platformVideo), writeWithoutSync(), true);
    (void)prepared;
    if (size > kMaxInput) return 0;
    const std::string file = (fuzzing::scratchDir("settings") / SETTINGS_FILE_NAME).string();
    writeSettings(file, data, size);

    // The file's bytes as a terminated text, as fileReadAll hands them over.
    std::string text(reinterpret_cast<const char*>(data), size);
    auto flag = [&](size_t i) { return int32_t(i < size ? data[i] : 0) - 48; };
    const int32_t number = size > 3 ? modelDecimal(text.c_str() + 3) : 0;
    try {
        settingsLoad();
        expectEq("fullScreen", settings.fullScreen, flag(0));
        expectEq("extraFlag", settings.extraFlag, flag(1));
        expectEq("enlarged", settings.enlarged, flag(2));
        expectEq("scriptParam", settings.scriptParam, modelClamp(number));

        settingsDialogInit();   // the dialog shows the number as read, not clamped
        expectEq("dialog scriptParam", settings.scriptParam, number);

        // The dialog's OK with check boxes from the input and its text as the number.
        const int32_t a = size > 0 ? data[0] & 1 : 0, b = size > 1 ? data[1] & 1 : 1, c = size > 2 ? data[2] & 1 : 0;
        const PresentChoice read = settings.present;
        const int written = settingsWriteFromDialog(a, b, c, text.c_str());
        const int32_t clamped = modelClamp(modelDecimal(text.c_str()));
        const std::string digits = std::to_string(clamped);
        // The lines after the first zero byte past the flags come back byte for byte.
        const void* zero = size > 3 ? std::memchr(data + 3, 0, size - 3) : nullptr;
        const uint8_t* tail = zero ? static_cast<const uint8_t*>(zero) + 1 : data + size;
        expectEq("bytes written", written, int64_t(digits.size()) + 4 + (data + size - tail));
        std::vector<uint8_t> want = {uint8_t('0' + a), uint8_t('0' + b), uint8_t('0' + c)};
        want.insert(want.end(), digits.begin(), digits.end());
        want.push_back(0);
        want.insert(want.end(), tail, data + size);
        if (readBack(file) != want) broken("file image differs", int64_t(readBack(file).size()), int64_t(want.size()));
        settingsLoad();
        expectEq("reloaded scriptParam", settings.scriptParam, clamped);
        expectEq("reloaded enlarged", settings.enlarged, c);
        for (int32_t k = 0; k < CHOICE_COUNT; ++k)
            expectEq("reloaded choice", choiceGet(settings.present, ChoiceId(k)), choiceGet(read, ChoiceId(k)));

        // Every choice moved on by one value: the reload sees exactly the new choices.
        PresentChoice next = read;
        for (int32_t k = 0; k < CHOICE_COUNT; ++k)
            choiceSet(&next, ChoiceId(k), (choiceGet(read, ChoiceId(k)) + 1) % CHOICE_KEYS[k].count);
        if (!settingsWriteFromDialog(a, b, c, "", &next)) broken("second write failed", 0, 1);
        settingsLoad();
        for (int32_t k = 0; k < CHOICE_COUNT; ++k)
            expectEq("changed choice", choiceGet(settings.present, ChoiceId(k)), choiceGet(next, ChoiceId(k)));
    } catch (const fuzzing::ProgramEnds&) {
        std::fprintf(stderr, "fuzz_settings: a readable settings file brought up the prompt\n");
        std::abort();
    }

    expectEq("readDecimal", readDecimal(text.c_str()), modelDecimal(text.c_str()));
    expectEq("fileExtension", fileExtension(text.c_str()) - text.c_str(), modelExtension(text.c_str()) - text.c_str());
    return 0;
}
