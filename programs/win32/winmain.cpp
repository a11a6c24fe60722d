// winmain.cpp - the process entry of yukiwari.scr: hands the command line to the screen-saver shell.
#include <windows.h>

#include "programs/win32/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return W32shellMain(instance, commandLine);
}
