// lifecycle.cpp - the saver window's start, mouse filter and stop, and the fatal exit.
#include "host/lifecycle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/layouts.h"
#include "engine/files/fileio.h"
#include "engine/graphics/display.h"
#include "engine/graphics/transition.h"
#include "engine/script/script.h"
#include "host/frameguard.h"
#include "host/hoststate.h"
#include "host/settings.h"
#include "platform/timer.h"
#include "platform/video.h"

// Not constinit: the settings keep their file's tail in a std::string, which clang cannot build at
// compile time.
HostRecord hostRecord{};

namespace {
constexpr uint32_t kMouseQuietTicks = 10;   // the mouse is ignored until the tenth callback has begun

intptr_t passOn(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return shellDefaultProc ? shellDefaultProc(window, message, wparam, lparam) : 0;
}

// Everything is built before `active` is set and the clock armed, so no tick sees a half-built engine.
intptr_t saverStart(void* window) {
    frameClock.fullPresentCounter = 0;
    platformVideo->windowRaise();
    host.running = 0;
    host.instance = shellInstance;
    settingsLoad();
    if (shellSettingsOverride) shellSettingsOverride();
    int32_t width = 0, height = 0;
    platformVideo->windowMeasure(&width, &height);
    host.windowWidth = static_cast<uint32_t>(width);
    host.windowHeight = static_cast<uint32_t>(height);
    host.smallWindow = host.windowWidth < 640u || host.windowHeight < 480u ? 1 : 0;
    host.saverWindow = window;
    saverInit();
    frameClock.tickCount = 0;
    host.running = 1;
    host.active = 1;
    frameClock.lastClockTime = platformTimer->nowMs();
    platformTimer->armOneShot(HOST_FRAME_MS, clockTimerProc);
    return 0;
}

// Swallows movement reports until the show has run a little, and the first position seen after that,
// which arrives again whenever the window is shown or the display mode changes.
intptr_t mouseFilter(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!host.running) return 0;
    if (frameClock.tickCount < kMouseQuietTicks) return 1;
    const uint32_t bits = static_cast<uint32_t>(lparam);
    const int32_t x = static_cast<int32_t>(bits & 0xFFFFu);
    const int32_t y = static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(bits >> 16)));
    if (mouseRefX == HOST_NO_MOUSE_REFERENCE || mouseRefY == HOST_NO_MOUSE_REFERENCE) {
        mouseRefX = x;
        mouseRefY = y;
        return 0;
    }
    if (x == mouseRefX && y == mouseRefY) return 0;
    return passOn(window, message, wparam, lparam);
}

// `active` is cleared first; the guard then waits for a tick already under way, and no tick starts
// work again before the engine is released. The clock itself keeps firing and finds nothing to do.
intptr_t saverStop() {
    if (!host.running) return 0;
    host.active = 0;
    {
        FrameGuardExclusive exclusive;
        saverRelease();
    }
    host.running = 0;
    platformVideo->postQuit(1);
    return 0;
}
}  // namespace

intptr_t saverWindowProc(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case HOST_MSG_CREATE: return saverStart(window);
        case HOST_MSG_MOUSEMOVE: return mouseFilter(window, message, wparam, lparam);
        case HOST_MSG_DESTROY: return saverStop();
        default: return passOn(window, message, wparam, lparam);
    }
}

int saverInit() {
    WGLbuildTransitionOrders(SCRrandom);   // still from the generator's fixed start state
    WGLinitDisplay(640, 480, DisplayChoices{settings.fullScreen, settings.enlarged, host.smallWindow,
                                            settings.desktopWidth, settings.desktopHeight, settings.desktopDepth});
    platformVideo->windowShow();
    hostInstallShowContent();
    SCRreset(103, 0);
    SCRwork[0] = settings.scriptParam;
    return 1;
}

void saverRelease() {
    WGLreleaseDisplay();
    SCRreleaseSlots();
}

namespace {
// The prompt waits for the user; a tick asking it steps aside so the saver can still close.
int askRetry(const char* text) {
    const int parked = frameTickPark();
    const int retry = platformVideo ? platformVideo->askRetryCancel(text) : 0;
    if (parked && !frameTickResume()) fatalExit(1);   // stopped meanwhile: the engine is gone
    return retry;
}

// Cancel at the prompt, or a file that opened but could not be read: the saver ends.
void unreadable() { fatalExit(1); }
}  // namespace

void hostInstallShowContent() {
    SCRsetPictureListFill([](int32_t layout, int32_t* work, uint32_t (*random)(uint32_t n)) {
        SHOWfillPictureList(layout, ShowScriptVariables{work, random});
    });
}

void hostInstallFilePolicy() { fileSetPolicy(FilePolicy{askRetry, unreadable}); }

void fatalExit(int32_t code) {
    // A tick calling this holds the frame guard; the close below runs the destroy sequence, which takes
    // the guard, possibly on another thread. This tick never touches the engine again.
    frameGuardAbandon();
    if (host.saverWindow && platformVideo) platformVideo->windowClose(code);
    std::fflush(nullptr);
    // Like the system's process exit: no static destructors while the clock thread may still be alive.
    std::_Exit(1);
}

void hostReset() {
    std::destroy_at(&hostRecord.run);
    std::construct_at(&hostRecord.run);
    hostInstallFilePolicy();
}
