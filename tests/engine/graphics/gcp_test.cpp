// gcp_test.cpp - the container: scrambling, header checks, both codes, corrupt payloads, the encoder.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/gcp.h"

namespace {
using Bytes = std::vector<uint8_t>;

// An unscrambled container around a hand-written payload, scrambled and padded for GCPunpack.
Bytes makeContainer(uint16_t flags, uint32_t n, const Bytes& payload, uint16_t version = 1) {
    Bytes c = {'C', 'P', 'S', 0, uint8_t(version), uint8_t(version >> 8), uint8_t(flags), uint8_t(flags >> 8),
               uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24), 0, 0, 0, 0};
    c.insert(c.end(), payload.begin(), payload.end());
    const uint32_t length = uint32_t(c.size());
    c.resize((length + 3) & ~3u);
    GCPscramble(c.data(), length);
    return c;
}

// Unpacks a copy (GCPunpack changes its buffer); returns false when it fails.
bool unpack(Bytes container, uint32_t length, Bytes& out, uint32_t extra = 0) {
    container.resize(((length + 3) & ~3u) + 4);
    GcpBlock b = GCPunpack(container.data(), length);
    if (!b.data) return false;
    out.assign(b.data, b.data + b.length + extra);
    GCPfree(b);
    return true;
}

Bytes decodeWith(uint16_t flags, uint32_t n, const Bytes& payload, uint32_t extra = 0) {
    Bytes c = makeContainer(flags, n, payload);
    Bytes out;
    EXPECT_TRUE(unpack(c, uint32_t(16 + payload.size()), out, extra));
    return out;
}

Bytes words(std::initializer_list<uint16_t> w) {
    Bytes b;
    for (uint16_t v : w) b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
    return b;
}

Bytes roundTrip(const Bytes& data, int flags = -1, uint16_t* usedFlags = nullptr) {
    Bytes packed = GCPpack(data.data(), uint32_t(data.size()), flags);
    const uint32_t length = uint32_t(packed.size());
    if (usedFlags) {
        Bytes plain = packed;
        plain.resize((length + 3) & ~3u);
        GCPunscramble(plain.data(), length);
        *usedFlags = uint16_t(plain[6] | plain[7] << 8);
    }
    Bytes out;
    EXPECT_TRUE(unpack(packed, length, out));
    return out;
}
}  // namespace

TEST(GcpByteCode, WorkedCommands) {
    // A literal run with e: (7 + 1) + (1 << 5) = 40 bytes.
    Bytes lit40 = {0x27, 0x01}, expect40;
    for (int k = 0; k < 40; ++k) lit40.push_back(uint8_t(k * 3)), expect40.push_back(uint8_t(k * 3));
    struct Case {
        uint32_t n;
        Bytes payload, expect;
    } cases[] = {
        {6, {0x02, 0x41, 0x42, 0x43, 0x84, 0x02}, {0x41, 0x42, 0x43, 0x41, 0x42, 0x43}},
        {5, {0xC3, 0x7F}, Bytes(5, 0x7F)},
        {34, {0xE0, 0x01, 0x00}, Bytes(34, 0x00)},
        {6, {0x40, 0x02, 0x78, 0x79}, {0x78, 0x79, 0x78, 0x79, 0x78, 0x79}},
        {3, {0x00, 0x41, 0x80, 0x00}, {0x41, 0x41, 0x41}},
        {40, lit40, expect40},
        {37, {0xE1, 0x01, 0x09, 0xC0, 0x09}, Bytes(37, 0x09)},   // fill (1 + 2) + 32, then 2
    };
    for (const Case& c : cases) EXPECT_EQ(decodeWith(GCP_FLAG_BYTES, c.n, c.payload), c.expect);
}

TEST(GcpByteCode, OverrunWritesOneUnitPastTheEnd) {
    // A fill of 8 into n = 4 writes positions 0 to 4 and stops.
    Bytes out = decodeWith(GCP_FLAG_BYTES, 4, {0xC6, 0x7F}, 8);
    EXPECT_EQ(out, (Bytes{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0, 0}));
    // Decoding ends there: a following command that would read past the container is never read.
    Bytes lit = decodeWith(GCP_FLAG_BYTES, 2, {0x03, 1, 2, 3, 4}, 3);
    EXPECT_EQ(lit, (Bytes{1, 2, 3, 0, 0}));
}

