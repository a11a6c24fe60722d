// fuzz_settings.cpp - one fuzz input for the settings file and the text helpers. The bytes are the
// settings file; they are loaded as the saver and the dialog load them, written back as the dialog
// writes them, and read by readDecimal and fileExtension, each checked against a plain model.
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

void prepare() {
    const auto& dir = fuzzing::scratchDir("settings");
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);   // never the user's own settings
    settingsSetBaseDir(dir.c_str());
    settingsSetFileOverride("");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    if (size > kMaxInput) return 0;
    HLinstall(HeadlessConfig{});
    platformVideo = fuzzing::videoEndingAtPrompt(platformVideo);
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
        const int written = settingsWriteFromDialog(a, b, c, text.c_str());
        const int32_t clamped = modelClamp(modelDecimal(text.c_str()));
        const std::string digits = std::to_string(clamped);
        expectEq("bytes written", written, int64_t(digits.size()) + 4);
        std::vector<uint8_t> want = {uint8_t('0' + a), uint8_t('0' + b), uint8_t('0' + c)};
        want.insert(want.end(), digits.begin(), digits.end());
        want.push_back(0);
        if (readBack(file) != want) broken("file image differs", int64_t(readBack(file).size()), int64_t(want.size()));
        settingsLoad();
        expectEq("reloaded scriptParam", settings.scriptParam, clamped);
        expectEq("reloaded enlarged", settings.enlarged, c);
    } catch (const fuzzing::ProgramEnds&) {
        std::fprintf(stderr, "fuzz_settings: a readable settings file brought up the prompt\n");
        std::abort();
    }

    expectEq("readDecimal", readDecimal(text.c_str()), modelDecimal(text.c_str()));
    expectEq("fileExtension", fileExtension(text.c_str()) - text.c_str(), modelExtension(text.c_str()) - text.c_str());
    return 0;
}
