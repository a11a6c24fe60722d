// render_state.cpp - the engine's state as JSON: variables, flags, threads, groups, tile maps,
// surfaces with their pixel hashes and layouts, and every write to the debugger channel.
#include <string>

#include "engine/graphics/compositor.h"
#include "engine/graphics/surface.h"
#include "engine/script/script.h"
#include "host/hoststate.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "render.h"

namespace {
// Builds the engine's state as one JSON text by appending to a single string, and computes the
// hashes that stand for pictures. RENDERstateJson writes keys, commas and brackets by hand and
// leaves numbers, arrays and quoted texts to small helpers. hashSurface serves both the dump and
// RENDERhashBack, so a surface's hash can be compared between the two outputs. The engine's
// globals are only read here.
void appendNumber(std::string& s, int64_t v) { s += std::to_string(v); }

// Debug texts are bytes of the system's code page: control characters and bytes above 0x7E are
// written as \u00XX (each byte one code point), so the output is always valid JSON.
void appendString(std::string& s, const char* text) {
    static const char* hex = "0123456789abcdef";
    s += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c == '\n') {
            s += "\\n";
        } else if (c == '\r') {
            s += "\\r";
        } else if (c == '\t') {
            s += "\\t";
        } else if (c < 0x20 || c > 0x7E) {
            s += "\\u00";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    s += '"';
}

// Each value is widened to 64 bits first, so byte-sized elements print as numbers rather than
// characters. Zero elements give [].
template <typename T>
void appendArray(std::string& s, const T* values, size_t n) {
    s += '[';
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ',';
        appendNumber(s, static_cast<int64_t>(values[i]));
    }
    s += ']';
}

uint64_t hashSurface(const Surface* surface) {
    uint64_t h = RENDER_FNV_OFFSET;
    // The stride is negative when rows lie bottom up in memory. Stepping from row0 by the signed
    // stride still goes from top to bottom, with -2560 putting the second row 2560 bytes before
    // the first, while the length hashed must be positive. The whole stride is hashed, including
    // any padding after the pixels.
    const int32_t rowLength = surface->stride < 0 ? -surface->stride : surface->stride;
    if (!surface->row0 || surface->height <= 0) return h;
    for (int32_t y = 0; y < surface->height; ++y)
        h = RENDERfnv1a(h, surface->row0 + static_cast<intptr_t>(y) * surface->stride, static_cast<size_t>(rowLength));
    return h;
}
}  // namespace

std::string RENDERhex64(uint64_t v) {
    char text[17];
    static const char* hex = "0123456789abcdef";
    // Fills in from the last digit and always makes 16, so 0x1f becomes 000000000000001f and
    // hashes line up in the output.
    for (int i = 15; i >= 0; --i, v >>= 4) text[i] = hex[v & 15];
    text[16] = 0;
    return text;
}

uint64_t RENDERhashBack() {
    const Surface* back = WGLsurface(SURF_BACK);
    // A missing surface gives the same value as an empty one, the FNV start value.
    return back ? hashSurface(back) : RENDER_FNV_OFFSET;
}

uint64_t RENDERhashWindow() {
    const auto& pixels = HLwindowPixels();
    // Hashes the words as they lie in memory, so the result depends on the host's byte order.
    return RENDERfnv1a(RENDER_FNV_OFFSET, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4);
}

std::string RENDERstateJson() {
    std::string s;
    s.reserve(64 * 1024);
    s += "{\"tick\":";
    appendNumber(s, frameClock.tickCount);
    s += ",\"randomState\":";
    appendNumber(s, SCRrandomState);
    s += ",\"work\":";
    appendArray(s, SCRwork, SCR_WORK_COUNT);
    s += ",\"flags\":[";
    for (int i = 0; i < SCR_FLAG_COUNT; ++i) {
        if (i) s += ',';
        // Flags are packed 32 to a word, lowest bit first: flag 37 is bit 5 of word 1.
        s += static_cast<char>('0' + ((SCRflagWords[i / 32] >> (i % 32)) & 1u));
    }
    s += "],\"threads\":[";
    // One marker spans all groups, because the threads form one flat array: a group without
    // threads writes nothing, so the group number cannot decide where a comma goes.
    bool first = true;
    for (int32_t g = 0; g < THR_GROUPS; ++g) {
        for (ScriptThread* t = SCRgroupFirst(g); t; t = SCRgroupNext(t)) {
            if (!first) s += ',';
            first = false;
            s += "{\"group\":";
            appendNumber(s, g);
            s += ",\"members\":";
            appendArray(s, t->m, THR_MEMBERS);
            s += '}';
        }
    }
    s += "],\"groups\":[";
    for (int32_t g = 0; g < THR_GROUPS; ++g) {
        if (g) s += ',';
        appendNumber(s, SCRgroupFlags(g));
    }
    s += "],\"drawTiles\":";
    // sizeof counts bytes, which equals the element count only while a tile is one byte and tiles
    // is a true array.
    appendArray(s, drawTiles.tiles, sizeof drawTiles.tiles);
    s += ",\"drawTilesDirty\":";
    appendNumber(s, drawTiles.dirty);
    s += ",\"presentTiles\":";
    appendArray(s, presentTiles.tiles, sizeof presentTiles.tiles);
    s += ",\"presentTilesDirty\":";
    appendNumber(s, presentTiles.dirty);
    s += ",\"surfaces\":[";
    first = true;
    for (int32_t i = 0; i < WGL_SURFACES; ++i) {
        const Surface* surface = WGLsurface(i);
        // Empty slots are left out, so a surface's place in the array may differ from its number;
        // readers need the index field.
        if (!surface) continue;
        if (!first) s += ',';
        first = false;
        s += "{\"index\":";
        appendNumber(s, i);
        s += ",\"width\":";
        appendNumber(s, surface->width);
        s += ",\"height\":";
        appendNumber(s, surface->height);
        s += ",\"hash\":\"" + RENDERhex64(hashSurface(surface)) + "\",\"layout\":{\"mode\":";
        appendNumber(s, surface->cellMode);
        s += ",\"cellWidth\":";
        appendNumber(s, surface->cellWidth);
        s += ",\"cellHeight\":";
        appendNumber(s, surface->cellHeight);
        s += ",\"columns\":";
        appendNumber(s, surface->columns);
        s += "}}";
    }
    s += "],\"debug\":[";
    // Starts from entry 0 on every call, so with --state-every later lines repeat the earlier
    // entries that the log still holds.
    const size_t count = PLTdebugCount();
    for (size_t i = 0; i < count; ++i) {
        if (i) s += ',';
        appendString(s, PLTdebugEntry(i));
    }
    s += "]}";
    return s;
}
