// gcp.h - the GCP picture container: scrambling, header checks, the byte and word codes, and the encoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Container, L bytes: every 32-bit little-endian word at offset 0, 4, ... below L is stored as
// (plain + L + GCP_SCRAMBLE_K) mod 2^32; a last short word is taken as zero-padded. A resource's L
// comes from its first stored word, whose plain value is always GCP_MAGIC. Unscrambled:
//   offset  0, 4 bytes   magic "CPS\0"
//           4, 2         version, at most 100
//           6, 2         flags: bit 0 byte code, bit 1 word code (bit 0 wins), neither: stored
//           8, 4         decoded length n of the picture block
//          12, 4         not read
//          16, L - 16    payload: the coded or stored picture block
//
// Byte code: a control byte c, then its operands; c >> 6 selects the command.
//   00 literal   count (c & 0x1F) + 1, + (e << 5) if c & 0x20   [e] then count bytes   1..8192
//   01 pattern   length (c & 0x3F) + 2                          r then length bytes    r + 1 times
//   10 back-ref  length ((c >> 2) & 0x0F) + 2                   d; distance (c & 3) * 256 + d + 1
//   11 fill      count (c & 0x1F) + 2, + (e << 5) if c & 0x20   [e] then one byte      2..8193
// Word code: the same four commands on 16-bit little-endian units, control word w, w >> 14 selects.
//   00 literal   count (w & 0x3FFF) + 1                         count words
//   01 pattern   length ((w >> 9) & 0x1F) + 2, repeated (w & 0x1FF) + 1 times    length words
//   10 back-ref  length ((w >> 10) & 0x0F) + 2, distance (w & 0x3FF) + 1 words   no operand
//   11 fill      count (w & 0x3FFF) + 2                         one word
// Back-references copy unit by unit, so a distance below the length repeats (distance 1, length 5:
// the last unit five times). Decoding ends once more than n bytes are written: the command running
// past n still writes the unit at position n (one unit beyond), which the spare bytes take.
//
// Picture block (unsigned 16-bit fields): 6 depth, 8 palette offset, 10 pixel offset, 12 width,
// 14 height; 20 bytes in all. Palette 4 bytes an entry (B, G, R, unused), 16 entries at depth 4, 256
// at 8; rows bottom-up, each padded to 4 bytes; the alpha plane (width bytes a row, top row first,
// unpadded) starts at 20 + palette + height * row length, whatever the offsets say.

// The scramble constant shared by every reader and writer of containers.
inline constexpr uint32_t GCP_SCRAMBLE_K = 0x59554B49u;
inline constexpr uint32_t GCP_MAGIC = 0x00535043u;   // "CPS\0" little-endian
inline constexpr uint32_t GCP_SPARE = 1000;          // spare bytes after a decoded block
inline constexpr uint16_t GCP_FLAG_BYTES = 1, GCP_FLAG_WORDS = 2;
inline constexpr uint32_t GCP_HEADER_SIZE = 16;      // container header before the payload
inline constexpr uint16_t GCP_MAX_VERSION = 100;
inline constexpr uint32_t GCP_PICTURE_HEADER_SIZE = 20;

// Field offsets of the picture block header (all unsigned 16-bit little-endian).
inline constexpr uint32_t GCP_PIC_DEPTH = 6, GCP_PIC_PALETTE = 8, GCP_PIC_PIXELS = 10,
                          GCP_PIC_WIDTH = 12, GCP_PIC_HEIGHT = 14;

struct GcpBlock {
    uint8_t* data;    // heap block of at least `length` (+ spare) zero-filled bytes; free with GCPfree
    uint32_t length;  // decoded length n
};

