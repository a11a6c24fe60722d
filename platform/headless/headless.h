// headless.h - the headless backend: a configurable desktop, a recorded display, a window-sized
// picture that presentation really copies into, a scripted prompt and a virtual millisecond clock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/presentchoice.h"
#include "platform/timer.h"
#include "platform/video.h"

struct HeadlessConfig {
    int32_t desktopWidth = 640, desktopHeight = 480, desktopDepth = 32;
    std::vector<DisplayModeInfo> modes;        // what enumMode offers
    int32_t windowWidth = 640, windowHeight = 480;
    std::vector<int> promptAnswers;            // answers to the Retry/Cancel prompt; then Cancel
    uint32_t clockMs = 0;
    CalendarTime calendar{2026, 12, 5, 18, 12, 0, 0, 0};
    bool failCopies = false;                   // window copies report failure (still recorded, nothing lands)
    bool refuseModes = false;                  // mode changes are recorded and refused (the mode stays)
    // The presentation choices. With others than the defaults, the enlarged stretch, and full screen
    // whose 640x480 switch is not made (modeSwitch 0: "mode-refused"), scale the whole picture over
    // the window by them. The small window keeps its stretch.
    PresentChoice choice{};
};

// One recorded platform request.
struct HeadlessEvent {
    std::string kind;                  // "mode", "mode-refused", "palette", "palette-release", "copy", "stretch", "close",
                                       // "quit", "prompt"
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

void HLinstall(const HeadlessConfig& config);   // resets all headless state and installs both facilities
HeadlessConfig& HLconfig();
std::vector<HeadlessEvent>& HLevents();
const std::vector<uint32_t>& HLwindowPixels();  // windowWidth x windowHeight, top row first
DisplayModeInfo HLcurrentMode();
bool HLwindowHeld();                            // between windowAcquire and windowRelease
bool HLpaletteRealised();                       // between paletteRealize and paletteRelease
const uint8_t (&HLpalette())[256][4];           // the entries last realised

// Virtual clock: advance the clock by `elapsedMs`, then run the armed one-shot callback (if any).
// Returns false when no callback was armed.
bool HLtimerFire(uint32_t elapsedMs);
void HLclockSet(uint32_t ms);
