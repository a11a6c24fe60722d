// sample_pictures.h - small well-formed pictures made in memory: packed containers and BMP files, for
// the fuzz entries' worlds and their seed corpora.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graphics/gcp.h"

namespace fuzzing {

// Deterministic pixels 0x00RRGGBB: a gradient with a pattern, so blends have something to mix.
inline std::vector<uint32_t> samplePixels(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = ((uint32_t(x) * 255u / uint32_t(w)) << 16) | ((uint32_t(y) * 255u / uint32_t(h)) << 8) |
                                    ((uint32_t(x ^ y) + seed) & 0xFFu);
    return px;
}

inline std::vector<uint8_t> sampleAlpha(int w, int h) {
    std::vector<uint8_t> a(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = uint8_t((x * 7 + y * 3) & 0xFF);
    return a;
}

// A packed container of a picture block, as the built-in pictures are stored.
inline std::vector<uint8_t> sampleContainer(int w, int h, int depth, bool withAlpha, uint32_t seed, int flags = -1) {
    const std::vector<uint32_t> px = samplePixels(w, h, seed);
    const std::vector<uint8_t> a = sampleAlpha(w, h);
    const std::vector<uint8_t> block = GCPmakePictureBlock(px.data(), w, h, depth, withAlpha ? a.data() : nullptr);
    return GCPpack(block.data(), uint32_t(block.size()), flags);
}

inline void putU16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
inline void putU32(std::vector<uint8_t>& b, uint32_t v) { putU16(b, v & 0xFFFF), putU16(b, v >> 16); }

// A bottom-up BMP file of 8 (with a palette) or 24 bits.
inline std::vector<uint8_t> sampleBmp(int w, int h, int depth) {
    const uint32_t rowLength = (uint32_t(w) * uint32_t(depth) / 8 + 3) & ~3u;
    const uint32_t paletteBytes = depth == 8 ? 1024 : 0;
    const uint32_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> b = {'B', 'M'};
    putU32(b, offset + rowLength * uint32_t(h)), putU32(b, 0), putU32(b, offset);
    putU32(b, 40), putU32(b, uint32_t(w)), putU32(b, uint32_t(h)), putU16(b, 1), putU16(b, uint32_t(depth));
    putU32(b, 0), putU32(b, rowLength * uint32_t(h)), putU32(b, 0), putU32(b, 0), putU32(b, 0), putU32(b, 0);
    for (uint32_t i = 0; i < paletteBytes / 4; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
    for (int y = 0; y < h; ++y) {
        const size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            if (depth == 8) b.push_back(uint8_t(x + y));
            else b.insert(b.end(), {uint8_t(x), uint8_t(y), uint8_t(x * y)});
        }
        b.resize(start + rowLength, 0);
    }
    return b;
}

}  // namespace fuzzing
