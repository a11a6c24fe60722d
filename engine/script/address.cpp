// address.cpp - 32-bit reads and writes at script addresses and thread references, bounds-checked.
#include "engine/script/address.h"

#include "engine/script/threads.h"

namespace {
// Byte k of the record range, seen as little-endian members whatever the host's byte order.
uint8_t recordByte(uint32_t k) {
    // For k = 265 this picks record 1, member 1, and the shift below then takes that member's byte
    // 1.
    uint32_t word = static_cast<uint32_t>(SCRrecords[k / SCR_RECORD_BYTES].m[(k % SCR_RECORD_BYTES) / 4]);
    return static_cast<uint8_t>(word >> (8 * (k % 4)));
}
}  // namespace

int SCRread32(uint32_t address, int32_t* value) {
    uint32_t available = 0;
    if (const uint8_t* p = SCRimageSpan(address, &available)) {
        if (available < 4) return 0;
        *value = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
        return 1;
    }
    // An address below the base wraps to a huge k, so the single range test refuses it along with
    // image addresses that had no live bytes.
    uint32_t k = address - SCR_THREAD_BASE;
    if (k >= SCR_RECORD_RANGE || SCR_RECORD_RANGE - k < 4) return 0;
    if (k % 4 == 0) {
        *value = SCRrecords[k / SCR_RECORD_BYTES].m[(k % SCR_RECORD_BYTES) / 4];
        return 1;
    }
    // An unaligned value is put together from two neighbouring members, which may belong to two
    // different records.
    uint32_t v = 0;
    for (uint32_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(recordByte(k + b)) << (8 * b);
    *value = static_cast<int32_t>(v);
    return 1;
}

int SCRwrite32(uint32_t address, int32_t value) {
    uint32_t entry = (address >> 24) - 1u;
    if (entry < static_cast<uint32_t>(SCR_IMAGE_ENTRIES)) {
        ScriptImage& im = SCRimages[entry];
        uint32_t offset = address & (SCR_IMAGE_SPAN - 1);
        // Resource images have no owned buffer, so they can be read but a write to them is refused
        // here.
        if (!im.owned || !im.bytes || offset >= im.size || im.size - offset < 4) return 0;
        uint32_t v = static_cast<uint32_t>(value);
        for (uint32_t b = 0; b < 4; ++b) im.owned[offset + b] = static_cast<uint8_t>(v >> (8 * b));
        return 1;
    }
    uint32_t k = address - SCR_THREAD_BASE;
    if (k >= SCR_RECORD_RANGE || SCR_RECORD_RANGE - k < 4) return 0;
    uint32_t record = k / SCR_RECORD_BYTES;
    if (record >= static_cast<uint32_t>(THR_POOL_SIZE) || !SCRthreadLive[record]) return 0;
    // With k = 258 the last byte is 261, in record 1, so the write is refused rather than spilling
    // into a neighbour that may be free.
    if ((k + 3) / SCR_RECORD_BYTES != record) return 0;   // the four bytes lie in one live record
    if (k % 4 == 0) {
        SCRrecords[record].m[(k % SCR_RECORD_BYTES) / 4] = value;
        return 1;
    }
    for (uint32_t b = 0; b < 4; ++b) {
        uint32_t at = k + b;
        // Each pass replaces one byte and keeps the other three: k = 6 changes the upper half of
        // member 1 and the lower half of member 2.
        uint32_t& word = reinterpret_cast<uint32_t&>(SCRrecords[record].m[(at % SCR_RECORD_BYTES) / 4]);
        uint32_t shift = 8 * (at % 4);
        word = (word & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) >> (8 * b)) & 0xFFu) << shift;
    }
    return 1;
}
