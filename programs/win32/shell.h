// shell.h - the screen saver's run for one command line, and its configuration dialog.
#pragma once
#include <cstdint>

// The whole run of the program for one command line (the text after the program name). `instance` is
// the module handle given to the program's entry. Returns the exit status.
int W32shellMain(void* instance, const char* commandLine);

// The configuration dialog: dialog 2003, modal, owned by `parent` (may be null). Returns its result.
intptr_t W32runConfigDialog(void* instance, void* parent);
