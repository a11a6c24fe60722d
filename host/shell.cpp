// shell.cpp - the screen-saver command line: the first character that is not a space, '-' or '/'
// decides, in either case; a window handle follows in decimal.
#include "host/shell.h"

namespace {
// Decimal digits of a window handle; hasWindow says whether there were any.
void readHandle(const char* p, ShellCommand& c) {
    for (; *p >= '0' && *p <= '9'; ++p) {
        c.window = c.window * 10u + static_cast<uint64_t>(*p - '0');
        c.hasWindow = true;
    }
}

const char* skipSpaces(const char* p) {
    while (*p == ' ') ++p;
    return p;
}
}  // namespace

ShellCommand shellParseCommandLine(const char* text) {
    ShellCommand c{SHELL_DIALOG, 0, false};
    if (!text) return c;
    const char* p = text;
    while (*p == ' ' || *p == '-' || *p == '/') ++p;
    const char decider = *p;
    if (decider == 0) return c;
    ++p;
    switch (decider) {
        case 's': case 'S': c.mode = SHELL_SAVER; break;
        case 'c': case 'C':
            c.mode = SHELL_DIALOG;
            if (*p == ':') readHandle(p + 1, c);
            break;
        case 'p': case 'P': case 'l': case 'L':
            c.mode = SHELL_PREVIEW;
            readHandle(skipSpaces(p), c);
            break;
        case 'a': case 'A':
            c.mode = SHELL_PASSWORD;
            readHandle(skipSpaces(p), c);
            break;
        default: c.mode = SHELL_INVALID; break;
    }
    return c;
}
