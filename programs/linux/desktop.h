// desktop.h - the Linux program's on-screen shell: saver window, preview, XScreenSaver hack, dialog.
#pragma once

// Runs every mode of the Linux program that is not the headless render mode, --help or --version.
// argv is the whole command line. Returns the process exit status.
int desktopMain(int argc, char** argv);
