// headless.cpp - the headless windowing-and-drawing and timer facilities.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/bitmap.h"
#include "platform/present/presentdiff.h"
#include "platform/present/scalerect.h"

namespace {
HeadlessConfig config;
std::vector<HeadlessEvent> events;
std::vector<uint32_t> windowPixels;
DisplayModeInfo mode{640, 480, 32};
uint32_t clockNow = 0;
void (*armed)() = nullptr;
size_t promptIndex = 0;
bool windowHeld = false, paletteRealised = false;
uint8_t palette[256][4];
bool switchRefused = false;   // full screen asked for 640x480 and the choices said not to switch
BLTshown scaled;               // what the window shows of the scaled picture
std::vector<Rect> scaledRects;

void record(const char* kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0, int32_t f = 0) {
    events.push_back(HeadlessEvent{kind, a, b, c, d, e, f});
}

void currentMode(DisplayModeInfo* out) { *out = mode; }
int enumMode(int32_t index, DisplayModeInfo* out) {
    if (index < 0 || static_cast<size_t>(index) >= config.modes.size()) return 0;
    *out = config.modes[static_cast<size_t>(index)];
    return 1;
}
int changeMode(int32_t w, int32_t h, int32_t depth) {
    const bool toDesktop = w == config.desktopWidth && h == config.desktopHeight;
    if (config.choice.modeSwitch == 0 && w > 0 && h > 0 && !toDesktop) {
        record("mode-refused", w, h, depth);
        switchRefused = true;
        return 1;
    }
    if (toDesktop) switchRefused = false;
    record("mode", w, h, depth);
    if (config.refuseModes) return 0;
    if (w) mode.width = w;
    if (h) mode.height = h;
    if (depth) mode.depth = depth;
    return 1;
}
void desktopMeasure(int32_t* w, int32_t* h, int32_t* depth) {
    *w = config.desktopWidth;
    *h = config.desktopHeight;
    *depth = config.desktopDepth;
}
void paletteRealize(const uint8_t entries[256][4]) {
    record("palette", entries[0][0], entries[255][0]);
    std::memcpy(palette, entries, sizeof palette);
    paletteRealised = true;
}
void paletteRelease() {
    record("palette-release");
    paletteRealised = false;
}
int windowAcquire() {
    windowHeld = true;
    return 1;
}
void windowRelease() { windowHeld = false; }

bool smallWindow() { return config.windowWidth < 640 || config.windowHeight < 480; }

// Whether this presentation puts the whole picture by the choices instead of the form's own copy.
bool byChoice(bool stretch) {
    if (smallWindow()) return false;
    if (switchRefused) return true;
    return stretch && (config.choice.scaling != SCALE_STRETCH || config.choice.filter != FILTER_SHARP);
}

// The picture scaled over the window by the choices, by change; `part` is what the copy named.
void presentByChoice(const SurfaceBits* back, const Rect* part) {
    BLTtarget t{reinterpret_cast<uint8_t*>(windowPixels.data()), config.windowWidth * 4, config.windowWidth,
                config.windowHeight, config.windowWidth, config.windowHeight};
    const Rect dest = BLTscaleRect(config.choice.scaling, config.windowWidth, config.windowHeight, back->width, back->height);
    scaledRects.clear();
    BLTscaleByChange(&scaled, t, back, dest, config.choice.filter, &scaledRects, true, part);
}

// Copies land in the window picture, clipped to it and to the buffer, as a window's drawing context
// would clip them.
int windowCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy) {
    record("copy", r.x, r.y, r.w, r.h, wx, wy);
    if (config.failCopies) return 0;
    if (byChoice(false)) {
        presentByChoice(back, &r);
        return 1;
    }
    BLTforgetShown(&scaled);
    int64_t x0 = std::max<int64_t>({0, r.x, int64_t{r.x} - wx}), y0 = std::max<int64_t>({0, r.y, int64_t{r.y} - wy});
    int64_t x1 = std::min<int64_t>({int64_t{r.x} + r.w, back->width, int64_t{r.x} - wx + config.windowWidth});
    int64_t y1 = std::min<int64_t>({int64_t{r.y} + r.h, back->height, int64_t{r.y} - wy + config.windowHeight});
    if (x1 <= x0) return 1;
    for (int64_t sy = y0; sy < y1; ++sy) {
        const auto* from = reinterpret_cast<const uint32_t*>(back->row0 + static_cast<intptr_t>(sy) * back->stride) + x0;
        const int64_t ty = sy - r.y + wy, tx = x0 - r.x + wx;
        std::memcpy(&windowPixels[static_cast<size_t>(ty * config.windowWidth + tx)], from,
                    static_cast<size_t>(x1 - x0) * 4);
    }
    return 1;
}

