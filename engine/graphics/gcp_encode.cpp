// gcp_encode.cpp - GCPpack: an optimal-parse writer for the byte and word codes, and the container.
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/graphics/gcp.h"

namespace {
// Limits and command costs (in payload bytes) of one code. The parse minimises the payload size:
// a backward pass computes, for every position, the cheapest coding of the rest of the block from
// literal runs, fills, repeated patterns and back-references found through hash buckets.
struct ByteCode {
    using Unit = uint8_t;
    static constexpr uint32_t unitBytes = 1;
    static constexpr uint32_t hashUnits = 3;   // a 2-byte match saves nothing over literals
    static constexpr uint32_t literalTiers = 2;
    static constexpr uint32_t literalMax[2] = {32, 8192}, literalHeader[2] = {1, 2};
    static constexpr uint32_t fillTiers = 2;
    static constexpr uint32_t fillMax[2] = {33, 8193}, fillCost[2] = {2, 3};
    static constexpr uint32_t patternMin = 2, patternMax = 65, patternReps = 256, patternHeader = 2;
    static constexpr uint32_t matchMax = 17, window = 1024, matchCost = 2;
};
struct WordCode {
    using Unit = uint16_t;
    static constexpr uint32_t unitBytes = 2;
    static constexpr uint32_t hashUnits = 2;
    static constexpr uint32_t literalTiers = 1;
    static constexpr uint32_t literalMax[1] = {16384}, literalHeader[1] = {2};
    static constexpr uint32_t fillTiers = 1;
    static constexpr uint32_t fillMax[1] = {16385}, fillCost[1] = {4};
    static constexpr uint32_t patternMin = 2, patternMax = 33, patternReps = 512, patternHeader = 2;
    static constexpr uint32_t matchMax = 17, window = 1024, matchCost = 2;
};

enum : uint8_t { CMD_LITERAL, CMD_FILL, CMD_PATTERN, CMD_MATCH };

struct Choice {
    uint32_t length;   // units covered
    uint16_t arg;      // distance (match) or period (pattern)
    uint8_t kind;
};

constexpr uint16_t EXT_CAP = 0x7FFF;   // above 65 x 256 and 33 x 512
// Periods 2 to 17 are followed at every position. Longer pattern commands are built from multiples
// of these (a 24-bit colour repeats with period 3, so also with 6, 9, ... 63); a stretch whose
// shortest period is longer is left to back-references.
constexpr uint32_t PERIOD_LANES = 16, PERIOD_LAST = 2 + PERIOD_LANES - 1;

// ext[k]: units from here on for which d[j + p] == d[j], p = k + 2, capped where no pattern
// command could use more.
struct Periods {
    uint16_t ext[PERIOD_LANES];
};

// One step back for all periods at once; `ahead` is d + i + 2, u is d[i]. Written as straight
// lane arithmetic on local copies so that the compiler turns it into vector code.
template <class Unit>
bool advancePeriods(Periods& state, const Unit* ahead, Unit u) {
    uint16_t e[PERIOD_LANES];
    Unit a[PERIOD_LANES];
    std::memcpy(e, state.ext, sizeof e);
    std::memcpy(a, ahead, sizeof a);
    uint16_t hit = 0;
    for (uint32_t k = 0; k < PERIOD_LANES; ++k) {
        const uint16_t next = uint16_t(e[k] + (e[k] < EXT_CAP));
        e[k] = uint16_t(next & uint16_t(-uint16_t(a[k] == u)));
        hit |= uint16_t(e[k] >= k + 2);
    }
    std::memcpy(state.ext, e, sizeof e);
    return hit != 0;
}
// Hash buckets: up to 2^12 of them (fewer for short blocks, which a table sized for pictures would
// only slow down), each holding the last 16 positions with that hash.
constexpr uint32_t BUCKET_BITS_MAX = 12, BUCKET_BITS_MIN = 6, BUCKET_SLOT_BITS = 4, BUCKET_SLOTS = 1u << BUCKET_SLOT_BITS;

template <class Code>
uint32_t hashAt(const typename Code::Unit* d, uint32_t i, uint32_t bits) {
    uint32_t v;
    if constexpr (Code::unitBytes == 1)
        v = uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16;
    else
        v = uint32_t(d[i]) | uint32_t(d[i + 1]) << 16;
    return (v * 2654435761u) >> (32 - bits);
}

// Units in which a and b agree from the start, up to limit; eight bytes at a time.
template <class Unit>
uint32_t commonUnits(const Unit* a, const Unit* b, uint32_t limit) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    const uint32_t bytes = limit * uint32_t(sizeof(Unit));
    uint32_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
        uint64_t u, v;
        std::memcpy(&u, x + k, 8);
        std::memcpy(&v, y + k, 8);
        if (u != v) {
            if constexpr (std::endian::native == std::endian::little) return (k + uint32_t(std::countr_zero(u ^ v)) / 8) / uint32_t(sizeof(Unit));
            break;
        }
    }
    while (k < bytes && x[k] == y[k]) ++k;
    return k / uint32_t(sizeof(Unit));
}

