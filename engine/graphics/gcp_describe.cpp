// gcp_describe.cpp - reading a decoded picture block: header fields, palette, rows and alpha plane
// checked against the block's size.
#include <algorithm>
#include <cstring>

#include "engine/graphics/gcp.h"

namespace {
constexpr size_t PALETTE_BYTES = 1024;

uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Rows are padded to whole 32-bit words; 0 when the length does not fit a signed 32-bit value.
int32_t storedRowLength(int32_t width, int32_t depth) {
    const int64_t bits = int64_t(width) * depth;
    const int64_t bytes = (bits + 31) / 32 * 4;
    return bytes <= INT32_MAX ? int32_t(bytes) : 0;
}
}  // namespace

bool GCPdescribeRows(const uint8_t* base, size_t size, uint64_t paletteAt, uint64_t rowsAt, PictureDescription& out) {
    // The palette is copied so that any index reads inside: a source may hold fewer than 256 entries.
    std::memset(out.palette, 0, sizeof out.palette);
    if (paletteAt < size) std::memcpy(out.palette, base + paletteAt, std::min<uint64_t>(PALETTE_BYTES, size - paletteAt));
    if (out.depth != 8 && out.depth != 24) return false;
    if (out.width < 1 || out.height < 1) return false;
    out.rowLength = storedRowLength(out.width, out.depth);
    if (out.rowLength == 0 || rowsAt > size) return false;
    if (uint64_t(out.rowLength) * uint64_t(out.height) > size - rowsAt) return false;
    out.rows = base + rowsAt;
    out.alpha = nullptr;
    out.owned = nullptr;
    return true;
}

bool GCPdescribeBlock(const uint8_t* block, size_t size, bool withAlpha, PictureDescription& out) {
    if (!block || size < GCP_PIC_HEIGHT + 2) return false;
    out.depth = int32_t(u16(block + GCP_PIC_DEPTH));
    out.width = int32_t(u16(block + GCP_PIC_WIDTH));
    out.height = int32_t(u16(block + GCP_PIC_HEIGHT));
    if (!GCPdescribeRows(block, size, u16(block + GCP_PIC_PALETTE), u16(block + GCP_PIC_PIXELS), out)) return false;
    if (withAlpha) {
        // The plane follows header, palette and rows whatever the offset fields say.
        const uint64_t at = GCP_PICTURE_HEADER_SIZE + (out.depth == 8 ? PALETTE_BYTES : 0) +
                            uint64_t(out.height) * uint64_t(out.rowLength);
        const uint64_t bytes = uint64_t(out.width) * uint64_t(out.height);
        if (at > size || bytes > size - at) return false;
        out.alpha = block + at;
    }
    return true;
}

void GCPpictureToRgb(const PictureDescription& picture, uint32_t* rgbTopDown) {
    for (int32_t y = 0; y < picture.height; ++y) {
        // Stored rows are bottom-up: the top picture row is the last one.
        const uint8_t* s = picture.rows + intptr_t(picture.height - 1 - y) * picture.rowLength;
        uint32_t* t = rgbTopDown + size_t(y) * size_t(picture.width);
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.depth == 8) {
                const uint8_t* c = picture.palette + 4 * s[x];
                t[x] = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
            } else {
                const uint8_t* c = s + 3 * x;
                t[x] = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
            }
        }
    }
}
