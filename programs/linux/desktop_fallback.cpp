// desktop_fallback.cpp - stands in for the on-screen shell in builds that have none (weak: a real
// desktop backend's definition wins at link time).
#include <cstdio>

#include "platform/desktop.h"

__attribute__((weak)) int desktopMain(int, char**) {
    std::fputs("yukiwari: no desktop backend in this build\n", stderr);
    return 1;
}