// Longest back-reference (up to matchMax units, distance up to window) at every position. Earlier
// positions are kept in hash buckets of the last BUCKET_SLOTS positions with the same hash: the
// candidates of a position are read from one cache line instead of down a chain of dependent loads.
template <class Code>
void findMatches(const typename Code::Unit* d, uint32_t m, std::vector<uint8_t>& len, std::vector<uint16_t>& dist) {
    len.assign(m, 0);
    dist.assign(m, 0);
    const uint32_t bits = std::clamp<uint32_t>(uint32_t(std::bit_width(m)), BUCKET_BITS_MIN + 3, BUCKET_BITS_MAX + 3) - 3;
    std::vector<uint32_t> slots(size_t(1) << bits << BUCKET_SLOT_BITS, 0), count(size_t(1) << bits, 0);
    for (uint32_t i = 0; i + Code::hashUnits <= m; ++i) {
        const uint32_t h = hashAt<Code>(d, i, bits);
        uint32_t* bucket = slots.data() + (size_t(h) << BUCKET_SLOT_BITS);
        const uint32_t filled = count[h];
        const uint32_t limit = std::min<uint32_t>(Code::matchMax, m - i);
        const auto* b = d + i;
        uint32_t bestLen = 0, bestDist = 0;
        const uint32_t tries = std::min(filled, BUCKET_SLOTS);
        for (uint32_t k = 1; k <= tries; ++k) {
            const uint32_t c = bucket[(filled - k) & (BUCKET_SLOTS - 1)];
            if (i - c > Code::window) break;   // the rest are older still
            const auto* a = d + c;
            if (a[bestLen] != b[bestLen]) continue;   // cannot beat bestLen
            const uint32_t n = commonUnits<typename Code::Unit>(a, b, limit);
            if (n > bestLen) {
                bestLen = n;
                bestDist = i - c;
                if (n == limit) break;
            }
        }
        bucket[filled & (BUCKET_SLOTS - 1)] = i;
        count[h] = filled + 1;
        if (bestLen >= 2) {
            len[i] = uint8_t(bestLen);
            dist[i] = uint16_t(bestDist);
        }
    }
}

// x / p for x < 2^16 and 1 <= p < 2^16 by a multiply: the divisions would dominate the parse.
constexpr uint64_t reciprocal(uint32_t p) { return (uint64_t(1) << 32) / p + 1; }
struct Reciprocals {
    uint64_t r[66];
};
constexpr Reciprocals makeReciprocals() {
    Reciprocals t{};
    for (uint32_t p = 1; p < 66; ++p) t.r[p] = reciprocal(p);
    return t;
}
constexpr Reciprocals RECIPROCALS = makeReciprocals();
inline uint32_t divide(uint32_t x, uint32_t p) { return uint32_t((x * RECIPROCALS.r[p]) >> 32); }

// Sliding minimum of g[j] over j in (i, i + window] as i decreases.
struct WindowMin {
    std::vector<uint32_t> q;
    size_t front = 0, back = 0;
    uint32_t window = 0;
    void init(uint32_t m, uint32_t w) {
        q.assign(size_t(m) + 1, 0);
        front = back = 0;
        window = w;
    }
    void push(uint32_t j, const std::vector<uint32_t>& g) {
        while (back > front && g[q[back - 1]] >= g[j]) --back;
        q[back++] = j;
    }
    // Best j for position i, or UINT32_MAX when the window is empty.
    uint32_t best(uint32_t i) {
        while (back > front && q[front] > uint64_t(i) + window) ++front;
        return back > front ? q[front] : UINT32_MAX;
    }
};

