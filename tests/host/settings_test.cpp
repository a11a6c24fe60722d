// settings_test.cpp - the settings file: lenient reading, the unsigned clamp, where the file lives,
// and the dialog's read and write of it.
#include <random>

#include "engine/files/fileio.h"
#include "platform/debug.h"
#include "host_fixture.h"

using SettingsFile = HostFixture;

// The first three bytes become flags as byte minus 48, with no check for 0 or 1; the text from the
// fourth byte on is read as an unsigned number and held to 30..1000. So "0005" gives 5, raised to
// 30, and "0011001" gives 1001, lowered to 1000. The twelve nines leave 3567587327 modulo 2 to the
// 32nd, still above 1000. A missing flag byte counts as 0, hence -48, and a missing number becomes
// 30.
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
        // The result is 1 for each case, even for the empty file.
        EXPECT_EQ(settingsLoad(), 1);
        EXPECT_EQ(settings.fullScreen, c.fullScreen);
        EXPECT_EQ(settings.extraFlag, c.extraFlag);
        EXPECT_EQ(settings.enlarged, c.enlarged);
        EXPECT_EQ(settings.scriptParam, c.param);
    }
}

// What the saver makes of the flags, which the dialog shows; a damaged flag byte gets one line saying so.
TEST_F(SettingsFile, ChoicesAsTheSaverMakesThemAndTheDamageLine) {
    struct Case {
        std::string bytes;
        int32_t fullScreen, enlarged;
        const char* damage;   // the line's end, or null for none
    } cases[] = {
        {"10130", 1, 1, nullptr},
        {"00130", 0, 1, nullptr},
        {"0x030", 0, 0, nullptr},   // the second flag is unused: no damage
        {"22230", 0, 0, "read as full screen off, enlarged display off\n"},
        {"21130", 0, 0, "read as full screen off, enlarged display off\n"},   // stretch needs a valid flag
        {"10230", 1, 0, "read as full screen on, enlarged display off\n"},
        {"1", 1, 0, "read as full screen on, enlarged display off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeBytes(dir / "Yukiwari.ini", c.bytes);
        PLTdebugCapture(true);
        PLTdebugClear();
        settingsLoad();
        const SettingsChoices shown = settingsChoices();
        EXPECT_EQ(shown.fullScreen, c.fullScreen);
        EXPECT_EQ(shown.enlarged, c.enlarged);
        std::string lines;
        for (size_t i = 0; i < PLTdebugCount(); ++i) lines += PLTdebugEntry(i);
        PLTdebugCapture(false);
        if (!c.damage) {
            EXPECT_EQ(lines.find("Damaged"), std::string::npos) << lines;
        } else {
            EXPECT_EQ(lines.rfind("settingsLoad : Damaged settings file '", 0), 0u) << lines;
            EXPECT_NE(lines.find(c.damage), std::string::npos) << lines;
        }
    }
}

TEST_F(SettingsFile, MissingOrUnreadableGivesDefaults) {
    auto expectDefaults = [] {
        EXPECT_EQ(settings.fullScreen, 1);
        EXPECT_EQ(settings.extraFlag, 1);
        EXPECT_EQ(settings.enlarged, 0);
        EXPECT_EQ(settings.scriptParam, 30);
    };
    // Nothing has been written yet, so this is the missing file. It gives flags 1, 1, 0, unlike an
    // empty file, whose flags are all -48.
    settingsLoad();
    expectDefaults();
    fs::create_directories(dir / "Yukiwari.ini");   // a directory where the file would be
    // Wipes what the first load stored, so the second check cannot pass on leftover values.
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
    // The cast matters where char is signed: byte 200 must give 152, not -104.
    EXPECT_EQ(settings.fullScreen, static_cast<uint8_t>(bytes[0]) - 48);
    EXPECT_EQ(settings.enlarged, static_cast<uint8_t>(bytes[2]) - 48);
    // The number depends on random bytes, so only its clamp range can be checked.
    EXPECT_GE(settings.scriptParam, 30);
    EXPECT_LE(settings.scriptParam, 1000);
}

TEST_F(SettingsFile, DirectoryMeasuresAndCurrentDirectory) {
    HLconfig().desktopWidth = 1366;
    HLconfig().desktopHeight = 768;
    HLconfig().desktopDepth = 8;
    // Moves elsewhere first, so the check below shows that settingsLoad itself changes the current
    // directory.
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
    // Six bytes: three flags, the digits of 30 for the empty number text, and a closing zero byte.
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, ""), 6);
    EXPECT_EQ(readBytes(dir / "xdg" / "yukiwari" / "Yukiwari.ini"),
              std::vector<uint8_t>({'0', '0', '1', '3', '0', 0}));
    settingsLoad();
    EXPECT_EQ(settings.fullScreen, 0);
    EXPECT_EQ(settings.enlarged, 1);

    // The per-user file still exists, so reading 400 proves which one wins; the override below
    // then beats both.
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
    // One byte shorter than the old file, so the exact comparison also shows that no old tail
    // remains.
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({0x31, 0x30, 0x30, 0x33, 0x30, 0x00}));
    EXPECT_EQ(settingsWriteFromDialog(1, 0, 1, ""), 6);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({0x31, 0x30, 0x31, 0x33, 0x30, 0x00}));
    // With a number box the number is clamped like a load: 4 digits + 4 bytes.
    EXPECT_EQ(settingsWriteFromDialog(0, 1, 0, "-7"), 8);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({'0', '1', '0', '1', '0', '0', '0', 0}));
}

