// options_test.cpp - the desktop command line: hack conventions, overrides, window ids, switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/closerules.h"
#include "programs/linux/desktopoptions.h"

namespace {
bool parse(std::vector<std::string> words, DesktopOptions* o, std::string* error = nullptr) {
    words.insert(words.begin(), "yukiwari");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string e;
    bool ok = DESKparseOptions(static_cast<int>(argv.size()), argv.data(), o, &e);
    if (error) *error = e;
    return ok;
}
}  // namespace

TEST(DesktopOptions, HackConventions) {
    struct Case {
        std::vector<std::string> words;
        const char* env;
        uint64_t expected;
    };
    const Case cases[] = {
        {{"-root"}, nullptr, 77},
        {{"--root"}, "0x2a", 42},
        {{"--root", "--window-id", "0x1a00003"}, "0x2a", 0x1a00003},
        {{"-window-id", "12345"}, nullptr, 12345},
        {{"--window-id=0xff"}, nullptr, 255},
        {{"-root"}, "garbage", 77},
    };
    for (const Case& c : cases) {
        DesktopOptions o;
        ASSERT_TRUE(parse(c.words, &o));
        EXPECT_TRUE(o.hack);
        EXPECT_EQ(DESKhackWindow(o, c.env, 77), c.expected) << c.words[0];
        EXPECT_TRUE(o.shellText.empty());
    }
}

TEST(DesktopOptions, OverridesValuesAndTheRest) {
    DesktopOptions o;
    ASSERT_TRUE(parse({"--no-fullscreen", "--enlarged", "--base-dir", "/tmp/b", "--settings=/tmp/s.ini", "/p", "0x10"}, &o));
    EXPECT_EQ(o.fullScreen, 0);
    EXPECT_EQ(o.enlarged, 1);
    EXPECT_EQ(o.baseDir, "/tmp/b");
    EXPECT_EQ(o.settingsFile, "/tmp/s.ini");
    EXPECT_FALSE(o.hack);
    EXPECT_EQ(o.shellText, "/p 0x10");
    uint64_t n = 0;
    EXPECT_TRUE(DESKswitchArgument(o.shellText, &n));
    EXPECT_EQ(n, 16u);
    DesktopOptions d;
    ASSERT_TRUE(parse({}, &d));
    EXPECT_EQ(d.fullScreen, -1);
    EXPECT_EQ(d.enlarged, -1);
}

// The display choices: words as given, looked up in their lists; a word not in the list is refused.
TEST(DesktopOptions, DisplayChoices) {
    DesktopOptions o;
    ASSERT_TRUE(parse({"--scaling", "fit", "--filter=sharp-smooth", "--monitors", "each", "--modeswitch=no", "/s"}, &o));
    EXPECT_EQ(o.scaling, "fit");
    EXPECT_EQ(o.filter, "sharp-smooth");
    EXPECT_EQ(o.monitors, "each");
    EXPECT_EQ(o.modeSwitch, "no");
    EXPECT_EQ(o.shellText, "/s");
    static constexpr const char* kScaling[] = {"stretch", "fit", "fill", "integer", "centre"};
    int32_t v = 0;
    EXPECT_TRUE(DESKchoice("centre", kScaling, 5, &v));
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(DESKchoice("", kScaling, 5, &v)) << "not given: the settings' choice";
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(DESKchoice("center", kScaling, 5, &v));
    EXPECT_FALSE(DESKchoice("Fit", kScaling, 5, &v));
    std::string error;
    EXPECT_FALSE(parse({"--monitors"}, &o, &error));
    EXPECT_EQ(error, "--monitors needs a value");
}

TEST(DesktopOptions, Errors) {
    DesktopOptions o;
    std::string error;
    EXPECT_FALSE(parse({"-window-id"}, &o, &error));
    EXPECT_NE(error.find("window id"), std::string::npos);
    EXPECT_FALSE(parse({"--window-id", "0xZZ"}, &o, &error));
    EXPECT_FALSE(parse({"--resources"}, &o, &error));
    EXPECT_EQ(error, "--resources needs a value");
}

TEST(DesktopOptions, WindowIdsAndSwitchArguments) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t value;
    };
    const Case ids[] = {{"0", true, 0}, {"123", true, 123}, {"0x1A", true, 26}, {"0X1a", true, 26}, {"", false, 0},
                        {"0x", false, 0}, {"12a", false, 0}, {"-5", false, 0}, {"99999999999999999999", false, 0}};
    for (const Case& c : ids) {
        uint64_t v = 0;
        EXPECT_EQ(DESKparseWindowId(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    const Case switches[] = {{"/c:123", true, 123}, {"-P 0x10", true, 16}, {"/s", false, 0}, {"", false, 0}, {"L 42 x", true, 42}};
    for (const Case& c : switches) {
        uint64_t v = 0;
        EXPECT_EQ(DESKswitchArgument(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CloseRules, SaverClosesOnInputPreviewNever) {
    CloseRules saver{true, 100, 100};
    EXPECT_TRUE(CLOSEjudge(&saver, SHELL_MSG_KEYDOWN, 'a', 0, 0));
    EXPECT_TRUE(CLOSEjudge(&saver, SHELL_MSG_RBUTTONDOWN, 0, 0, 0));
    EXPECT_TRUE(CLOSEjudge(&saver, SHELL_MSG_ACTIVATEAPP, 0, 0, 0));
    EXPECT_FALSE(CLOSEjudge(&saver, SHELL_MSG_ACTIVATEAPP, 1, 0, 0));
    EXPECT_FALSE(CLOSEjudge(&saver, SHELL_MSG_MOUSEWHEEL, 0, 0, 0));
    EXPECT_FALSE(CLOSEjudge(&saver, SHELL_MSG_MOUSEMOVE, 0, 103, 100));   // 3 pixels
    EXPECT_FALSE(CLOSEjudge(&saver, SHELL_MSG_MOUSEMOVE, 0, 102, 98));    // 2 + 2
    EXPECT_TRUE(CLOSEjudge(&saver, SHELL_MSG_MOUSEMOVE, 0, 103, 102));    // 3 + 2
    EXPECT_EQ(saver.refX, 103);   // the reference moves to where the close was asked
    EXPECT_EQ(saver.refY, 102);
    CloseRules preview{false, 0, 0};
    for (uint32_t m : {SHELL_MSG_KEYDOWN, SHELL_MSG_LBUTTONDOWN, SHELL_MSG_ACTIVATEAPP, SHELL_MSG_MOUSEMOVE})
        EXPECT_FALSE(CLOSEjudge(&preview, m, 0, 500, 500));
    EXPECT_EQ(CLOSEpackPoint(5, -2), static_cast<intptr_t>(0xFFFE0005u));
}
