// xscreensaver_setup.h - yukiwari --xscreensaver-setup: the program's line added to the `programs:`
// list of XScreenSaver's per-user file, in the daemon's own layout, once, with a backup.
#pragma once
#include <string>

struct XSSedit {
    std::string text;        // the file's new contents
    bool changed = false;    // false: the program was listed already
    bool disabled = false;   // ... but switched off (a '-' before it)
};

// The file's text with `command` added as the first entry of its `programs:` list. `file` is empty
// when there is no file; `defaults` is the value of the daemon's built-in `*programs:` list (its
// lines after the name), which a file without a list of its own would have had.
XSSedit XSSaddProgram(const std::string& file, const std::string& defaults, const std::string& command);
// The value lines of the `*programs:` resource in the daemon's application defaults.
std::string XSSdefaultPrograms(const std::string& appDefaults);
// Whether a program line runs yukiwari (by the command's file name), and whether it is switched off.
bool XSSlistsYukiwari(const std::string& entry, bool* disabled);

// The whole command: ~/.xscreensaver read, backed up as ~/.xscreensaver.bak and replaced. Prints
// what it did; returns the exit status.
int XSSsetup();