template <class Code>
std::vector<Choice> parse(const typename Code::Unit* d, uint32_t m) {
    std::vector<uint8_t> matchLen;
    std::vector<uint16_t> matchDist;
    findMatches<Code>(d, m, matchLen, matchDist);

    // best[i]: payload bytes of the cheapest coding of units i to m; g[j] = best[j] + j x unit
    // (the block is below 1 GiB, so both fit in 32 bits).
    std::vector<uint32_t> best(size_t(m) + 1 + Code::matchMax, 0), g(size_t(m) + 1, 0);
    std::vector<Choice> choice(m);
    WindowMin lit[Code::literalTiers];
    for (uint32_t t = 0; t < Code::literalTiers; ++t) lit[t].init(m, Code::literalMax[t]);
    Periods periods{};
    uint32_t run = 0;
    g[m] = m * Code::unitBytes;
    for (uint32_t i = m; i-- > 0;) {
        for (uint32_t t = 0; t < Code::literalTiers; ++t) lit[t].push(i + 1, g);
        run = (i + 1 < m && d[i + 1] == d[i]) ? run + 1 : 1;
        bool anyPattern;
        if (i + PERIOD_LAST < m) {
            anyPattern = advancePeriods(periods, d + i + Code::patternMin, d[i]);
        } else {
            anyPattern = false;
            for (uint32_t p = Code::patternMin; p <= PERIOD_LAST; ++p) {
                uint16_t& e = periods.ext[p - Code::patternMin];
                e = (i + p < m && d[i + p] == d[i]) ? uint16_t(e + (e < EXT_CAP)) : 0;
                anyPattern |= e >= p;
            }
        }

        uint32_t cost = UINT32_MAX;
        Choice pick{1, 0, CMD_LITERAL};
        for (uint32_t t = 0; t < Code::literalTiers; ++t) {
            const uint32_t j = lit[t].best(i);
            if (j == UINT32_MAX) continue;
            const uint32_t c = g[j] - i * Code::unitBytes + Code::literalHeader[t];
            if (c < cost) cost = c, pick = Choice{j - i, 0, CMD_LITERAL};
        }
        if (run >= 2) {
            for (uint32_t t = 0; t < Code::fillTiers; ++t) {
                const uint32_t n = std::min(run, Code::fillMax[t]);
                const uint32_t c = best[i + n] + Code::fillCost[t];
                if (c < cost) cost = c, pick = Choice{n, 0, CMD_FILL};
            }
        }
        if (anyPattern) {
            // A stretch of `span` units that repeats with its shortest period p0 repeats with every
            // multiple of p0 too. Three are tried: p0 (covers most), the longest multiple that still
            // reaches the repetition limit (covers most per payload byte there), and the longest
            // multiple that repeats at all.
            uint32_t p0 = std::max(Code::patternMin, run + 1);
            while (p0 <= PERIOD_LAST && periods.ext[p0 - Code::patternMin] < p0) ++p0;
            if (p0 <= PERIOD_LAST) {
                const uint32_t span = p0 + periods.ext[p0 - Code::patternMin];
                const uint32_t most = divide(Code::patternMax, p0);
                const uint32_t capped = std::min(divide(span / Code::patternReps, p0), most);
                const uint32_t twice = std::min(divide(span, 2 * p0), most);
                const uint32_t tryK[3] = {1, capped, twice};
                for (uint32_t t = 0; t < 3; ++t) {
                    if (tryK[t] < 1 || (t && tryK[t] == tryK[t - 1])) continue;
                    const uint32_t p = tryK[t] * p0;
                    const uint32_t cover = std::min(divide(span, p), Code::patternReps) * p;
                    const uint32_t c = best[i + cover] + Code::patternHeader + p * Code::unitBytes;
                    if (c < cost) cost = c, pick = Choice{cover, uint16_t(p), CMD_PATTERN};
                }
            }
        }
        if (const uint32_t longest = matchLen[i]) {
            // Every length up to the longest is available at the same cost.
            // A fixed-length minimum (best has matchMax spare entries) runs as vector code; the
            // length is looked up only when the match wins.
            const uint32_t* ahead = best.data() + i;
            uint32_t low = UINT32_MAX;
            for (uint32_t n = 2; n <= Code::matchMax; ++n) low = std::min(low, n <= longest ? ahead[n] : UINT32_MAX);
            if (low + Code::matchCost < cost) {
                uint32_t at = longest;
                while (ahead[at] != low) --at;
                cost = low + Code::matchCost;
                pick = Choice{at, matchDist[i], CMD_MATCH};
            }
        }
        best[i] = cost;
        g[i] = cost + i * Code::unitBytes;
        choice[i] = pick;
    }
    return choice;
}

