// gcp_picture.cpp - building a picture block (header, palette, bottom-up rows, alpha plane) from pixels.
#include <algorithm>
#include <cstring>

#include "engine/graphics/gcp.h"

namespace {
// Packs top-down 32-bit pixels into one contiguous block: header, optional 256-entry palette,
// bottom-up rows, then an optional alpha plane. The depth is settled first, because the palette
// size, row stride and every offset follow from it. The block starts zeroed, so row padding and
// unused palette entries need no writes. Header fields are stored low byte first in 16 bits, which
// is why larger dimensions are refused with an empty result.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
}  // namespace

std::vector<uint8_t> GCPmakePictureBlock(const uint32_t* argbTopDown, int w, int h, int depth,
                                         const uint8_t* alphaTopDown, int* depthUsed) {
    if (!argbTopDown || w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF || (depth != 8 && depth != 24)) return {};
    const size_t count = size_t(w) * size_t(h);

    std::vector<uint32_t> colours;
    if (depth == 8) {
        colours.reserve(count);
        // The top byte is masked off, so pixels differing only there share one palette entry.
        for (size_t k = 0; k < count; ++k) colours.push_back(argbTopDown[k] & 0x00FFFFFFu);
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        // An 8-bit index cannot address more than 256 colours, so the picture falls back to
        // 24-bit; depthUsed reports this.
        if (colours.size() > 256) depth = 24;
    }
    if (depthUsed) *depthUsed = depth;

    const size_t bpp = size_t(depth) / 8;
    // Rounds each row up to 4 bytes: 5 pixels at depth 24 take 15 bytes, stored as 16.
    const size_t row = (size_t(w) * bpp + 3) & ~size_t(3);
    const size_t palette = depth == 8 ? 1024 : 0;
    const size_t pixelsAt = GCP_PICTURE_HEADER_SIZE + palette;
    size_t total = pixelsAt + row * size_t(h) + (alphaTopDown ? count : 0);
    if (pixelsAt > 0xFFFF) return {};
    total += total & 1;   // even, so the word code can take the block
    std::vector<uint8_t> block(total, 0);
    uint8_t* b = block.data();
    put16(b + GCP_PIC_DEPTH, uint32_t(depth));
    put16(b + GCP_PIC_PALETTE, GCP_PICTURE_HEADER_SIZE);
    put16(b + GCP_PIC_PIXELS, uint32_t(pixelsAt));
    put16(b + GCP_PIC_WIDTH, uint32_t(w));
    put16(b + GCP_PIC_HEIGHT, uint32_t(h));

    if (depth == 8) {
        for (size_t k = 0; k < colours.size(); ++k) {
            uint8_t* e = b + GCP_PICTURE_HEADER_SIZE + 4 * k;
            e[0] = uint8_t(colours[k]);
            e[1] = uint8_t(colours[k] >> 8);
            e[2] = uint8_t(colours[k] >> 16);
        }
    }
    // Stored rows are bottom-up: stored row k is picture row h - 1 - k.
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = argbTopDown + size_t(y) * size_t(w);
        uint8_t* dst = b + pixelsAt + size_t(h - 1 - y) * row;
        if (depth == 8) {
            for (int x = 0; x < w; ++x) {
                // The sorted list holds every masked pixel, so the search always hits exactly, at
                // an index of at most 255.
                auto it = std::lower_bound(colours.begin(), colours.end(), src[x] & 0x00FFFFFFu);
                dst[x] = uint8_t(it - colours.begin());
            }
        } else {
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = uint8_t(src[x]);
                dst[3 * x + 1] = uint8_t(src[x] >> 8);
                dst[3 * x + 2] = uint8_t(src[x] >> 16);
            }
        }
    }
    // Unlike the colour rows, the alpha plane stays top-down and unpadded, one byte per pixel.
    if (alphaTopDown) std::memcpy(b + pixelsAt + row * size_t(h), alphaTopDown, count);
    return block;
}
