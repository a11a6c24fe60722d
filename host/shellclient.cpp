// shellclient.cpp - the lifecycle as a window shell sees it: the saver window's procedure, the slot for
// the shell's own handling, the window drawn into, and the run's figures.
#include "host/shellclient.h"

#include <cstdio>

#include "engine/graphics/compositor.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"

namespace {
void setDefaultProc(ShellProc proc) { shellDefaultProc = proc; }
void* saverWindow() { return host.saverWindow; }
uint32_t ticks() { return frameClock.tickCount.load(); }
uint32_t drawnFrames() { return frameClock.drawnFrames.load(); }
void reportFigures(char* out, size_t size) {
    std::snprintf(out, size, " recomposed=%u partial=%u repeats=%u", WGLcomposeMemoStats.composed,
                  WGLcomposeMemoStats.partial, WGLcomposeMemoStats.repeats);
}

constexpr ShellClient kClient{saverWindowProc, setDefaultProc, saverWindow, ticks, drawnFrames, reportFigures};
}  // namespace

const ShellClient& hostShellClient() { return kClient; }
