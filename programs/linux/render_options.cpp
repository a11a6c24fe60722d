// render_options.cpp - parsing the render mode's options: numbers, sizes, the calendar, file paths
// made absolute (the saver changes the current directory when it starts).
#include "render_options.h"

#include <cstring>
#include <filesystem>

namespace {
// Turns the render mode's argument strings into a RenderOptions in a single walk. Each number,
// size or time goes through a strict parser that accepts the whole text or refuses it, takes null
// as a refusal, and writes its output only on success. The walk stops at the first bad option with
// a message, while options read before it stay stored; when an option is repeated, the last value
// wins.
bool parseUnsigned(const char* text, uint32_t* out, uint32_t minimum = 0) {
    if (!text || !*text) return false;
    uint64_t v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        // Checking after each digit keeps v below 2^32 before the next multiplication, so the
        // 64-bit value cannot wrap however long the text is. 4294967295 passes and 4294967296 is
        // refused.
        if (v > 0xFFFFFFFFu) return false;
    }
    if (v < minimum) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

bool parseSize(const char* text, int32_t* w, int32_t* h) {
    // Splits at the first x, so "640x480" gives 640 and 480, while "640x480x2" leaves "480x2",
    // which the digit check refuses.
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    std::string a(text, x), b(x + 1);
    uint32_t uw = 0, uh = 0;
    if (!parseUnsigned(a.c_str(), &uw, 1) || !parseUnsigned(b.c_str(), &uh, 1)) return false;
    // At the limit, 16384 by 16384 pixels of 4 bytes make 2^30 bytes, which still fits a signed
    // 32-bit number.
    if (uw > 16384 || uh > 16384) return false;
    *w = static_cast<int32_t>(uw);
    *h = static_cast<int32_t>(uh);
    return true;
}

std::string absolute(const char* path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// Day of the week, Sunday 0, for the proleptic Gregorian calendar.
uint32_t dayOfWeek(uint32_t y, uint32_t m, uint32_t d) {
    static constexpr uint32_t t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, so a leap day comes last and the
    // month offsets in t hold for every year. For 2024-02-29, y becomes 2023 and the sum is 2023 +
    // 505 - 20 + 5 + 3 + 29 = 2545, which leaves 4, a Thursday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}
}  // namespace

bool RENDERparseCalendar(const char* text, CalendarTime* out) {
    if (!text || std::strlen(text) != 19) return false;
    // Each d stands for a digit and other characters must match exactly. Once this has passed, num
    // can convert by position without checking again.
    const char* pattern = "dddd-dd-ddTdd:dd:dd";
    for (int i = 0; i < 19; ++i) {
        if (pattern[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != pattern[i]) return false;
    }
    auto num = [&](int at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v * 10 + static_cast<uint32_t>(text[at + i] - '0');
        return v;
    };
    // Zeroed first, so the milliseconds, which the text cannot give, are 0.
    CalendarTime c{};
    c.year = num(0, 4);
    c.month = num(5, 2);
    c.day = num(8, 2);
    c.hour = num(11, 2);
    c.minute = num(14, 2);
    c.second = num(17, 2);
    // February is given 29 days here and the leap test below refuses the 29th in other years:
    // 2000-02-29 passes, 1900-02-29 does not. Year 0 is refused as well, which keeps the y - 1 in
    // dayOfWeek from wrapping.
    static constexpr uint32_t days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > days[c.month - 1] ||
        (c.month == 2 && c.day == 29 && !leap) || c.hour > 23 || c.minute > 59 || c.second > 59)
        return false;
    c.dayOfWeek = dayOfWeek(c.year, c.month, c.day);
    *out = c;
    return true;
}

bool RENDERparseOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--render") continue;
        if (arg == "--hashes") {
            o->hashes = true;
            continue;
        }
        if (arg == "--quiet") {
            o->quiet = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto bad = [&](const char* what) {
            *error = value ? "yukiwari: " + arg + " needs " + what + ", not '" + value + "'"
                           : "yukiwari: " + arg + " needs " + what;
            return false;
        };
        bool ok = true;
        if (arg == "--ticks") ok = parseUnsigned(value, &o->ticks);
        else if (arg == "--frame-ms") ok = parseUnsigned(value, &o->frameMs);
        else if (arg == "--seed") ok = (o->hasSeed = parseUnsigned(value, &o->seed));
        else if (arg == "--clock-ms") ok = (o->hasClock = parseUnsigned(value, &o->clockMs));
        else if (arg == "--png-every") ok = parseUnsigned(value, &o->pngEvery, 1);
        else if (arg == "--state-every") ok = parseUnsigned(value, &o->stateEvery, 1);
        else if (arg == "--window") ok = parseSize(value, &o->windowWidth, &o->windowHeight);
        else if (arg == "--calendar") ok = (o->hasCalendar = RENDERparseCalendar(value, &o->calendar));
        else if (arg == "--script" || arg == "--base-dir" || arg == "--settings" || arg == "--png" ||
                 arg == "--video" || arg == "--state" || arg == "--resources") {
            ok = value && *value;
            if (ok) {
                std::string path = absolute(value);
                if (arg == "--script") o->script = path;
                else if (arg == "--base-dir") o->baseDir = path;
                else if (arg == "--settings") o->settingsFile = path;
                else if (arg == "--png") o->pngDir = path;
                else if (arg == "--video") o->video = path;
                else if (arg == "--state") o->stateFile = path;
                else o->resources = path;
            }
        } else {
            *error = "yukiwari: unknown render option '" + arg + "'";
            return false;
        }
        if (!ok) {
            if (arg == "--window") return bad("a size WxH");
            if (arg == "--calendar") return bad("a time YYYY-MM-DDTHH:MM:SS");
            if (arg == "--png-every" || arg == "--state-every") return bad("a number of 1 or more");
            if (arg == "--script" || arg == "--base-dir" || arg == "--settings" || arg == "--png" ||
                arg == "--video" || arg == "--state" || arg == "--resources")
                return bad("a path");
            return bad("an unsigned 32-bit number");
        }
        ++i;
    }
    return true;
}