TEST(GcpWordCode, WorkedCommands) {
    EXPECT_EQ(decodeWith(GCP_FLAG_WORDS, 10, words({0xC003, 0x1234})), words({0x1234, 0x1234, 0x1234, 0x1234, 0x1234}));
    EXPECT_EQ(decodeWith(GCP_FLAG_WORDS, 8, words({0x4001, 0xAAAA, 0xBBBB})), words({0xAAAA, 0xBBBB, 0xAAAA, 0xBBBB}));
    EXPECT_EQ(decodeWith(GCP_FLAG_WORDS, 6, words({0x0000, 0x5151, 0x8000})), words({0x5151, 0x5151, 0x5151}));
    // Back-reference of 3 words at distance 2.
    EXPECT_EQ(decodeWith(GCP_FLAG_WORDS, 10, words({0x0001, 1, 2, 0x8401})), words({1, 2, 1, 2, 1}));
    // Overrun: a fill of 5 words into n = 4 writes three words.
    EXPECT_EQ(decodeWith(GCP_FLAG_WORDS, 4, words({0xC003, 0x0707}), 4), words({0x0707, 0x0707, 0x0707, 0}));
}

TEST(GcpContainer, FlagsAndHeaderChecks) {
    const Bytes block = {9, 8, 7, 6, 5};
    // Flags 3 decode with the byte code; flags 0 copy n bytes from offset 16.
    EXPECT_EQ(decodeWith(3, 3, {0xC1, 0x55}), (Bytes{0x55, 0x55, 0x55}));
    EXPECT_EQ(decodeWith(0, 5, block), block);
    EXPECT_EQ(decodeWith(0x0100, 5, block), block);   // other bits are not read
    Bytes out;
    Bytes v100 = makeContainer(0, 5, block, 100), v101 = makeContainer(0, 5, block, 101);
    EXPECT_TRUE(unpack(v100, 21, out));
    EXPECT_FALSE(unpack(v101, 21, out));
    Bytes badMagic = {'C', 'P', 'S', 'X', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 42};
    badMagic.resize(20);
    GCPscramble(badMagic.data(), 17);
    EXPECT_FALSE(unpack(badMagic, 17, out));
    Bytes shortHeader = makeContainer(0, 0, {});
    EXPECT_FALSE(unpack(shortHeader, 12, out));
    // A stored block longer than the container.
    EXPECT_FALSE(unpack(makeContainer(0, 6, block), 21, out));
}

TEST(GcpContainer, CorruptPayloadsFailCleanly) {
    struct Case {
        uint16_t flags;
        uint32_t n;
        Bytes payload;
    } cases[] = {
        {GCP_FLAG_BYTES, 4, {0x80, 0x00}},                   // back-reference with nothing written
        {GCP_FLAG_BYTES, 8, {0x01, 1, 2, 0x80, 0x02}},       // distance 3 after 2 bytes
        {GCP_FLAG_BYTES, 8, {0x05, 1, 2}},                   // literal past the end
        {GCP_FLAG_BYTES, 8, {0xE0}},                         // fill operand missing
        {GCP_FLAG_BYTES, 8, {0x41, 0x00, 1}},                // pattern past the end
        {GCP_FLAG_BYTES, 8, {0xC1, 0x01}},                   // payload ends before n
        {GCP_FLAG_BYTES, 0xFFFFFF00u, {0xFF, 0xFF, 0x00}},   // n beyond what any payload can give
        {GCP_FLAG_WORDS, 8, words({0x8000})},
        {GCP_FLAG_WORDS, 8, words({0x0003, 1})},
        {GCP_FLAG_WORDS, 8, {0x01}},                         // half a control word
        {GCP_FLAG_WORDS, 16, words({0xC001})},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_FALSE(unpack(makeContainer(c.flags, c.n, c.payload), uint32_t(16 + c.payload.size()), out))
            << "flags " << c.flags << " first byte " << int(c.payload[0]);
    }
}