// The dialog's read keeps 2000 as stored, where settingsLoad would give 1000. Once the file is
// gone, the same call must replace the values it read earlier with the defaults.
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
    // A directory holding the temporary name, which includes this process's id, makes the write
    // fail before the real file is touched.
    fs::create_directory(dir / ("Yukiwari.ini.tmp-" + std::to_string(::getpid())));
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 0, ""), 0);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>({'1', '1', '1', '5', '0', '0'}));
}

// The presentation choices: `key=value` lines after the zero byte. The last valid line of a key wins;
// any other line that is not blank is ignored with one debug line and kept for the rewrite.
TEST_F(SettingsFile, ChoiceLinesAfterTheZeroByte) {
    struct Case {
        const char* what;
        std::string tail;
        PresentChoice want;
        size_t debugLines;
    } cases[] = {
        {"old form", "", {}, 0},
        {"all four", "scaling=fit\nfilter=smooth\nmonitors=each\nmodeswitch=no\n",
         {SCALE_FIT, FILTER_SMOOTH, MONITORS_EACH, 0}, 0},
        {"spaces, case, CR LF", " Scaling = FILL \r\nFILTER=Sharp-Smooth\r\n", {SCALE_FILL, FILTER_SHARP_SMOOTH}, 0},
        {"no last line feed", "scaling=centre", {SCALE_CENTRE}, 0},
        {"last valid wins", "scaling=fit\nscaling=integer\nscaling=zoom\n", {SCALE_INTEGER}, 1},
        {"unknown value", "monitors=all\nmodeswitch=maybe\n", {}, 2},
        {"unknown key", "colour=blue\nscalingfit\n=fit\n", {}, 3},
        {"blank lines", "\n\n  \r\n\nfilter=smooth\n\n", {SCALE_STRETCH, FILTER_SMOOTH}, 0},
        {"binary", std::string("\x01\xff=\x00\x7f\nfilter=smooth", 19), {SCALE_STRETCH, FILTER_SMOOTH}, 1},
        {"a second zero byte", std::string("scaling=fit\n\0scaling=fill\n", 26), {SCALE_FIT}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir / "Yukiwari.ini", std::string("001500\0", 7) + c.tail);
        PLTdebugClear();
        settingsLoad();
        EXPECT_EQ(settings.enlarged, 1);
        EXPECT_EQ(settings.scriptParam, 500);
        EXPECT_EQ(settings.present.scaling, c.want.scaling);
        EXPECT_EQ(settings.present.filter, c.want.filter);
        EXPECT_EQ(settings.present.monitors, c.want.monitors);
        EXPECT_EQ(settings.present.modeSwitch, c.want.modeSwitch);
        ASSERT_EQ(PLTdebugCount(), c.debugLines);
        for (size_t i = 0; i < PLTdebugCount(); ++i)
            EXPECT_EQ(std::string(PLTdebugEntry(i)).rfind("settingsLoad : Unknown setting '", 0), 0u) << PLTdebugEntry(i);
        // The dialog's read reports nothing twice.
        PLTdebugClear();
        settingsDialogInit();
        EXPECT_EQ(settings.present.scaling, c.want.scaling);
        EXPECT_EQ(PLTdebugCount(), c.debugLines);
    }
    // Lines before the zero byte are the number's garbage, not choices; a missing file resets them.
    writeBytes(dir / "Yukiwari.ini", "001500scaling=fit\n");
    settingsLoad();
    EXPECT_EQ(settings.present.scaling, SCALE_STRETCH);
    writeBytes(dir / "Yukiwari.ini", std::string("001500\0scaling=fit\n", 19));
    settingsLoad();
    fs::remove(dir / "Yukiwari.ini");
    settingsLoad();
    EXPECT_EQ(settings.present.scaling, SCALE_STRETCH);
    EXPECT_EQ(settings.fileTail, "");
}