// Unscrambles `buffer` in place (it must extend to a multiple of 4 at or above `length`), checks the
// header and decodes. Fails (data = nullptr) on a bad magic, a version above 100, a command reading
// past `length`, or a back-reference before the start of the output.
GcpBlock GCPunpack(uint8_t* buffer, uint32_t length);
void GCPfree(GcpBlock& block);
// The decoded length a container of `length` scrambled bytes announces (its word at offset 8 after
// unscrambling), read before anything is decoded; 0 for fewer than 16 bytes.
uint32_t GCPannouncedLength(const uint8_t* scrambled, uint32_t length);
// The container length of a resource, from its first stored word; 0 when it exceeds `resourceSize`.
uint32_t GCPresourceLength(const uint8_t* resource, uint32_t resourceSize);
void GCPscramble(uint8_t* buffer, uint32_t length);     // buffer padded to a multiple of 4
void GCPunscramble(uint8_t* buffer, uint32_t length);
// The two codes, on an unscrambled container of `length` bytes whose header has been checked.
// The block holds n + GCP_SPARE bytes; a corrupt payload gives data = nullptr.
GcpBlock GCPexpandBytes(const uint8_t* container, uint32_t length);
// The byte code command by command, as the table above reads: the reference that GCPexpandBytes, which
// copies whole blocks where the output has room, matches byte for byte, spare bytes included.
GcpBlock GCPexpandBytesExact(const uint8_t* container, uint32_t length);
// The byte code decoders one by one, for tests and benchmarks: the exact one, 16-byte blocks (CPUs
// with SSSE3) and 32-byte blocks (AVX2). GCPexpandBytes takes the widest this CPU runs. An
// unavailable one returns data = nullptr.
enum class GcpBytesPath : uint8_t { Exact, Blocks16, Blocks32 };
bool GCPbytesPathAvailable(GcpBytesPath path);
GcpBlock GCPexpandBytesOn(GcpBytesPath path, const uint8_t* container, uint32_t length);
GcpBlock GCPexpandWords(const uint8_t* container, uint32_t length);

// Encoder: a scrambled container holding `block`, coded with whichever of byte code, word code
// (even lengths) or stored form is smallest; `forceFlags` >= 0 forces 0 (stored), 1 or 2.
// Empty for blocks of GCP_PACK_LIMIT bytes or more, and for the word code on an odd length.
inline constexpr uint32_t GCP_PACK_LIMIT = 1u << 30;
std::vector<uint8_t> GCPpack(const uint8_t* block, uint32_t length, int forceFlags = -1);

// A picture block from 32-bit pixels (0x??RRGGBB, top row first): the 20-byte header, the palette
// (depth 8), the bottom-up rows and, when `alphaTopDown` is given, the alpha plane (top row first).
// Depth 8 falls back to 24 when the picture has more than 256 colours; `depthUsed` tells which.
// Empty on a width or height outside 1..65535 or a depth other than 8 and 24. The block is padded
// with one zero byte to an even length so that the word code can take it.
std::vector<uint8_t> GCPmakePictureBlock(const uint32_t* argbTopDown, int w, int h, int depth,
                                         const uint8_t* alphaTopDown, int* depthUsed = nullptr);

// What a picture block (or a BMP file, whose rows are laid out alike) holds, checked against its size.
struct PictureDescription {
    int32_t depth, width, height;
    int32_t rowLength;          // bytes per stored row
    const uint8_t* rows;        // the first stored row, which is the bottom picture row
    const uint8_t* alpha;       // the alpha plane (top row first), or nullptr
    uint8_t palette[1024];      // 256 entries B, G, R, unused; zero past what the source holds
    uint8_t* owned;             // rows a BMP reader decoded or turned round, or nullptr (picture.h)
};
// With depth, width and height already in `out`: copies the palette found at `paletteAt` and places
// the rows at `rowsAt`. True only when the depth is 8 or 24 and every stored row (rows are padded to
// whole 32-bit words) lies inside the `size` bytes of the source; alpha is left out.
bool GCPdescribeRows(const uint8_t* base, size_t size, uint64_t paletteAt, uint64_t rowsAt, PictureDescription& out);
// A decoded picture block; with `withAlpha`, the alpha plane must lie inside the block as well.
bool GCPdescribeBlock(const uint8_t* block, size_t size, bool withAlpha, PictureDescription& out);
// The described picture as 0x00RRGGBB words, top row first (width * height of them): the reverse of
// GCPmakePictureBlock for tools. The loaders convert straight into surfaces instead.
void GCPpictureToRgb(const PictureDescription& picture, uint32_t* rgbTopDown);
