// gcp.cpp - the container's scrambling, its header checks and GCPunpack.
#include "engine/graphics/gcp.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {
uint32_t loadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void storeWord(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
uint16_t loadHalf(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

void GCPscramble(uint8_t* buffer, uint32_t length) {
    // A final word cut short by the length is scrambled as if its missing bytes were zero.
    if (length % 4) std::memset(buffer + length, 0, 4 - length % 4);
    const uint32_t add = length + GCP_SCRAMBLE_K;
    for (uint64_t o = 0; o < length; o += 4) storeWord(buffer + o, loadWord(buffer + o) + add);
}

void GCPunscramble(uint8_t* buffer, uint32_t length) {
    // Bytes below the length come out right whatever the padding holds: low bytes of a difference
    // depend only on low bytes of its operands.
    const uint32_t sub = length + GCP_SCRAMBLE_K;
    uint64_t o = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four words at a time, which the compiler turns into one vector subtraction.
        for (; o + 16 <= length; o += 16) {
            uint32_t w[4];
            std::memcpy(w, buffer + o, 16);
            for (uint32_t& v : w) v -= sub;
            std::memcpy(buffer + o, w, 16);
        }
    }
    for (; o < length; o += 4) storeWord(buffer + o, loadWord(buffer + o) - sub);
}

uint32_t GCPresourceLength(const uint8_t* resource, uint32_t resourceSize) {
    if (!resource || resourceSize < 4) return 0;
    uint32_t length = loadWord(resource) - GCP_MAGIC - GCP_SCRAMBLE_K;
    return length <= resourceSize ? length : 0;
}

uint32_t GCPannouncedLength(const uint8_t* scrambled, uint32_t length) {
    if (!scrambled || length < GCP_HEADER_SIZE) return 0;
    return loadWord(scrambled + 8) - (length + GCP_SCRAMBLE_K);
}

void GCPfree(GcpBlock& block) {
    std::free(block.data);
    block.data = nullptr;
    block.length = 0;
}

GcpBlock GCPunpack(uint8_t* buffer, uint32_t length) {
    if (!buffer || length < GCP_HEADER_SIZE) return {};
    GCPunscramble(buffer, length);
    if (loadWord(buffer) != GCP_MAGIC || loadHalf(buffer + 4) > GCP_MAX_VERSION) return {};
    const uint16_t flags = loadHalf(buffer + 6);
    if (flags & GCP_FLAG_BYTES) return GCPexpandBytes(buffer, length);
    if (flags & GCP_FLAG_WORDS) return GCPexpandWords(buffer, length);
    // Stored: the block must lie inside the container.
    const uint32_t n = loadWord(buffer + 8);
    if (n > length - GCP_HEADER_SIZE) return {};
    auto* data = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
    if (!data) return {};
    std::memcpy(data, buffer + GCP_HEADER_SIZE, n);
    return GcpBlock{data, n};
}