TEST(GcpScramble, RoundTripsAtEveryLengthModFour) {
    std::mt19937 rng(7);
    for (uint32_t length : {16u, 17u, 18u, 19u, 20u, 1001u}) {
        Bytes plain(length);
        for (auto& b : plain) b = uint8_t(rng());
        Bytes buf = plain;
        buf.resize((length + 3) & ~3u);
        GCPscramble(buf.data(), length);
        // Stored form keeps only the bytes below the length; the reader pads with anything.
        buf.resize(length);
        buf.resize((length + 3) & ~3u, 0xEE);
        GCPunscramble(buf.data(), length);
        buf.resize(length);
        EXPECT_EQ(buf, plain) << length;
    }
}

TEST(GcpScramble, ResourceLengthFromFirstWord) {
    Bytes c = makeContainer(0, 3, {1, 2, 3});   // L = 19
    EXPECT_EQ(GCPresourceLength(c.data(), 19), 19u);
    EXPECT_EQ(GCPresourceLength(c.data(), 20), 19u);
    EXPECT_EQ(GCPresourceLength(c.data(), 18), 0u);   // claims more than the resource holds
    EXPECT_EQ(GCPresourceLength(c.data(), 3), 0u);
}

TEST(GcpPack, RoundTripsRandomAndStructuredData) {
    std::mt19937 rng(11);
    std::vector<Bytes> inputs;
    inputs.push_back({});
    inputs.push_back({42});
    inputs.push_back({1, 2, 3});
    Bytes noise(5000);
    for (auto& b : noise) b = uint8_t(rng());
    inputs.push_back(noise);
    inputs.push_back(Bytes(100000, 0));   // fills longer than one command
    Bytes mixed;
    for (int k = 0; k < 40000; ++k) {
        int kind = int(rng() % 5), len = int(rng() % 300) + 1;
        for (int j = 0; j < len; ++j) {
            switch (kind) {
            case 0: mixed.push_back(uint8_t(rng())); break;
            case 1: mixed.push_back(0x33); break;
            case 2: mixed.push_back(uint8_t(j % 3 * 40)); break;
            case 3: mixed.push_back(mixed.size() > 700 ? mixed[mixed.size() - 700] : 1); break;
            default: mixed.push_back(uint8_t(j % 37)); break;
            }
        }
        if (mixed.size() > 400000) break;
    }
    inputs.push_back(mixed);
    Bytes odd = mixed;
    odd.resize(12345);
    inputs.push_back(odd);
    for (const Bytes& in : inputs) {
        for (int flags : {-1, 0, 1, 2}) {
            if (flags == 2 && in.size() % 2) {
                EXPECT_TRUE(GCPpack(in.data(), uint32_t(in.size()), 2).empty());
                continue;
            }
            EXPECT_EQ(roundTrip(in, flags), in) << in.size() << " flags " << flags;
        }
    }
}

TEST(GcpPack, PicksTheSmallestForm) {
    std::mt19937 rng(3);
    Bytes noise(4096);
    for (auto& b : noise) b = uint8_t(rng());
    uint16_t flags = 99;
    roundTrip(noise, -1, &flags);
    EXPECT_EQ(flags, 0);   // incompressible: stored
    EXPECT_LE(GCPpack(noise.data(), 4096).size(), 16u + 4096u);

    // Structure in 16-bit units at a distance only the word window reaches favours the word code.
    Bytes rows(60000);
    for (size_t k = 0; k < 1500; ++k) rows[k] = uint8_t(rng());
    for (size_t k = 1500; k < rows.size(); ++k) rows[k] = rows[k - 1500];
    EXPECT_EQ(roundTrip(rows, -1, &flags), rows);
    EXPECT_EQ(flags, GCP_FLAG_WORDS);
    EXPECT_LT(GCPpack(rows.data(), uint32_t(rows.size())).size(), rows.size() / 4);

    // A solid area compresses to a handful of commands.
    Bytes flat(300000, 0x80);
    EXPECT_LT(GCPpack(flat.data(), uint32_t(flat.size())).size(), 16u + 120u);
}
