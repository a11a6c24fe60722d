// gcp_expand_fast.cpp - the byte code decoders that move whole blocks (16 bytes with SSSE3, 32 with
// AVX2): over-long copies where the output has room behind them, short distances and patterns
// spread by byte shuffles, and the exact step for every command they do not take (the first and
// last bytes, corrupt or unusual commands).
#include <cstdlib>
#include <cstring>

#include "engine/graphics/gcp_expand.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Why blocks: the show's pictures average 12 output bytes per command, so an exact-length copy per
// command, chosen by a branch on the command type that the CPU mispredicts, costs more than the
// bytes. Here literal runs of up to 32 bytes, back-references and fills of up to 16 bytes, 90 % of
// the commands, share one branch-free path: one source (the input or the output behind), one
// length, one or two 16-byte blocks stored whatever the length. The bytes a block writes past its
// command's end are garbage that the following commands overwrite; what is left after the last
// command is cleared, so the block ends as the exact decoder leaves it.
//
// A back-reference whose distance d is under 16 reads its whole source block from behind the output
// position, of which only the first d bytes are final; the byte shuffle spread[d] repeats those d
// bytes over the block (byte i takes byte i mod d), as copying one byte at a time would, and
// carry[d] turns one block of a period-d pattern into the next (byte i takes byte (16 + i) mod d).
// A distance of 16 or more reads only final bytes, and spread[16] keeps the block as it is. A fill
// is the pattern of its value byte alone: spread[1].
//
// With AVX2 one 32-byte block does what the two 16-byte ones do: its two lanes are the source's
// first 16 bytes twice for a period of up to 16 (then spread and carry, one per lane), else the
// source's 32 bytes as they are.
//
// Only these functions are built for SSSE3 and AVX2 (by their target attribute, so no inline
// function that other files share is emitted with them); they are taken only on CPUs that have it.
namespace {
struct ShuffleTables {
    uint8_t spread[17][16];
    uint8_t carry[17][16];
    uint8_t carry2[17][16];   // two blocks on: byte i takes byte (32 + i) mod d
};
constexpr ShuffleTables makeTables() {
    ShuffleTables t{};
    for (int d = 1; d <= 16; ++d) {
        for (int i = 0; i < 16; ++i) {
            t.spread[d][i] = uint8_t(i % d);
            t.carry[d][i] = uint8_t((16 + i) % d);
            t.carry2[d][i] = uint8_t((32 + i) % d);
        }
    }
    return t;
}
alignas(16) constexpr ShuffleTables TABLES = makeTables();

[[gnu::target("ssse3")]] inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
[[gnu::target("ssse3")]] inline void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
[[gnu::target("ssse3")]] inline __m128i shuffle(__m128i v, const uint8_t* mask) {
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

// Per control byte, in separate arrays so that each is read by one instruction: the short
// commands' output length (0 for the other commands: long literal runs, patterns, fills longer
// than a block), all ones where the source lies in the output (back-references), and a reach base.
// The base plus the byte after c is the reach: the distance of a back-reference ((c & 3) x 256 + 1
// + d, 1 to 1024), for a literal run a value that keeps its block as it is, for a fill one that
// spreads its value byte.
constexpr uint32_t LITERAL_REACH = 1040, FILL_REACH = LITERAL_REACH + 256, REACHES = FILL_REACH + 256;
struct CommandTable {
    uint64_t fromOutput[256];
    uint16_t reachBase[256];
    uint8_t len[256];
    uint16_t spreadAt[REACHES];   // byte offset of the spread mask in TABLES, per reach
    uint8_t seventeenth[REACHES];   // where in the source the 17th output byte lies, per reach
};
constexpr CommandTable makeCommands() {
    CommandTable t{};
    for (uint32_t c = 0; c < 256; ++c) {
        const uint32_t kind = c >> 5;
        if (kind == 0) {
            t.len[c] = uint8_t(c + 1);
            t.reachBase[c] = LITERAL_REACH;
        } else if (kind == 4 || kind == 5) {
            t.len[c] = uint8_t(((c >> 2) & 0x0F) + 2);
            t.reachBase[c] = uint16_t(((c & 3) << 8) + 1);
            t.fromOutput[c] = ~uint64_t(0);
        } else if (kind == 6 && (c & 0x1F) + 2 <= 16) {
            t.len[c] = uint8_t((c & 0x1F) + 2);
            t.reachBase[c] = FILL_REACH;
        }
    }
    for (uint32_t r = 0; r < REACHES; ++r) {
        const uint32_t period = r >= FILL_REACH ? 1 : r < 16 ? r : 16;
        t.spreadAt[r] = uint16_t(period * 16);
        t.seventeenth[r] = uint8_t(r > 0 && r < 16 ? 16 % r : 16);
    }
    return t;
}
constexpr CommandTable COMMANDS = makeCommands();

// The same for 32-byte blocks: per period class, the lane order (for a period of up to 16 both lanes
// are the source's first 16 bytes) and a byte shuffle per lane (spread, then carry); the class of
// each reach. A distance of exactly 16 takes its period's class: the source's second 16 bytes are
// this command's own first ones, not yet written.
struct WideClass {
    uint32_t lanes[8];
    uint8_t shuffle[32];
};
struct WideTable {
    WideClass cls[18];   // 1 to 16: periods; 17: as it is
    uint16_t classAt[REACHES];
};
constexpr WideTable makeWide() {
    WideTable t{};
    for (uint32_t p = 1; p <= 17; ++p) {
        for (uint32_t i = 0; i < 8; ++i) t.cls[p].lanes[i] = p <= 16 ? i % 4 : i;
        for (uint32_t i = 0; i < 16; ++i) {
            t.cls[p].shuffle[i] = uint8_t(p <= 16 ? i % p : i);
            t.cls[p].shuffle[16 + i] = uint8_t(p <= 16 ? (16 + i) % p : i);
        }
    }
    for (uint32_t r = 0; r < REACHES; ++r) {
        const uint32_t p = r >= FILL_REACH ? 1 : r >= 1 && r <= 16 ? r : 17;
        t.classAt[r] = uint16_t(p * sizeof(WideClass));
    }
    return t;
}
alignas(32) constexpr WideTable WIDE = makeWide();

// A short command reads at most 33 bytes (the control byte and a 32-byte block) and writes at most
// 32; the fast loop takes commands while both fit. A longer pattern or fill is taken when its exact
// output ends at or before n: its first 64 bytes are stored whatever its length, and the last
// block of a longer one ends at most 31 bytes past its end, both inside the spare bytes.
constexpr uint32_t SHORT_READ = 33, SHORT_WRITE = 32;
static_assert(GCP_SPARE >= 64 - SHORT_WRITE, "the first 64 bytes of a pattern or fill reach 32 bytes past n");
// No back-reference reaches further than this, so none needs a check once this much is written.
constexpr uint64_t FAR_REACH = 1024;

// The next control byte: c + 2 bytes on when c < 128 (a literal run, c < 32), else 2. A
// conditional move, as the compiler would otherwise branch on which command it was, which cannot
// be predicted; and in + 2 is ready before c is, so only one addition and the move wait for c.
[[gnu::target("ssse3")]] inline const uint8_t* nextCommand(const uint8_t* in, uint32_t c) {
    const uintptr_t afterTwo = reinterpret_cast<uintptr_t>(in) + 2;
    uintptr_t next = afterTwo + c;
    asm("test %b[c], %b[c]\n\tcmovs %[two], %[next]" : [next] "+r"(next) : [c] "q"(c), [two] "r"(afterTwo) : "cc");
    return reinterpret_cast<const uint8_t*>(next);
}

struct Cursor {
    const uint8_t* in;
    uint8_t* out;
};

// The header of a command that is not short: a repeated pattern (its bytes follow the count), a
// fill (its byte is the last input byte) or a literal run with its high count byte.
enum class Other : uint8_t { Pattern, Fill, Literal };
struct OtherHeader {
    Other kind;
    uint32_t plen;     // a pattern's length
    size_t count;      // output bytes
    size_t advance;    // input bytes, the control byte included
};
inline OtherHeader readOther(const uint8_t* in) {
    const uint32_t c = in[0];
    if ((c >> 6) == 1) {
        const uint32_t plen = (c & 0x3F) + 2;
        return {Other::Pattern, plen, size_t(plen) * (in[1] + 1u), 2 + size_t(plen)};
    }
    if (c & 0x80) {
        const uint32_t wide = (c >> 5) & 1;
        return {Other::Fill, 0, (c & 0x1F) + 2 + (wide ? size_t(in[1]) << 5 : 0), 2 + size_t(wide)};
    }
    const size_t count = (c & 0x1F) + 1 + (size_t(in[1]) << 5);
    return {Other::Literal, 0, count, 2 + count};
}

// Whether the block loops may take it: a pattern of up to one block, a fill or a long literal run
// whose output ends at or before `outEnd` and whose input ends at or before `inEnd`.
inline bool takesOther(const OtherHeader& h, const uint8_t* in, const uint8_t* inEnd, const uint8_t* out, const uint8_t* outEnd) {
    if (h.count > size_t(outEnd - out)) return false;
    if (h.kind == Other::Pattern) return h.plen <= 16;
    return h.kind == Other::Fill || h.advance <= size_t(inEnd - in);
}

// A short command's source: the input after its control byte for a literal run, the output
// `reach` bytes behind for a back-reference, chosen by a mask, as which comes next cannot be
// predicted.
struct ShortSource {
    const uint8_t* src;
    uintptr_t reach;
};
inline ShortSource shortSource(const uint8_t* in, const uint8_t* out, uint32_t c) {
    const uintptr_t reach = uintptr_t(COMMANDS.reachBase[c]) + in[1];
    const uintptr_t inSrc = reinterpret_cast<uintptr_t>(in + 1);
    const uintptr_t outSrc = reinterpret_cast<uintptr_t>(out) - reach;
    return {reinterpret_cast<const uint8_t*>(inSrc + ((outSrc - inSrc) & COMMANDS.fromOutput[c])), reach};
}

// A command readOther describes, when takesOther allows it; false, with nothing done, for any other.
[[gnu::target("ssse3")]] inline bool otherCommand(Cursor& at, const uint8_t* inEnd, const uint8_t* outEnd) {
    const uint8_t* in = at.in;
    uint8_t* out = at.out;
    const OtherHeader h = readOther(in);
    if (!takesOther(h, in, inEnd, out, outEnd)) return false;
    if (h.kind == Other::Pattern) {
        const uint32_t plen = h.plen;
        const size_t count = h.count;
        const uint8_t* carry = TABLES.carry[plen];
        __m128i v = shuffle(load16(in + 2), TABLES.spread[plen]);
        for (size_t k = 0; k < 64; k += 16) {   // most patterns end inside these
            store16(out + k, v);
            v = shuffle(v, carry);
        }
        for (size_t k = 64; k < count; k += 16) {
            store16(out + k, v);
            v = shuffle(v, carry);
        }
    } else if (h.kind == Other::Fill) {
        const __m128i v = _mm_set1_epi8(static_cast<char>(in[h.advance - 1]));
        for (size_t k = 0; k < 64; k += 16) store16(out + k, v);
        for (size_t k = 64; k < h.count; k += 16) store16(out + k, v);
    } else {
        std::memcpy(out, in + 2, h.count);
    }
    at = Cursor{in + h.advance, out + h.count};
    return true;
}

// Commands one after another while a short one would fit, up to the first that otherCommand does
// not take. Apart from the exact step so that its few values stay in registers.
[[gnu::target("ssse3"), gnu::noinline]] Cursor blockCommands(Cursor at, uintptr_t inStop, uintptr_t outStop) {
    const uint8_t* in = at.in;
    uint8_t* out = at.out;
    const uint8_t* const masks = reinterpret_cast<const uint8_t*>(&TABLES);
    while (reinterpret_cast<uintptr_t>(in) <= inStop && reinterpret_cast<uintptr_t>(out) <= outStop) {
        const uint32_t c = in[0];
        const uint32_t len = COMMANDS.len[c];
        if (!len) {
            Cursor next{in, out};
            if (!otherCommand(next, reinterpret_cast<const uint8_t*>(inStop + SHORT_READ),
                              reinterpret_cast<uint8_t*>(outStop + SHORT_WRITE)))
                break;
            in = next.in;
            out = next.out;
            continue;
        }
        const auto [src, reach] = shortSource(in, out, c);
        const __m128i v = load16(src);
        store16(out, shuffle(v, masks + COMMANDS.spreadAt[reach]));
        // The second block, stored whatever the length (a branch on it mispredicts): a literal
        // run's next 16 bytes, and over them the 17th output byte, the only one a back-reference
        // of 17 has beyond the first block. It is taken from the source at a reach where it is
        // already final (16 mod d for a distance d under 16), so no load waits for the stores
        // just made.
        store16(out + 16, load16(in + 17));
        out[16] = src[COMMANDS.seventeenth[reach]];
        // The next control byte is what the loop waits for: c + 2 bytes on after a literal run
        // (c < 32), 2 after the others (c >= 128).
        in = nextCommand(in, c);
        out += len;
    }
    return Cursor{in, out};
}

// otherCommand in 32-byte blocks.
[[gnu::target("avx2")]] inline bool otherCommandWide(Cursor& at, const uint8_t* inEnd, const uint8_t* outEnd) {
    const uint8_t* in = at.in;
    uint8_t* out = at.out;
    const OtherHeader h = readOther(in);
    if (!takesOther(h, in, inEnd, out, outEnd)) return false;
    if (h.kind == Other::Pattern) {
        const uint32_t plen = h.plen;
        const __m128i first = shuffle(load16(in + 2), TABLES.spread[plen]);
        __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(first), shuffle(first, TABLES.carry[plen]), 1);
        const __m256i carry2 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(TABLES.carry2[plen])));
        for (size_t k = 0; k < 64; k += 32) {   // most patterns end inside these
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
            v = _mm256_shuffle_epi8(v, carry2);
        }
        for (size_t k = 64; k < h.count; k += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
            v = _mm256_shuffle_epi8(v, carry2);
        }
    } else if (h.kind == Other::Fill) {
        const __m256i v = _mm256_set1_epi8(static_cast<char>(in[h.advance - 1]));
        for (size_t k = 0; k < 64; k += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
        for (size_t k = 64; k < h.count; k += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
    } else {
        std::memcpy(out, in + 2, h.count);
    }
    at = Cursor{in + h.advance, out + h.count};
    return true;
}

// blockCommands with one 32-byte block per short command.
[[gnu::target("avx2"), gnu::noinline]] Cursor blockCommandsWide(Cursor at, uintptr_t inStop, uintptr_t outStop) {
    const uint8_t* in = at.in;
    uint8_t* out = at.out;
    while (reinterpret_cast<uintptr_t>(in) <= inStop && reinterpret_cast<uintptr_t>(out) <= outStop) {
        const uint32_t c = in[0];
        const uint32_t len = COMMANDS.len[c];
        if (!len) {
            Cursor next{in, out};
            if (!otherCommandWide(next, reinterpret_cast<const uint8_t*>(inStop + SHORT_READ),
                              reinterpret_cast<uint8_t*>(outStop + SHORT_WRITE)))
                break;
            in = next.in;
            out = next.out;
            continue;
        }
        const auto [src, reach] = shortSource(in, out, c);
        const uint8_t* cls = reinterpret_cast<const uint8_t*>(&WIDE) + WIDE.classAt[reach];
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        const __m256i lanes = _mm256_permutevar8x32_epi32(v, _mm256_load_si256(reinterpret_cast<const __m256i*>(cls)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_shuffle_epi8(lanes, _mm256_load_si256(reinterpret_cast<const __m256i*>(cls + 32))));
        // The next control byte is what the loop waits for: c + 2 bytes on after a literal run
        // (c < 32), 2 after the others (c >= 128).
        in = nextCommand(in, c);
        out += len;
    }
    return Cursor{in, out};
}

using BlockLoop = Cursor (*)(Cursor, uintptr_t, uintptr_t);
[[gnu::target("ssse3")]] GcpBlock expandBlocks(const uint8_t* container, uint32_t length, BlockLoop blockLoop) {
    GcpExpander x{};
    if (!GCPexpanderStart(x, container, length, false)) {
        std::free(x.out);
        return {};
    }
    // The first bytes exactly, checking every distance.
    GcpStep step = GcpStep::More;
    while (x.written < x.n && x.written < FAR_REACH && step == GcpStep::More) step = GCPstepBytes(x);
    if (step == GcpStep::More && length >= SHORT_READ && x.n >= SHORT_WRITE) {
        uint8_t* const base = x.out;
        // Addresses, not pointers, for the limits: the ends less the margins may lie before the start.
        const uintptr_t inStop = reinterpret_cast<uintptr_t>(container) + length - SHORT_READ;
        const uintptr_t outStop = reinterpret_cast<uintptr_t>(base) + x.n - SHORT_WRITE;
        Cursor at{container + x.pos, base + x.written};
        for (;;) {
            at = blockLoop(at, inStop, outStop);
            if (reinterpret_cast<uintptr_t>(at.in) > inStop || reinterpret_cast<uintptr_t>(at.out) > outStop) break;
            // Not taken here (a pattern longer than a block, a command running past n or past
            // the container): the exact step does it, or fails it.
            x.pos = uint32_t(at.in - container);
            x.written = uint64_t(at.out - base);
            step = GCPstepBytes(x);
            at = Cursor{container + x.pos, base + x.written};
            if (step != GcpStep::More) break;
        }
        x.pos = uint32_t(at.in - container);
        x.written = uint64_t(at.out - base);
    }
    while (x.written < x.n && step == GcpStep::More) step = GCPstepBytes(x);
    if (step == GcpStep::Corrupt) {
        std::free(x.out);
        return {};
    }
    // Everything past the last written byte is zero, as in a freshly cleared block.
    std::memset(x.out + x.written, 0, size_t(x.n + GCP_SPARE - x.written));
    return GcpBlock{x.out, uint32_t(x.n)};
}

}  // namespace

bool GCPbytesPathAvailable(GcpBytesPath path) {
    __builtin_cpu_init();
    switch (path) {
    case GcpBytesPath::Exact: return true;
    case GcpBytesPath::Blocks16: return __builtin_cpu_supports("ssse3");
    case GcpBytesPath::Blocks32: return __builtin_cpu_supports("avx2");   // also checks that the OS saves the wide registers
    }
    return false;
}

GcpBlock GCPexpandBytesOn(GcpBytesPath path, const uint8_t* container, uint32_t length) {
    if (!GCPbytesPathAvailable(path)) return {};
    switch (path) {
    case GcpBytesPath::Blocks16: return expandBlocks(container, length, blockCommands);
    case GcpBytesPath::Blocks32: return expandBlocks(container, length, blockCommandsWide);
    default: return GCPexpandBytesExact(container, length);
    }
}

GcpBlock GCPexpandBytes(const uint8_t* container, uint32_t length) {
    for (const GcpBytesPath path : {GcpBytesPath::Blocks32, GcpBytesPath::Blocks16})
        if (GCPbytesPathAvailable(path)) return GCPexpandBytesOn(path, container, length);
    return GCPexpandBytesExact(container, length);
}

#else

bool GCPbytesPathAvailable(GcpBytesPath path) { return path == GcpBytesPath::Exact; }
GcpBlock GCPexpandBytesOn(GcpBytesPath path, const uint8_t* container, uint32_t length) {
    return path == GcpBytesPath::Exact ? GCPexpandBytesExact(container, length) : GcpBlock{};
}
GcpBlock GCPexpandBytes(const uint8_t* container, uint32_t length) { return GCPexpandBytesExact(container, length); }

#endif
