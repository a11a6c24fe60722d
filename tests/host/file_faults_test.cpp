// file_faults_test.cpp - the settings file when it is not an ordinary readable file, and writes of it
// that cannot succeed: the saver must start with the defaults (never hang, crash or prompt) and a
// failed write must leave what was there.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host_fixture.h"
#include "engine/files/fileio.h"

namespace {
using FileFaults = HostFixture;

void expectDefaults() {
    EXPECT_EQ(settings.fullScreen, 1);
    EXPECT_EQ(settings.extraFlag, 1);
    EXPECT_EQ(settings.enlarged, 0);
    EXPECT_EQ(settings.scriptParam, 30);
}

// Every one of these passes as "no settings file": no prompt, the defaults. A FIFO would block a
// plain open until some writer came; the test's alarm turns such a hang into a failure.
TEST_F(FileFaults, SettingsPathThatIsNoRegularFileGivesDefaults) {
    const fs::path ini = dir / "Yukiwari.ini";
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p, p); }},
        {"link to a directory", [](const fs::path& p) { fs::create_directory_symlink(p.parent_path(), p); }},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ini);
        c.make(ini);
        settings = Settings{};
        HLevents().clear();
        ::alarm(10);
        EXPECT_EQ(settingsLoad(), 1);
        ::alarm(0);
        expectDefaults();
        EXPECT_TRUE(HLevents().empty());
        settingsDialogInit();
        expectDefaults();
    }
}

// Without read permission the file fails the existence test and counts as missing.
TEST_F(FileFaults, UnreadableSettingsFileGivesDefaults) {
    const fs::path ini = dir / "Yukiwari.ini";
    writeBytes(ini, "001500");
    fs::permissions(ini, fs::perms::none);
    if (::access(ini.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    settingsLoad();
    expectDefaults();
    EXPECT_TRUE(HLevents().empty());
}

// A program directory too long for the settings path names no file there: the per-user place is used
// instead, and nothing overflows.
TEST_F(FileFaults, OverlongProgramDirectory) {
    const std::string longDir = dir.string() + "/" + std::string(1100, 'd');
    settingsSetBaseDir(longDir.c_str());
    settingsLoad();
    expectDefaults();
    EXPECT_EQ(std::string(settings.settingsPath), (dir / "xdg" / "yukiwari").string() + "\\Yukiwari.ini");
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 0, ""), 6);
}

// The settings path names a directory (the per-user place, or a file given on the command line): the
// write fails and leaves it, with no temporary file behind.
TEST_F(FileFaults, WriteOverADirectoryFailsAndLeavesIt) {
    for (const fs::path& ini : {dir / "xdg" / "yukiwari" / "Yukiwari.ini", dir / "other.ini"}) {
        SCOPED_TRACE(ini);
        fs::create_directories(ini / "inside");
        if (ini.filename() == "other.ini") settingsSetFileOverride(ini.c_str());
        settingsLoad();
        expectDefaults();
        EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, ""), 0);
        EXPECT_TRUE(fs::is_directory(ini / "inside"));
        for (const auto& e : fs::directory_iterator(ini.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

// The per-user place cannot be made (its parent is a file): the write fails quietly, the next start
// gets the defaults.
TEST_F(FileFaults, UnmakeablePerUserDirectory) {
    writeBytes(dir / "xdg", "not a directory");
    settingsLoad();
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, "500"), 0);
    settingsLoad();
    expectDefaults();
}

TEST_F(FileFaults, WriteIntoReadOnlyDirectoryKeepsOldFile) {
    const fs::path ini = dir / "Yukiwari.ini";
    writeBytes(ini, std::string("111500\0", 7));
    settingsLoad();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const bool binds = ::access(dir.c_str(), W_OK) != 0;
    const int written = settingsWriteFromDialog(0, 0, 0, "");
    fs::permissions(dir, fs::perms::owner_all);
    if (!binds) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(written, 0);
    EXPECT_EQ(readBytes(ini), std::vector<uint8_t>({'1', '1', '1', '5', '0', '0', 0}));
}
}  // namespace
