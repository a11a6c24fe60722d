// desktopoptions.h - the desktop program's command line: the screen-saver switches, the hack
// conventions of X screen-saver daemons (-root, -window-id), and the program's own long options.
#pragma once
#include <cstdint>
#include <string>

struct DesktopOptions {
    bool hack = false;          // -root or -window-id given: draw into a window of the daemon
    bool hasWindowId = false;
    uint64_t windowId = 0;
    int32_t fullScreen = -1, enlarged = -1;   // --fullscreen, --no-fullscreen, ...; -1 keeps the settings
    std::string baseDir, settingsFile, resourcesDir;
    // --scaling, --filter, --monitors, --modeswitch: presentation choices in place of the settings'.
    std::string scaling, filter, monitors, modeSwitch;
    std::string shellText;      // every other word, joined by spaces: the screen-saver switches
};

// Returns false with a one-line message in *error for an option without its value or a bad id.
bool DESKparseOptions(int argc, char** argv, DesktopOptions* out, std::string* error);
// Looks a choice's word up in its list of names (index = value); -1 for an empty word.
// Returns false for a word not in the list.
bool DESKchoice(const std::string& word, const char* const* names, int count, int32_t* out);
// A window id: decimal digits, or hexadecimal after 0x. Returns false for anything else.
bool DESKparseWindowId(const char* text, uint64_t* out);
// The window a hack draws into: the -window-id, else $XSCREENSAVER_WINDOW, else the root window.
uint64_t DESKhackWindow(const DesktopOptions& o, const char* envWindow, uint64_t root);
// The number after a screen-saver switch ("P 0x1a00003", "/c:123"), decimal or hexadecimal.
bool DESKswitchArgument(const std::string& shellText, uint64_t* out);
// The switch as typed ("/p", "--frobnicate"), and the word after its letter ("0x1a00003", "abc").
std::string DESKswitchName(const std::string& shellText);
std::string DESKswitchValue(const std::string& shellText);
