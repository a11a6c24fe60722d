// reader.h - a bounded little-endian reader over an image: every read past the end fails.
#pragma once
#include <cstddef>
#include <cstdint>

struct ByteReader {
    const uint8_t* base;
    size_t size;

    bool u8(size_t off, uint8_t& v) const {
        if (off >= size) return false;
        v = base[off];
        return true;
    }
    bool u16(size_t off, uint16_t& v) const {
        if (off > size || size - off < 2) return false;
        v = static_cast<uint16_t>(base[off] | (base[off + 1] << 8));
        return true;
    }
    bool u32(size_t off, uint32_t& v) const {
        if (off > size || size - off < 4) return false;
        v = base[off] | (base[off + 1] << 8) | (base[off + 2] << 16) | (static_cast<uint32_t>(base[off + 3]) << 24);
        return true;
    }
};
