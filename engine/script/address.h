// address.h - the 32-bit encoding of thread references and script addresses, and access through them.
#pragma once
#include <cstdint>

#include "engine/script/state.h"

// Scripts keep references in 32-bit members, so on any build they are numbers, never raw pointers.
//   0                                     nothing
//   0x00100000 + 260 x record + 4 x i     member i of thread record `record`: pool records 0..1023,
//                                         then head and tail sentinels of group g at 1024 + 2g, 1025 + 2g
//   (entry + 1) << 24 | offset            byte `offset` of image-table entry 0..254 (images < 16 MiB)
// The two ranges never overlap: the record range ends below 0x00200000.
inline constexpr uint32_t SCR_THREAD_BASE = 0x00100000;
inline constexpr uint32_t SCR_RECORD_BYTES = THR_MEMBERS * 4;
inline constexpr uint32_t SCR_RECORD_RANGE = SCR_RECORDS * SCR_RECORD_BYTES;
inline constexpr uint32_t SCR_IMAGE_SPAN = 1u << 24;
static_assert(SCR_THREAD_BASE + SCR_RECORD_RANGE < SCR_IMAGE_SPAN);


inline uint32_t SCRimageAddress(int entry, uint32_t offset) {
    return (static_cast<uint32_t>(entry + 1) << 24) | offset;
}

// The bytes at a script address inside a live image, and how many remain to the image's end;
// nullptr for anything else (0, a thread record, a dead image, past the end).
inline const uint8_t* SCRimageSpan(uint32_t address, uint32_t* available) {
    uint32_t entry = (address >> 24) - 1u;   // the record range (top byte 0) wraps to a huge entry
    if (entry >= static_cast<uint32_t>(SCR_IMAGE_ENTRIES)) return nullptr;
    const ScriptImage& im = SCRimages[entry];
    uint32_t offset = address & (SCR_IMAGE_SPAN - 1);
    if (!im.bytes || offset >= im.size) return nullptr;
    *available = im.size - offset;
    return im.bytes + offset;
}

// 32-bit little-endian values at a byte position: inside a live image or the thread records.
// Writes reach only file images and live pool records (resource memory is read-only, and free
// records and sentinels hold the engine's own links). Both return 0 when refused.
int SCRread32(uint32_t address, int32_t* value);
int SCRwrite32(uint32_t address, int32_t value);