int windowStretch(const SurfaceBits* back, int32_t w, int32_t h) {
    record("stretch", 0, 0, w, h);
    if (config.failCopies) return 0;
    if (w <= 0 || h <= 0) return 1;
    if (byChoice(true)) {
        presentByChoice(back, nullptr);
        return 1;
    }
    BLTforgetShown(&scaled);
    for (int32_t y = 0; y < std::min(h, config.windowHeight); ++y) {
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * back->height / h);
        const auto* row = reinterpret_cast<const uint32_t*>(back->row0 + static_cast<intptr_t>(sy) * back->stride);
        for (int32_t x = 0; x < std::min(w, config.windowWidth); ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * back->width / w);
            windowPixels[static_cast<size_t>(y) * static_cast<size_t>(config.windowWidth) + static_cast<size_t>(x)] = row[sx];
        }
    }
    return 1;
}

void windowRaise() {}
void windowShow() {}
void windowMeasure(int32_t* w, int32_t* h) {
    *w = config.windowWidth;
    *h = config.windowHeight;
}
void windowClose(int32_t code) { record("close", code); }
void postQuit(int32_t code) { record("quit", code); }
int askRetryCancel(const char*) {
    // Each prompt uses up one scripted answer; after the last one the result is 0 and promptIndex
    // stays put.
    int answer = promptIndex < config.promptAnswers.size() ? config.promptAnswers[promptIndex++] : 0;
    record("prompt", answer);
    return answer;
}

constexpr PlatformVideo headlessVideo = {
    "headless", HLbitmapCreate, HLbitmapDestroy, HLfillRect, HLblockCopy,
    currentMode, enumMode, changeMode, desktopMeasure, paletteRealize, paletteRelease,
    windowAcquire, windowRelease, windowCopy, windowStretch,
    windowRaise, windowShow, windowMeasure, windowClose, postQuit, askRetryCancel,
};

uint32_t nowMs() { return clockNow; }
void calendarUtc(CalendarTime* out) { *out = config.calendar; }
// The delay is ignored because only HLtimerFire runs the callback. Arming again replaces the
// callback that was waiting.
void armOneShot(uint32_t, void (*callback)()) { armed = callback; }
void shutdownTimer() { armed = nullptr; }

constexpr PlatformTimer headlessTimer = {"headless", nowMs, calendarUtc, armOneShot, shutdownTimer};
}  // namespace

void HLinstall(const HeadlessConfig& c) {
    config = c;
    events.clear();
    windowPixels.assign(static_cast<size_t>(std::max(0, c.windowWidth)) * static_cast<size_t>(std::max(0, c.windowHeight)), 0);
    mode = DisplayModeInfo{c.desktopWidth, c.desktopHeight, c.desktopDepth};
    clockNow = c.clockMs;
    armed = nullptr;
    promptIndex = 0;
    windowHeld = paletteRealised = false;
    switchRefused = false;
    scaled = BLTshown{};
    std::memset(palette, 0, sizeof palette);
    platformVideo = &headlessVideo;
    platformTimer = &headlessTimer;
}

HeadlessConfig& HLconfig() { return config; }
std::vector<HeadlessEvent>& HLevents() { return events; }
const std::vector<uint32_t>& HLwindowPixels() { return windowPixels; }
DisplayModeInfo HLcurrentMode() { return mode; }
bool HLwindowHeld() { return windowHeld; }
bool HLpaletteRealised() { return paletteRealised; }
const uint8_t (&HLpalette())[256][4] { return palette; }

bool HLtimerFire(uint32_t elapsedMs) {
    clockNow += elapsedMs;
    void (*cb)() = armed;
    // Cleared before the call so that the callback can arm the next shot; clearing afterwards
    // would wipe that out.
    armed = nullptr;
    if (!cb) return false;
    cb();
    return true;
}

void HLclockSet(uint32_t ms) { clockNow = ms; }
