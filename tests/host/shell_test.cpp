// shell_test.cpp - the screen-saver command line.
#include <gtest/gtest.h>

#include "host/shell.h"

// Leading spaces, '/' and '-' are skipped, then one letter in upper or lower case picks the mode,
// so a bare "A" works too. For p, l and a the window number may follow directly or after spaces.
// hasWindow tells a missing number from a window numbered 0: "/c:" has no digits, so it stays
// false.
TEST(ShellCommandLine, SwitchTable) {
    struct Case {
        const char* text;
        ShellMode mode;
        bool hasWindow;
        uint64_t window;
    } cases[] = {
        {"", SHELL_DIALOG, false, 0},
        {"   ", SHELL_DIALOG, false, 0},
        {"/s", SHELL_SAVER, false, 0},
        {"-S", SHELL_SAVER, false, 0},
        {" -/ -save", SHELL_SAVER, false, 0},   // only the first other character counts
        {"/c", SHELL_DIALOG, false, 0},
        {"/C:1234", SHELL_DIALOG, true, 1234},
        {"/c:", SHELL_DIALOG, false, 0},
        {"/c 1234", SHELL_DIALOG, false, 0},    // only ':' introduces the parent
        {"/p 5678", SHELL_PREVIEW, true, 5678},
        {"/P12", SHELL_PREVIEW, true, 12},
        {"/l   99", SHELL_PREVIEW, true, 99},
        {"/p", SHELL_PREVIEW, false, 0},        // no window: the shell answers -1
        {"/a 77", SHELL_PASSWORD, true, 77},
        {"A", SHELL_PASSWORD, false, 0},
        {"/x", SHELL_INVALID, false, 0},
        {"7", SHELL_INVALID, false, 0},
        {"\t/s", SHELL_INVALID, false, 0},      // a tab is not skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShellCommand r = shellParseCommandLine(c.text);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.hasWindow, c.hasWindow);
        EXPECT_EQ(r.window, c.window);
    }
    // A null command line opens the dialog, just as an empty one does.
    EXPECT_EQ(shellParseCommandLine(nullptr).mode, SHELL_DIALOG);
}
