// fileio_test.cpp - the file helpers: decimal reading, extensions, whole-file read with Retry/Cancel,
// and the whole-file write that keeps the old file when it fails.
#include <sys/stat.h>

#include <cstring>

#include "engine/files/fileio.h"
#include "engine/graphics/loader.h"
#include "engine/graphics/surface.h"
#include "engine/script/image.h"
#include "tests/host/host_fixture.h"

TEST(ReadDecimal, Table) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42}, {" \t\n\v\f\r42", 42}, {"42abc", 42}, {"+7", 7}, {"-7", -7}, {"", 0}, {"abc", 0},
        {"-", 0}, {"- 5", 0}, {"2147483647", 2147483647}, {"2147483648", INT32_MIN}, {"4294967296", 0},
        {"4294967297", 1}, {"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(readDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(FileExtension, Table) {
    struct Case {
        const char* name;
        const char* ext;
    } cases[] = {
        {"a.b.bmp", "bmp"}, {"bmp", ""}, {".bmp", ""}, {"dir.x\\pic", "x\\pic"}, {"pic.", ""},
        {"graph\\A.CPS", "CPS"}, {"", ""}, {"..", ""},
    };
    for (const Case& c : cases) {
        const char* r = fileExtension(c.name);
        EXPECT_STREQ(r, c.ext) << c.name;
        // The result lies inside the name (at its end when there is no extension).
        EXPECT_TRUE(r >= c.name && r <= c.name + std::strlen(c.name));
    }
}

using FileHelpers = HostFixture;

TEST_F(FileHelpers, ReadAllAddsZeroByte) {
    writeBytes(dir / "f.bin", std::string("ab\0c", 4));
    uint32_t size = 0;
    uint8_t* b = fileReadAll((dir / "f.bin").c_str(), &size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(b, "ab\0c\0", 5), 0);
    fileFree(b);
    writeBytes(dir / "empty", "");
    b = fileReadAll((dir / "empty").c_str(), &size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(b[0], 0);
    fileFree(b);
}

TEST_F(FileHelpers, ExistsOnlyForReadableFiles) {
    writeBytes(dir / "f", "x");
    EXPECT_EQ(fileExists((dir / "f").c_str()), 1);
    EXPECT_EQ(fileExists((dir / "missing").c_str()), 0);
    EXPECT_EQ(fileExists(dir.c_str()), 0);   // a directory
}

// Every failure writes the text to the debugger channel and asks; Retry tries again.
TEST_F(FileHelpers, OpenRetryAsksUntilCancel) {
    HLconfig().promptAnswers = {1, 1};
    std::string path = (dir / "missing.sc3").string();
    EXPECT_LT(fileOpenRetry(path.c_str()).handle, 0);
    int prompts = 0;
    for (const HeadlessEvent& e : HLevents()) prompts += e.kind == "prompt";
    EXPECT_EQ(prompts, 3);   // Retry, Retry, then the default Cancel
    ASSERT_EQ(PLTdebugCount(), 3u);
    EXPECT_EQ(std::string(PLTdebugEntry(0)), "Cannot open file '" + path + "'");
}

namespace {
std::string retryCreates;
int createThenRetry(const char*) {
    writeBytes(retryCreates, "late");
    return 1;
}
}  // namespace

TEST_F(FileHelpers, RetryOpensFileThatAppeared) {
    retryCreates = (dir / "late.bin").string();
    static PlatformVideo video;
    video = *platformVideo;
    video.askRetryCancel = createThenRetry;
    platformVideo = &video;
    uint32_t size = 0;
    uint8_t* b = fileReadAll(retryCreates.c_str(), &size);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(b), "late");
    fileFree(b);
    EXPECT_EQ(PLTdebugCount(), 1u);
}

TEST_F(FileHelpers, ReadAllCancelEndsProcess) {
    std::string path = (dir / "missing").string();
    EXPECT_EXIT(fileReadAll(path.c_str()), ::testing::ExitedWithCode(1), "");
}

