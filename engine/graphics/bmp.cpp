// bmp.cpp - BMP files as tools write them: any information header of 40 bytes or more, the palette
// after it, 1-, 4-, 8- and 24-bit rows bottom-up or top-down, and RLE8 and RLE4 decoded with bounds.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/picture.h"
#include "engine/graphics/surface.h"

namespace {
constexpr size_t FILE_HEADER = 14;
constexpr uint32_t INFO_HEADER_MIN = 40;   // 12-byte OS/2 headers (16-bit sizes, 3-byte palette) are refused
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2;

uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

// Palette-based pictures are handed on as one byte an index, rows bottom-up like 8-bit files.
struct IndexRows {
    uint8_t* bytes;
    int32_t width, height, rowLength;
    void put(int64_t x, int64_t y, uint8_t v) {
        if (x >= 0 && x < width && y >= 0 && y < height) bytes[size_t(y) * size_t(rowLength) + size_t(x)] = v;
    }
};

// RLE8 and RLE4: runs (count, value), escapes 0 0 end of line, 0 1 end of picture, 0 2 dx dy move,
// 0 n an absolute run of n pixels padded to a 16-bit boundary. Rows count up from the bottom.
// Everything is clipped to the picture; pixels no command reaches keep index 0. Each command takes
// at least two bytes, so the walk ends within the data.
void decodeRle(const uint8_t* p, size_t n, bool nibbles, IndexRows& out) {
    int64_t x = 0, y = 0;
    size_t i = 0;
    auto pixel = [&](uint8_t value, int64_t k) -> uint8_t {
        if (!nibbles) return value;
        return (k & 1) ? value & 0x0F : value >> 4;
    };
    while (i + 1 < n && y < out.height) {
        const uint8_t count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {   // a run past the row end is cut there
            for (int64_t k = 0; k < count; ++k, ++x) out.put(x, y, pixel(value, k));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 1 >= n) return;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {
            const size_t bytes = nibbles ? (size_t(value) + 1) / 2 : value;
            if (bytes > n - i) return;
            for (int64_t k = 0; k < value; ++k, ++x) {
                const uint8_t b = p[i + size_t(nibbles ? k / 2 : k)];
                out.put(x, y, pixel(b, k));
            }
            i += (bytes + 1) & ~size_t(1);
        }
    }
}

// Uncompressed 1- and 4-bit rows (each a multiple of 4 bytes), bottom-up in the file.
void expandPacked(const uint8_t* rows, int32_t bits, uint64_t stored, IndexRows& out) {
    const uint32_t mask = (1u << bits) - 1;
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = rows + uint64_t(y) * stored;
        for (int32_t x = 0; x < out.width; ++x) {
            const uint64_t bit = uint64_t(x) * uint64_t(bits);
            out.put(x, y, uint8_t((row[bit / 8] >> (8 - bits - bit % 8)) & mask));
        }
    }
}
}  // namespace

bool WGLdescribeBmp(const uint8_t* file, size_t size, PictureDescription& out) {
    out.owned = nullptr;
    out.alpha = nullptr;
    if (!file || size < FILE_HEADER + INFO_HEADER_MIN) return false;
    const uint32_t headerSize = u32(file + 14);
    if (headerSize < INFO_HEADER_MIN || headerSize > size - FILE_HEADER) return false;
    const int32_t bits = int32_t(u16(file + 28));
    const uint32_t compression = u32(file + 30);
    const int32_t width = int32_t(u32(file + 18));
    const int32_t rawHeight = int32_t(u32(file + 22));
    const bool topDown = rawHeight < 0;
    if (width < 1 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    const bool rle = (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4);
    if (!rle && (compression != BI_RGB || (bits != 1 && bits != 4 && bits != 8 && bits != 24))) return false;
    if (rle && topDown) return false;   // run-length rows always count from the bottom

    // The palette follows the information header: 2^bits entries, or as many as the file says.
    std::memset(out.palette, 0, sizeof out.palette);
    if (bits <= 8) {
        uint32_t entries = u32(file + 46);
        if (entries == 0 || entries > (1u << bits)) entries = 1u << bits;
        const size_t at = FILE_HEADER + headerSize;
        std::memcpy(out.palette, file + at, std::min<size_t>(size_t(entries) * 4, size - at));
    }

    const uint64_t rowsAt = u32(file + 10);
    if (rowsAt > size) return false;
    const uint64_t stored = (uint64_t(width) * uint64_t(bits) + 31) / 32 * 4;
    if (!rle && stored * uint64_t(height) > size - rowsAt) return false;
    out.width = width;
    out.height = height;
    out.depth = bits == 24 ? 24 : 8;
    out.rowLength = WGLrowLength(width, out.depth);
    if (out.rowLength == 0) return false;
    // The surface this becomes must fit in the pixel memory left, and so must any expanded copy.
    const uint64_t copyBytes = uint64_t(out.rowLength) * uint64_t(height);
    if (uint64_t(width) * uint64_t(height) * 4 > uint64_t(std::max<int64_t>(WGLpixelRoom(), 0))) return false;
    if (bits == 24 || (bits == 8 && !rle)) {
        if (!topDown) {
            out.rows = file + rowsAt;
            return true;
        }
        // Top-down rows are turned round into a bottom-up copy.
        out.owned = static_cast<uint8_t*>(std::malloc(copyBytes));
        if (!out.owned) return false;
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(out.owned + uint64_t(height - 1 - y) * uint64_t(out.rowLength), file + rowsAt + uint64_t(y) * stored,
                        size_t(out.rowLength));
        out.rows = out.owned;
        return true;
    }
    out.owned = static_cast<uint8_t*>(std::calloc(copyBytes, 1));
    if (!out.owned) return false;
    IndexRows rows{out.owned, width, height, out.rowLength};
    if (rle) {
        decodeRle(file + rowsAt, size_t(size - rowsAt), bits == 4, rows);
    } else if (topDown) {
        for (int32_t y = 0; y < height; ++y) {
            IndexRows one{out.owned + uint64_t(height - 1 - y) * uint64_t(out.rowLength), width, 1, out.rowLength};
            expandPacked(file + rowsAt + uint64_t(y) * stored, bits, stored, one);
        }
    } else {
        expandPacked(file + rowsAt, bits, stored, rows);
    }
    out.rows = out.owned;
    return true;
}

void WGLreleaseDescription(PictureDescription& picture) {
    std::free(picture.owned);
    picture.owned = nullptr;
}
