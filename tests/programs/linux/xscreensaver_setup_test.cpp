// xscreensaver_setup_test.cpp - the program's line added to XScreenSaver's per-user list: first in
// the list, in the daemon's layout, never twice, the rest of the file untouched.
#include <gtest/gtest.h>

#include <string>

#include "programs/linux/xscreensaver_setup.h"

namespace {
// The daemon's layout: the name alone on its line, one entry a line, the last without a backslash.
const std::string kDaemonFile =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "programs:\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tqix --root\t\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:\t10\n";
const std::string kEntry = "\t\t\t\tyukiwari --root\t\t\t\t    \\n\\\n";

std::string after(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}
}  // namespace

TEST(XScreenSaverSetup, AddsTheProgramFirstInTheDaemonsLayout) {
    XSSedit e = XSSaddProgram(kDaemonFile, "", "yukiwari --root");
    ASSERT_TRUE(e.changed);
    const std::string head = "programs:\t\t\t\t\t\t\t      \\\n";
    std::string expected = kDaemonFile;
    expected.insert(expected.find(head) + head.size(), kEntry);
    EXPECT_EQ(e.text, expected);
    // A second run finds it and changes nothing.
    XSSedit again = XSSaddProgram(e.text, "", "yukiwari --root");
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.text, e.text);
}

TEST(XScreenSaverSetup, ListStartingOnTheNameLine) {
    XSSedit e = XSSaddProgram("programs: maze -root \\n\\\n  qix -root\n", "", "/opt/yk/bin/yukiwari --root");
    ASSERT_TRUE(e.changed);
    EXPECT_EQ(e.text, "programs:\t\t\t\t\t\t\t      \\\n\t\t\t\t/opt/yk/bin/yukiwari --root\t\t\t\t    \\n\\\n"
                      "\t\t\t\tmaze -root \\n\\\n  qix -root\n");
}

TEST(XScreenSaverSetup, WithoutAListTheDaemonsDefaultsFollowTheProgram) {
    const std::string appDefaults = "*fade:\tTrue\n"
                                    "*programs:\t\t\t\t\t\t\t      \\\n"
                                    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                    "\t\t\t\tqix --root\t\t\t\t    \\n\n"
                                    "*other:\t1\n";
    const std::string defaults = XSSdefaultPrograms(appDefaults);
    EXPECT_EQ(defaults, "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n\t\t\t\tqix --root\t\t\t\t    \\n\n");
    const std::string list = "programs:\t\t\t\t\t\t\t      \\\n" + kEntry + defaults;
    // No file at all, and a file of other settings.
    EXPECT_EQ(XSSaddProgram("", defaults, "yukiwari --root").text, list);
    EXPECT_EQ(XSSaddProgram("timeout:\t0:05:00", defaults, "yukiwari --root").text, "timeout:\t0:05:00\n" + list);
    // No defaults to be found: the program is the list's only entry, which ends the resource.
    EXPECT_EQ(XSSaddProgram("", "", "yukiwari --root").text,
              "programs:\t\t\t\t\t\t\t      \\\n\t\t\t\tyukiwari --root\t\t\t\t    \\n\n");
}

TEST(XScreenSaverSetup, FindsTheProgramHoweverItIsListed) {
    const struct {
        const char* entry;
        bool listed, disabled;
    } cases[] = {
        {"yukiwari -root", true, false},
        {"  /usr/local/bin/yukiwari --root --no-fullscreen", true, false},
        {"- yukiwari --root", true, true},
        {"-\t\"Snow\" yukiwari --root", true, true},
        {"GL: yukiwari --root", true, false},
        {"- GL: \"Yukiwari\"  /opt/y/yukiwari", true, true},
        {"yukiwari-asm --root", false, false},
        {"maze --root --yukiwari", false, false},
        {"\"yukiwari\" maze --root", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        bool disabled = false;
        EXPECT_EQ(XSSlistsYukiwari(c.entry, &disabled), c.listed);
        if (c.listed) {
            EXPECT_EQ(disabled, c.disabled);
        }
    }
    // Listed but switched off: left so, and said.
    std::string file = kDaemonFile;
    file.insert(file.find("- GL:"), "-\t\t\t\tyukiwari --root\t\t\t\t    \\n\\\n");
    XSSedit e = XSSaddProgram(file, "", "yukiwari --root");
    EXPECT_FALSE(e.changed);
    EXPECT_TRUE(e.disabled);
    EXPECT_EQ(e.text, file);
    // An entry after the list's end belongs to another resource and does not count.
    EXPECT_TRUE(XSSaddProgram(kDaemonFile + "textProgram:\tyukiwari\n", "", "yukiwari --root").changed);
    EXPECT_EQ(after(XSSaddProgram(kDaemonFile, "", "yukiwari --root").text, "qix --root\t\t\t\t    \\n\n"),
              "\npointerHysteresis:\t10\n");
}
