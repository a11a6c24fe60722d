// render_options.h - the headless render mode's options and their parsing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/timer.h"

struct RenderOptions {
    uint32_t ticks = 600;        // clock callbacks
    uint32_t frameMs = 16;       // virtual milliseconds between callbacks
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string script;          // an SC3 file booted as the show (resource SCRIPT 103)
    std::string baseDir, settingsFile, resources;
    int32_t windowWidth = 640, windowHeight = 480;
    bool hashes = false;
    bool quiet = false;          // the debugger channel is not copied to stderr
    std::string pngDir;
    uint32_t pngEvery = 1;       // drawn frames between pictures
    std::string video;
    std::string stateFile;
    uint32_t stateEvery = 0;     // 0: one object at the end
    bool hasClock = false;
    uint32_t clockMs = 0;
    bool hasCalendar = false;
    CalendarTime calendar{};
};

// Parses argv[1..] (which holds --render). On a bad option returns false with a one-line message.
bool RENDERparseOptions(int argc, char** argv, RenderOptions* out, std::string* error);
// YYYY-MM-DDTHH:MM:SS as a UTC calendar time with its day of the week.
bool RENDERparseCalendar(const char* text, CalendarTime* out);
