// settings_test.cpp - the settings file: lenient reading, the unsigned clamp, where the file lives,
// and the dialog's read and write of it.
#include <random>

#include "engine/files/fileio.h"
#include "host_fixture.h"

using SettingsFile = HostFixture;

TEST_F(SettingsFile, LenientReadingAndClamp) {
    struct Case {
        std::string bytes;
        int32_t fullScreen, extraFlag, enlarged, param;
    } cases[] = {
        {std::string("10130\0", 6), 1, 0, 1, 30},
        {"0005", 0, 0, 0, 30},
        {"0011001", 0, 0, 1, 1000},
        {"000999999999999", 0, 0, 0, 1000},   // wraps, then clamps
        {"000-7", 0, 0, 0, 1000},             // unsigned clamp: minus 7 is above 1000
        {"000 42", 0, 0, 0, 42},
        {"00042abc", 0, 0, 0, 42},
        {"201500", 2, 0, 1, 500},             // '2' is neither on nor off
        {"111", 1, 1, 1, 30},
        {"1", 1, -48, -48, 30},               // short: as if padded with zero bytes
        {"", -48, -48, -48, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeBytes(dir / "Yukiwari.ini", c.bytes);
        EXPECT_EQ(settingsLoad(), 1);
        EXPECT_EQ(settings.fullScreen, c.fullScreen);
        EXPECT_EQ(settings.extraFlag, c.extraFlag);
        EXPECT_EQ(settings.enlarged, c.enlarged);
        EXPECT_EQ(settings.scriptParam, c.param);
    }
}

TEST_F(SettingsFile, MissingOrUnreadableGivesDefaults) {
    auto expectDefaults = [] {
        EXPECT_EQ(settings.fullScreen, 1);
        EXPECT_EQ(settings.extraFlag, 1);
        EXPECT_EQ(settings.enlarged, 0);
        EXPECT_EQ(settings.scriptParam, 30);
    };
    settingsLoad();
    expectDefaults();
    fs::create_directories(dir / "Yukiwari.ini");   // a directory where the file would be
    settings = Settings{};
    settingsLoad();
    expectDefaults();
    EXPECT_TRUE(HLevents().empty());   // no prompt
}

TEST_F(SettingsFile, TenMegabytesOfGarbage) {
    std::string bytes(10u << 20, 0);
    std::mt19937 rng(7);
    for (char& ch : bytes) ch = static_cast<char>(rng());
    writeBytes(dir / "Yukiwari.ini", bytes);
    settingsLoad();
    EXPECT_EQ(settings.fullScreen, static_cast<uint8_t>(bytes[0]) - 48);
    EXPECT_EQ(settings.enlarged, static_cast<uint8_t>(bytes[2]) - 48);
    EXPECT_GE(settings.scriptParam, 30);
    EXPECT_LE(settings.scriptParam, 1000);
}

TEST_F(SettingsFile, DirectoryMeasuresAndCurrentDirectory) {
    HLconfig().desktopWidth = 1366;
    HLconfig().desktopHeight = 768;
    HLconfig().desktopDepth = 8;
    fs::current_path(fs::temp_directory_path());
    settingsLoad();
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_EQ(std::string(settings.programDir), dir.string());
    EXPECT_EQ(settings.desktopWidth, 1366);
    EXPECT_EQ(settings.desktopHeight, 768);
    EXPECT_EQ(settings.desktopDepth, 8);
}

// A file beside the program wins; otherwise the per-user place, created on the first write.
TEST_F(SettingsFile, PortableFileOrPerUserPlace) {
    settingsLoad();
    EXPECT_EQ(std::string(settings.settingsPath), (dir / "xdg" / "yukiwari").string() + "\\Yukiwari.ini");
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, ""), 6);
    EXPECT_EQ(readBytes(dir / "xdg" / "yukiwari" / "Yukiwari.ini"),
              std::vector<uint8_t>({'0', '0', '1', '3', '0', 0}));
    settingsLoad();
    EXPECT_EQ(settings.fullScreen, 0);
    EXPECT_EQ(settings.enlarged, 1);

    writeBytes(dir / "Yukiwari.ini", "111400");
    settingsLoad();
    EXPECT_EQ(std::string(settings.settingsPath), dir.string() + "\\Yukiwari.ini");
    EXPECT_EQ(settings.scriptParam, 400);

    writeBytes(dir / "other.ini", "000700");
    settingsSetFileOverride((dir / "other.ini").c_str());
    settingsLoad();
    EXPECT_EQ(settings.scriptParam, 700);
}

// The dialog: two visible check boxes; the extra flag and the number always become '0' and 30.
TEST_F(SettingsFile, DialogOkBytes) {
    writeBytes(dir / "Yukiwari.ini", std::string("111500\0", 7));
    settingsDialogInit();
    EXPECT_EQ(settings.extraFlag, 1);
    EXPECT_EQ(settings.scriptParam, 500);
    EXPECT_EQ(settingsWriteFromDialog(1, 0, 0, ""), 6);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({0x31, 0x30, 0x30, 0x33, 0x30, 0x00}));
    EXPECT_EQ(settingsWriteFromDialog(1, 0, 1, ""), 6);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({0x31, 0x30, 0x31, 0x33, 0x30, 0x00}));
    // With a number box the number is clamped like a load: 4 digits + 4 bytes.
    EXPECT_EQ(settingsWriteFromDialog(0, 1, 0, "-7"), 8);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({'0', '1', '0', '1', '0', '0', '0', 0}));
}

TEST_F(SettingsFile, DialogInitDoesNotClamp) {
    writeBytes(dir / "Yukiwari.ini", "0112000");
    settingsDialogInit();
    EXPECT_EQ(settings.fullScreen, 0);
    EXPECT_EQ(settings.scriptParam, 2000);
    fs::remove(dir / "Yukiwari.ini");
    settingsDialogInit();
    EXPECT_EQ(settings.fullScreen, 1);
    EXPECT_EQ(settings.extraFlag, 1);
    EXPECT_EQ(settings.scriptParam, 30);
}

TEST_F(SettingsFile, FailedDialogWriteKeepsOldFile) {
    writeBytes(dir / "Yukiwari.ini", "111500");
    settingsLoad();
    fs::create_directory(dir / ("Yukiwari.ini.tmp-" + std::to_string(::getpid())));
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 0, ""), 0);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({'1', '1', '1', '5', '0', '0'}));
}
