// render.cpp - the headless render mode: the real saver lifecycle on the headless backend, driven by
// the virtual clock, with frame hashes, pictures, video and state dumps as outputs.
#include "render.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/script/script.h"
#include "engine/files/fileio.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"

namespace {
int windowToken;   // the render mode's one "window"
PlatformVideo renderVideo;
const PlatformVideo* headlessVideo = nullptr;

// No one answers the prompt here: its text goes to stderr and the headless backend answers.
int promptOnStderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return headlessVideo->askRetryCancel(text);
}

// The shell's default handling of a close request: its own quit request, then the destroy message.
void closeWindow(int32_t code) {
    headlessVideo->windowClose(code);
    headlessVideo->postQuit(0);
    saverWindowProc(host.saverWindow, HOST_MSG_DESTROY, static_cast<uintptr_t>(code), 0);
}

intptr_t noShellRules(void*, uint32_t, uintptr_t, intptr_t) { return 0; }

// The start measures the window right after it has read the settings: the window picture is then
// presented by the settings' choices (scaling, filter, mode switch).
void measureWindow(int32_t* width, int32_t* height) {
    HLconfig().choice = settings.present;
    headlessVideo->windowMeasure(width, height);
}

uint32_t realClockMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

CalendarTime realCalendar() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    gmtime_r(&ts.tv_sec, &t);
    return CalendarTime{static_cast<uint32_t>(t.tm_year + 1900), static_cast<uint32_t>(t.tm_mon + 1),
                        static_cast<uint32_t>(t.tm_wday), static_cast<uint32_t>(t.tm_mday),
                        static_cast<uint32_t>(t.tm_hour), static_cast<uint32_t>(t.tm_min),
                        static_cast<uint32_t>(t.tm_sec), static_cast<uint32_t>(ts.tv_nsec / 1000000)};
}

class Progress {
public:
    explicit Progress(uint32_t total) : total_(total), shown_(::isatty(2) && total > 0) {}
    void update(uint32_t done) {
        if (!shown_) return;
        const uint32_t permille = static_cast<uint32_t>(uint64_t(done) * 1000 / total_);
        if (permille == last_ && done != total_) return;
        last_ = permille;
        constexpr int kWidth = 40;
        const int filled = static_cast<int>(uint64_t(done) * kWidth / total_);
        std::fprintf(stderr, "\r[%.*s%*s] %u/%u", filled, "########################################",
                     kWidth - filled, "", done, total_);
        if (done == total_) std::fputc('\n', stderr);
    }

private:
    uint32_t total_;
    bool shown_;
    uint32_t last_ = ~0u;
};

// The debugger channel copied to stderr, unless the backend writes it there already (YUKIWARI_DEBUG).
const PlatformDebug* backendDebug = nullptr;
PlatformDebug echoingDebug;
bool backendEchoes = false;
void echoOutput(const char* text) {
    backendDebug->output(text);
    if (text && !backendEchoes) std::fputs(text, stderr);
}
void echoDebugChannel() {
    backendDebug = platformDebug;
    backendEchoes = std::getenv("YUKIWARI_DEBUG") != nullptr;
    echoingDebug = *platformDebug;
    echoingDebug.output = echoOutput;
    platformDebug = &echoingDebug;
}

// A show image that cannot start: empty, or without a label 0 inside it (the boot thread's start).
const char* showImageProblem(const uint8_t* image, uint32_t size) {
    if (!image || size == 0) return "is empty";
    if (size < 8) return "has no label 0";
    const uint32_t label0 = image[4] | image[5] << 8 | image[6] << 16 | uint32_t(image[7]) << 24;
    return label0 < size ? nullptr : "has no label 0";
}

bool writeState(std::FILE* f) {
    const std::string line = RENDERstateJson();
    return std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF &&
           std::fflush(f) == 0;
}
}  // namespace