// A file past the whole-file bound is never read: each reader refuses it with its own line and the
// program goes on. The files are sparse, so the test writes nothing.
TEST_F(FileHelpers, FilesTooLargeAreRefusedAndTheProgramGoesOn) {
    fs::create_directories(dir / "graph");
    auto huge = [&](const fs::path& p) {
        writeBytes(p, "");
        fs::resize_file(p, uint64_t(FILE_READ_ALL_LIMIT) + 1);
        return p.string();
    };
    auto lines = [] {
        std::vector<std::string> out;
        for (size_t i = 0; i < PLTdebugCount(); ++i) out.emplace_back(PLTdebugEntry(i));
        PLTdebugClear();
        return out;
    };
    const std::string tooLarge = "fileReadAll : File too large\n";

    EXPECT_EQ(fileReadAll(huge(dir / "big").c_str()), nullptr);
    EXPECT_EQ(lines(), std::vector<std::string>{tooLarge});

    // Settings: the defaults, as for a missing file.
    settingsSetFileOverride(huge(dir / "Yukiwari.ini").c_str());
    ASSERT_EQ(settingsLoad(), 1);
    EXPECT_EQ(settings.fullScreen, 1);
    EXPECT_EQ(settings.extraFlag, 1);
    EXPECT_EQ(settings.enlarged, 0);
    EXPECT_EQ(settings.scriptParam, 30);
    EXPECT_EQ(lines(), std::vector<std::string>{tooLarge});

    // A script file: the slot stays empty.
    EXPECT_EQ(SCRloadFile(huge(dir / "big.sc3").c_str(), 1), 0);
    EXPECT_EQ(SCRlabelAddress(1, 0), 0u);
    EXPECT_EQ(lines(), (std::vector<std::string>{tooLarge, "SCRloadFile : Cannot read file\n"}));

    // Pictures: refused by their loader; the slot keeps what it held.
    ASSERT_EQ(WGLcreateSurface(3, 8, 6, 32), 1);
    lines();
    fs::current_path(dir);
    EXPECT_EQ(WGLload(3, huge(dir / "graph" / "big.bmp").c_str()), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{tooLarge, "WGLload : Bad picture\n"}));
    EXPECT_EQ(WGLload(3, huge(dir / "graph" / "big.cps").c_str()), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"fileReadPacked : File too large\n", "WGLload : Bad picture\n"}));
    ASSERT_NE(WGLsurface(3), nullptr);
    EXPECT_EQ(WGLsurface(3)->width, 8);
    WGLreleaseSurface(3);
}

// The helpers only report: without the host's policy (a tool, a test of the engine alone) nothing is
// asked and nothing ends; the readers return their failure after the line on the debugger channel.
TEST_F(FileHelpers, WithoutPolicyFailuresAreReturned) {
    fileSetPolicy(FilePolicy{});
    const std::string missing = (dir / "missing").string();
    EXPECT_LT(fileOpenRetry(missing.c_str()).handle, 0);
    uint32_t size = 7;
    EXPECT_EQ(fileReadAll(missing.c_str(), &size), nullptr);
    EXPECT_EQ(size, 7u);
    fs::path big = dir / "big";
    writeBytes(big, "");
    fs::resize_file(big, (uint64_t(256) << 20) + 1);
    EXPECT_EQ(fileReadAll(big.c_str()), nullptr);
    for (const HeadlessEvent& e : HLevents()) EXPECT_NE(e.kind, "prompt");
    ASSERT_EQ(PLTdebugCount(), 3u);
    EXPECT_EQ(std::string(PLTdebugEntry(2)), "fileReadAll : File too large\n");
    hostInstallFilePolicy();
}

// The write goes through a temporary file beside the target; when it cannot be made the old file stays.
TEST_F(FileHelpers, FailedWriteKeepsOldFile) {
    fs::path target = dir / "Yukiwari.ini";
    writeBytes(target, std::string("111500\0", 7));
    fs::create_directory(target.string() + ".tmp-" + std::to_string(::getpid()));   // blocks the temporary file
    EXPECT_EQ(fileWriteAll(target.c_str(), "0", 1), 0);
    EXPECT_EQ(readBytes(target), std::vector<uint8_t>({'1', '1', '1', '5', '0', '0', 0}));
    fs::remove(target.string() + ".tmp-" + std::to_string(::getpid()));
    EXPECT_EQ(fileWriteAll(target.c_str(), "0", 1), 1);
    EXPECT_EQ(readBytes(target), std::vector<uint8_t>({'0'}));
}
