// desktop_fallback.cpp - stands in for the on-screen shell in builds that have none (the build compiles
// it in place of desktopmain.cpp when there is no desktop backend).
#include <cstdio>

#include "programs/linux/desktop.h"

int desktopMain(int, char**) {
    std::fputs("yukiwari: no desktop backend in this build\n", stderr);
    return 1;
}
