// shell.h - the screen-saver command line: switches S, C, C:n, P n, L n, A n and none.
#pragma once
#include <cstdint>

enum ShellMode : int32_t { SHELL_DIALOG, SHELL_SAVER, SHELL_PREVIEW, SHELL_PASSWORD, SHELL_INVALID };

struct ShellCommand {
    ShellMode mode;
    uint64_t window;   // n for C:n, P n, L n, A n; 0 when absent
    bool hasWindow;
};

ShellCommand shellParseCommandLine(const char* text);   // the text after the program name