struct Writer {
    std::vector<uint8_t>& out;
    void byte(uint32_t v) { out.push_back(uint8_t(v)); }
    void half(uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
};

void emitBytes(const uint8_t* d, uint32_t m, const std::vector<Choice>& choice, std::vector<uint8_t>& out) {
    Writer w{out};
    for (uint32_t i = 0; i < m;) {
        const Choice c = choice[i];
        switch (c.kind) {
        case CMD_LITERAL:
            if (c.length <= 32) {
                w.byte(c.length - 1);
            } else {
                w.byte(0x20 | ((c.length - 1) & 0x1F));
                w.byte((c.length - 1) >> 5);
            }
            out.insert(out.end(), d + i, d + i + c.length);
            break;
        case CMD_FILL:
            if (c.length <= 33) {
                w.byte(0xC0 | (c.length - 2));
            } else {
                w.byte(0xE0 | ((c.length - 2) & 0x1F));
                w.byte((c.length - 2) >> 5);
            }
            w.byte(d[i]);
            break;
        case CMD_PATTERN:
            w.byte(0x40 | (c.arg - 2u));
            w.byte(c.length / c.arg - 1);
            out.insert(out.end(), d + i, d + i + c.arg);
            break;
        default:
            w.byte(0x80 | (c.length - 2) << 2 | (c.arg - 1u) >> 8);
            w.byte((c.arg - 1u) & 0xFF);
            break;
        }
        i += c.length;
    }
}

void emitWords(const uint16_t* d, uint32_t m, const std::vector<Choice>& choice, std::vector<uint8_t>& out) {
    Writer w{out};
    for (uint32_t i = 0; i < m;) {
        const Choice c = choice[i];
        switch (c.kind) {
        case CMD_LITERAL:
            w.half(c.length - 1);
            for (uint32_t k = 0; k < c.length; ++k) w.half(d[i + k]);
            break;
        case CMD_FILL:
            w.half(0xC000 | (c.length - 2));
            w.half(d[i]);
            break;
        case CMD_PATTERN:
            w.half(0x4000 | (c.arg - 2u) << 9 | (c.length / c.arg - 1));
            for (uint32_t k = 0; k < c.arg; ++k) w.half(d[i + k]);
            break;
        default:
            w.half(0x8000 | (c.length - 2) << 10 | (c.arg - 1u));
            break;
        }
        i += c.length;
    }
}

std::vector<uint8_t> container(uint16_t flags, uint32_t n, const uint8_t* payload, size_t size) {
    const uint32_t length = uint32_t(GCP_HEADER_SIZE + size);
    std::vector<uint8_t> out((length + 3) & ~3u, 0);
    const uint8_t header[16] = {'C', 'P', 'S', 0, 1, 0, uint8_t(flags), uint8_t(flags >> 8),
                                uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::memcpy(out.data(), header, sizeof header);
    if (size) std::memcpy(out.data() + GCP_HEADER_SIZE, payload, size);
    GCPscramble(out.data(), length);
    out.resize(length);
    return out;
}
}  // namespace

std::vector<uint8_t> GCPpack(const uint8_t* block, uint32_t length, int forceFlags) {
    if (length >= GCP_PACK_LIMIT) return {};
    const bool wantBytes = forceFlags < 0 || forceFlags == GCP_FLAG_BYTES;
    const bool wantWords = (forceFlags < 0 || forceFlags == GCP_FLAG_WORDS) && length % 2 == 0;
    if (forceFlags == GCP_FLAG_WORDS && length % 2) return {};

    std::vector<uint8_t> bytesPayload, wordsPayload;
    bool haveBytes = false, haveWords = false;
    if (wantBytes && length) {
        emitBytes(block, length, parse<ByteCode>(block, length), bytesPayload);
        haveBytes = true;
    }
    if (wantWords && length) {
        std::vector<uint16_t> units(length / 2);
        for (uint32_t k = 0; k < length / 2; ++k) units[k] = uint16_t(block[2 * k] | block[2 * k + 1] << 8);
        emitWords(units.data(), length / 2, parse<WordCode>(units.data(), length / 2), wordsPayload);
        haveWords = true;
    }

    if (forceFlags == 0 || (!haveBytes && !haveWords && forceFlags < 0))
        return container(0, length, block, length);
    if (forceFlags == GCP_FLAG_BYTES) return container(GCP_FLAG_BYTES, length, bytesPayload.data(), bytesPayload.size());
    if (forceFlags == GCP_FLAG_WORDS) return container(GCP_FLAG_WORDS, length, wordsPayload.data(), wordsPayload.size());

    size_t storedSize = length;
    if (haveBytes && bytesPayload.size() < storedSize && (!haveWords || bytesPayload.size() <= wordsPayload.size()))
        return container(GCP_FLAG_BYTES, length, bytesPayload.data(), bytesPayload.size());
    if (haveWords && wordsPayload.size() < storedSize)
        return container(GCP_FLAG_WORDS, length, wordsPayload.data(), wordsPayload.size());
    return container(0, length, block, length);
}