TEST_F(SettingsFile, ManyUnknownLinesGiveBoundedReport) {
    std::string tail;
    for (int i = 0; i < 50; ++i) tail += "unknown" + std::to_string(i) + "=1\n";
    writeBytes(dir / "Yukiwari.ini", std::string("001500\0", 7) + tail);
    settingsLoad();
    ASSERT_EQ(PLTdebugCount(), 9u);
    EXPECT_STREQ(PLTdebugEntry(0), "settingsLoad : Unknown setting 'unknown0=1' ignored\n");
    EXPECT_STREQ(PLTdebugEntry(8), "settingsLoad : 42 more unknown settings ignored\n");
    // All fifty stay in the file.
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, ""), static_cast<int>(6 + tail.size()));
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini").size(), 6 + tail.size());
}

// The dialog's round trip: lines it does not know stay where they were, a changed choice is rewritten
// in its own line, a new one is added at the end, and unchanged choices leave the bytes alone.
TEST_F(SettingsFile, DialogRoundTripKeepsEveryLine) {
    auto bytesOf = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const std::string head("001500\0", 7), headWritten("00130\0", 6);
    const std::string tail = "colour=blue\n Scaling = fit\r\nscaling=zoom\nfuture=1";
    writeBytes(dir / "Yukiwari.ini", head + tail);
    settingsDialogInit();
    EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, ""), static_cast<int>(6 + tail.size()));
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), bytesOf(headWritten + tail));

    PresentChoice choice = settings.present;
    choice.scaling = SCALE_INTEGER;
    choice.filter = FILTER_SMOOTH;
    settingsWriteFromDialog(0, 0, 1, "", &choice);
    const std::string changed = "colour=blue\nscaling=integer\nscaling=zoom\nfuture=1\nfilter=smooth\n";
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), bytesOf(headWritten + changed));
    settingsLoad();
    EXPECT_EQ(settings.present.scaling, SCALE_INTEGER);
    EXPECT_EQ(settings.present.filter, FILTER_SMOOTH);
    EXPECT_EQ(settings.present.monitors, MONITORS_SPAN);

    // Back to the defaults: a key the file names keeps its line (now saying the default).
    settingsDialogInit();
    choice = PRESENT_CHOICE_DEFAULT;
    settingsWriteFromDialog(0, 0, 1, "", &choice);
    EXPECT_EQ(readBytes(dir / "Yukiwari.ini"),
              bytesOf(headWritten + "colour=blue\nscaling=stretch\nscaling=zoom\nfuture=1\nfilter=sharp\n"));
}

// A file of the old form (with or without its zero byte) gets the zero byte, then the new lines.
TEST_F(SettingsFile, OldFormGainsLinesOnlyForChoicesMade) {
    for (const std::string& old : {std::string("111500"), std::string("111500\0", 7)}) {
        writeBytes(dir / "Yukiwari.ini", old);
        settingsDialogInit();
        EXPECT_EQ(settingsWriteFromDialog(0, 0, 1, "", &PRESENT_CHOICE_DEFAULT), 6);
        PresentChoice choice;
        choice.monitors = MONITORS_PRIMARY;
        choice.modeSwitch = 0;
        EXPECT_EQ(settingsWriteFromDialog(1, 0, 0, "", &choice), 6 + 17 + 14);
        const std::string want = std::string("10030\0", 6) + "monitors=primary\nmodeswitch=no\n";
        EXPECT_EQ(readBytes(dir / "Yukiwari.ini"), std::vector<uint8_t>(want.begin(), want.end()));
    }
}

TEST(SettingsChoices, TablesAndParse) {
    for (int32_t k = 0; k < CHOICE_COUNT; ++k) {
        const ChoiceKey& key = CHOICE_KEYS[k];
        SCOPED_TRACE(key.key);
        EXPECT_EQ(key.fallback, choiceGet(PRESENT_CHOICE_DEFAULT, static_cast<ChoiceId>(k)));
        for (int32_t v = 0; v < key.count; ++v) {
            const std::string line = std::string(key.key) + "=" + key.values[v].name;
            ChoiceId id = CHOICE_COUNT;
            EXPECT_EQ(settingsParseLine(line.data(), line.size(), &id), v);
            EXPECT_EQ(id, k);
            PresentChoice c;
            EXPECT_TRUE(choiceSet(&c, id, v));
            EXPECT_EQ(choiceGet(c, id), v);
            EXPECT_TRUE(key.values[v].textJa[0] && key.values[v].textEn[0]);
        }
        PresentChoice c;
        EXPECT_FALSE(choiceSet(&c, static_cast<ChoiceId>(k), key.count));
        EXPECT_FALSE(choiceSet(&c, static_cast<ChoiceId>(k), -1));
    }
    EXPECT_EQ(settingsParseLine("modeswitch=yes", 14, nullptr), 1);
    EXPECT_EQ(settingsParseLine("modeswitch=yes", 13, nullptr), -1);   // "ye"
    EXPECT_EQ(settingsParseLine(nullptr, 0, nullptr), -1);
}