int RENDERmain(const RenderOptions& o) {
    HeadlessConfig config;
    config.windowWidth = o.windowWidth;
    config.windowHeight = o.windowHeight;
    // The saver window covers the desktop; a preview-sized window sits on a default desktop.
    if (o.windowWidth >= 640 && o.windowHeight >= 480) {
        config.desktopWidth = o.windowWidth;
        config.desktopHeight = o.windowHeight;
    }
    config.clockMs = o.hasClock ? o.clockMs : realClockMs();
    config.calendar = o.hasCalendar ? o.calendar : realCalendar();
    HLinstall(config);
    headlessVideo = platformVideo;
    renderVideo = *platformVideo;
    renderVideo.askRetryCancel = promptOnStderr;
    renderVideo.windowClose = closeWindow;
    renderVideo.windowMeasure = measureWindow;
    platformVideo = &renderVideo;
    shellDefaultProc = noShellRules;
    PLTdebugCapture(true);
    if (!o.quiet) echoDebugChannel();   // show authors see what their inputs did wrong

    if (!o.baseDir.empty()) settingsSetBaseDir(o.baseDir.c_str());
    if (!o.settingsFile.empty()) settingsSetFileOverride(o.settingsFile.c_str());
    hostInstallFilePolicy();
    if (!o.resources.empty()) PLTresourceOverrideDir(o.resources.c_str());
    if (!o.script.empty()) {
        uint32_t size = 0;
        uint8_t* image = fileReadAll(o.script.c_str(), &size);   // Cancel ends the run with status 1
        if (!image) {
            std::fprintf(stderr, "yukiwari: %s is too large for a script image\n", o.script.c_str());
            return 1;
        }
        PLTresourceAdd("SCRIPT", 103, image, size);
        fileFree(image);
    }
    {
        const uint8_t* image = nullptr;
        uint32_t size = 0;
        if (PLTfindResource("SCRIPT", 103, &image, &size)) {
            if (const char* problem = showImageProblem(image, size))
                std::fprintf(stderr, "yukiwari: the show image %s%s: nothing will play\n",
                             o.script.empty() ? "" : (o.script + " ").c_str(), problem);
        }
    }

    std::string error;
    std::FILE* state = nullptr;
    if (!o.stateFile.empty() && !(state = std::fopen(o.stateFile.c_str(), "w"))) {
        std::fprintf(stderr, "yukiwari: cannot write %s\n", o.stateFile.c_str());
        return 1;
    }
    if (!o.pngDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.pngDir, ec);
    }
    RenderVideo video;
    if (!o.video.empty() && !RENDERvideoOpen(&video, o.video, o.windowWidth, o.windowHeight, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (state) std::fclose(state);
        return 1;
    }

    saverWindowProc(&windowToken, HOST_MSG_CREATE, 0, 0);
    // The engine reset seeds the generator and then draws nothing from it before the first tick, so
    // replacing the state here is the same as replacing it right after the seeding.
    if (o.hasSeed) SCRrandomState = o.seed;

    bool ok = true;
    Progress progress(o.ticks);
    uint32_t drawnIndex = 0;
    const auto& window = HLwindowPixels();
    for (uint32_t i = 1; i <= o.ticks && ok; ++i) {
        const uint32_t drawnBefore = frameClock.drawnFrames;
        HLtimerFire(o.frameMs);
        HLevents().clear();   // the headless backend records every copy for tests; a long run keeps none
        if (frameClock.drawnFrames != drawnBefore) {
            if (o.hashes)
                std::printf("frame %u %s %s\n", frameClock.tickCount.load(), RENDERhex64(RENDERhashBack()).c_str(),
                            RENDERhex64(RENDERhashWindow()).c_str());
            if (!o.pngDir.empty() && drawnIndex % o.pngEvery == 0) {
                char name[32];
                std::snprintf(name, sizeof name, "/frame-%06u.png", frameClock.tickCount.load());
                ok = RENDERwritePng(o.pngDir + name, window.data(), o.windowWidth, o.windowHeight, &error);
            }
            ++drawnIndex;
        }
        if (ok && video.pipe && !RENDERvideoFrame(&video, window.data())) {
            error = "yukiwari: ffmpeg stopped taking frames";
            ok = false;
        }
        if (ok && state && o.stateEvery && i % o.stateEvery == 0 && !writeState(state)) {
            error = "yukiwari: cannot write " + o.stateFile;
            ok = false;
        }
        progress.update(i);
    }
    // One object at the end, or the last line when the run did not end on a multiple of --state-every.
    if (ok && state && (!o.stateEvery || o.ticks % o.stateEvery != 0) && !writeState(state)) {
        error = "yukiwari: cannot write " + o.stateFile;
        ok = false;
    }
    saverWindowProc(&windowToken, HOST_MSG_DESTROY, 0, 0);
    if (state && std::fclose(state) != 0 && ok) {
        error = "yukiwari: cannot write " + o.stateFile;
        ok = false;
    }
    if (!RENDERvideoClose(&video) && ok) {
        error = "yukiwari: ffmpeg could not write " + o.video;
        ok = false;
    }
    std::fflush(stdout);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}
