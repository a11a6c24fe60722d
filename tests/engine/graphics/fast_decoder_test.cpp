// fast_decoder_test.cpp - each block decoder (16- and 32-byte blocks) against GCPexpandBytesExact:
// the same success or failure, and on success the same bytes, spare bytes included; on the show's
// pictures whole, cut short and with bytes changed, and on made-up command streams that dwell on
// the block edges.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/gcp.h"
#include "platform/resources.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The decoder under test: each block path in turn.
GcpBytesPath testedPath = GcpBytesPath::Blocks16;

// The decoder under test and the exact one on an unscrambled container; a failure message names
// what differs.
testing::AssertionResult sameAsExact(const Bytes& container) {
    const uint32_t length = uint32_t(container.size());
    GcpBlock fast = GCPexpandBytesOn(testedPath, container.data(), length);
    GcpBlock exact = GCPexpandBytesExact(container.data(), length);
    testing::AssertionResult result = testing::AssertionSuccess();
    if (!fast.data != !exact.data) {
        result = testing::AssertionFailure() << "fast " << (fast.data ? "decodes" : "fails") << ", exact "
                                             << (exact.data ? "decodes" : "fails");
    } else if (fast.data) {
        if (fast.length != exact.length) {
            result = testing::AssertionFailure() << "length " << fast.length << " vs " << exact.length;
        } else {
            for (uint64_t k = 0; k < uint64_t(exact.length) + GCP_SPARE; ++k)
                if (fast.data[k] != exact.data[k]) {
                    result = testing::AssertionFailure() << "byte " << k << " of " << exact.length << ": "
                                                         << int(fast.data[k]) << " vs " << int(exact.data[k]);
                    break;
                }
        }
    }
    GCPfree(fast);
    GCPfree(exact);
    return result;
}

Bytes header(uint32_t n) {
    return {'C', 'P', 'S', 0, 1, 0, GCP_FLAG_BYTES, 0, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24), 0, 0, 0, 0};
}
void setLength(Bytes& container, uint32_t n) {
    for (int k = 0; k < 4; ++k) container[8 + k] = uint8_t(n >> (8 * k));
}

// The show's pictures, unscrambled.
std::vector<Bytes> showContainers() {
    std::vector<Bytes> list;
    for (int32_t id = 200; id < 400; ++id) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!PLTfindResource("GCP", id, &data, &size)) continue;
        const uint32_t length = GCPresourceLength(data, size);
        if (length < GCP_HEADER_SIZE) continue;
        Bytes c(data, data + length);
        c.resize((length + 3) & ~3u);
        GCPunscramble(c.data(), length);
        c.resize(length);
        if (c[6] & GCP_FLAG_BYTES) list.push_back(std::move(c));
    }
    return list;
}

// A stream of random commands that writes `target` bytes or a little more, leaning towards what the
// block paths treat apart: distances under 16 and around it, lengths around 16 and 32, patterns of
// every length, fills of 32 and 33 bytes, long runs; `corrupt` also lets distances reach before the
// start. Returns the bytes the commands produce.
uint64_t randomCommands(std::mt19937& rng, uint64_t target, bool corrupt, Bytes& out) {
    auto pick = [&](uint32_t lo, uint32_t hi) { return lo + uint32_t(rng() % (hi - lo + 1)); };
    uint64_t produced = 0;
    while (produced < target) {
        const uint32_t kind = rng() % 16;
        if (kind < 5) {   // short literal run
            const uint32_t len = rng() % 3 ? pick(1, 32) : pick(15, 18);
            out.push_back(uint8_t(len - 1));
            for (uint32_t k = 0; k < len; ++k) out.push_back(uint8_t(rng()));
            produced += len;
        } else if (kind < 11) {   // back-reference
            if (produced == 0 && !corrupt) continue;
            uint32_t distance = rng() % 2 ? pick(1, 20) : pick(1, 1024);
            if (!corrupt && distance > produced) distance = uint32_t(produced);
            if (distance == 0) distance = 1;
            const uint32_t len = pick(2, 17);
            out.push_back(uint8_t(0x80 | (len - 2) << 2 | (distance - 1) >> 8));
            out.push_back(uint8_t(distance - 1));
            produced += len;
        } else if (kind < 13) {   // repeated pattern
            const uint32_t plen = rng() % 4 ? pick(2, 17) : pick(2, 65);
            const uint32_t reps = rng() % 2 ? pick(1, 8) : pick(1, 256);
            out.push_back(uint8_t(0x40 | (plen - 2)));
            out.push_back(uint8_t(reps - 1));
            for (uint32_t k = 0; k < plen; ++k) out.push_back(uint8_t(rng()));
            produced += uint64_t(plen) * reps;
        } else if (kind < 15) {   // fill
            const uint32_t count = rng() % 3 ? pick(2, 40) : pick(2, 8193);
            const uint32_t low = (count - 2) & 0x1F, high = (count - 2) >> 5;
            out.push_back(uint8_t(0xC0 | low | (high ? 0x20 : 0)));
            if (high) out.push_back(uint8_t(high));
            out.push_back(uint8_t(rng()));
            produced += count;
        } else {   // literal run with its high count byte
            const uint32_t len = rng() % 2 ? pick(1, 64) : pick(1, 8192);
            out.push_back(uint8_t(0x20 | ((len - 1) & 0x1F)));
            out.push_back(uint8_t((len - 1) >> 5));
            for (uint32_t k = 0; k < len; ++k) out.push_back(uint8_t(rng()));
            produced += len;
        }
    }
    return produced;
}

class FastDecoder : public testing::TestWithParam<GcpBytesPath> {
protected:
    void SetUp() override {
        if (!GCPbytesPathAvailable(GetParam())) GTEST_SKIP() << "this build or CPU has no such decoder";
        testedPath = GetParam();
    }
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Paths, FastDecoder, testing::Values(GcpBytesPath::Blocks16, GcpBytesPath::Blocks32),
                         [](const testing::TestParamInfo<GcpBytesPath>& p) {
                             return p.param == GcpBytesPath::Blocks16 ? std::string("Blocks16") : std::string("Blocks32");
                         });

TEST_P(FastDecoder, ShowPicturesWholeCutAndChanged) {
    const std::vector<Bytes> pictures = showContainers();
    ASSERT_FALSE(pictures.empty()) << "no built-in pictures";
    std::mt19937 rng(5);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Bytes& c = pictures[i];
        EXPECT_TRUE(sameAsExact(c)) << "picture " << i;
        // Cut short: the payload ends inside a command, near the end or anywhere.
        for (size_t cut : {size_t(17), c.size() / 2, c.size() - 40, c.size() - 1}) {
            Bytes shortened(c.begin(), c.begin() + std::ptrdiff_t(cut));
            EXPECT_TRUE(sameAsExact(shortened)) << "picture " << i << " cut to " << cut;
        }
        // A changed byte turns commands into others, distances too far, lengths past n.
        for (int k = 0; k < 3; ++k) {
            Bytes changed = c;
            changed[16 + rng() % (c.size() - 16)] ^= uint8_t(1 + rng() % 255);
            EXPECT_TRUE(sameAsExact(changed)) << "picture " << i << " change " << k;
        }
        // A decoded length a little short of the commands' output, or past it.
        const uint32_t n = uint32_t(c[8] | c[9] << 8 | c[10] << 16 | uint32_t(c[11]) << 24);
        for (uint32_t other : {n - 1, n - 31, n - 1000, n + 1}) {
            Bytes relabelled = c;
            setLength(relabelled, other);
            EXPECT_TRUE(sameAsExact(relabelled)) << "picture " << i << " length " << other;
        }
    }
}

// Every kind of command ending just before, at and just past n while the fast loop still runs:
// plenty of output behind it, and more commands after it so that the input does not end there.
TEST_P(FastDecoder, CommandsEndingAroundTheDecodedLength) {
    struct Case {
        const char* name;
        Bytes command;
        uint32_t output;
    } cases[] = {
        {"literal run", [] { Bytes b = {19}; for (int k = 0; k < 20; ++k) b.push_back(uint8_t(k + 1)); return b; }(), 20},
        {"literal run of 32", [] { Bytes b = {31}; for (int k = 0; k < 32; ++k) b.push_back(uint8_t(k + 1)); return b; }(), 32},
        {"back-reference, distance 5", {0x80 | 15 << 2, 4}, 17},
        {"back-reference, distance 16", {0x80 | 15 << 2, 15}, 17},
        {"fill of 32", {0xC0 | 30, 0x5A}, 32},
        {"back-reference, distance 300", {0x80 | 15 << 2 | 1, 43}, 17},
        {"fill", {0xC0 | 18, 0x5A}, 20},
        {"long fill", {0xE0 | 2, 3, 0x5A}, 100},
        {"pattern", {0x40 | 1, 29, 7, 8, 9}, 90},
        {"long literal run", [] { Bytes b = {0x20 | 3, 3}; for (int k = 0; k < 100; ++k) b.push_back(uint8_t(k + 1)); return b; }(), 100},
    };
    for (const Case& c : cases) {
        Bytes stream = header(0);
        for (int k = 0; k < 40; ++k) {   // 1280 bytes in runs of 32
            stream.push_back(31);
            for (int j = 0; j < 32; ++j) stream.push_back(uint8_t(k * 7 + j));
        }
        stream.insert(stream.end(), c.command.begin(), c.command.end());
        for (int k = 0; k < 3; ++k) {   // what follows: 96 more bytes, 99 more input bytes
            stream.push_back(31);
            for (int j = 0; j < 32; ++j) stream.push_back(uint8_t(j));
        }
        const uint32_t end = 1280 + c.output;
        for (uint32_t n = end - 3; n <= end + 3; ++n) {
            setLength(stream, n);
            EXPECT_TRUE(sameAsExact(stream)) << c.name << ", ends " << int(end - n) << " past n";
        }
    }
}

TEST_P(FastDecoder, RandomCommandStreams) {
    std::mt19937 rng(17);
    for (int round = 0; round < 1500; ++round) {
        const bool corrupt = round % 5 == 4;
        const uint64_t target = round % 3 == 0 ? rng() % 100 : round % 3 == 1 ? rng() % 3000 : rng() % 60000;
        Bytes c = header(0);
        const uint64_t produced = randomCommands(rng, target, corrupt, c);
        // The exact output, a little or well short of it (the last command runs past n), or more
        // than the commands give (the payload runs out).
        for (uint64_t n : {produced, produced - 1, produced - 2, produced - 3, produced - 17, produced - 33,
                           produced - 100, produced / 2, produced + 1, produced + 40}) {
            if (n > produced + 40) continue;   // below zero
            setLength(c, uint32_t(n));
            EXPECT_TRUE(sameAsExact(c)) << "round " << round << " n " << n << " of " << produced;
        }
        // Cut inside the last commands.
        for (size_t cut = 1; cut <= 40 && cut < c.size() - 16; cut += 13) {
            setLength(c, uint32_t(produced));
            Bytes shortened(c.begin(), c.end() - std::ptrdiff_t(cut));
            EXPECT_TRUE(sameAsExact(shortened)) << "round " << round << " cut " << cut;
        }
    }
}

TEST_P(FastDecoder, RandomBytes) {
    std::mt19937 rng(23);
    for (int round = 0; round < 3000; ++round) {
        const size_t size = rng() % 2 ? rng() % 64 : rng() % 4096;
        Bytes c = header(uint32_t(rng() % 2 ? rng() % 256 : rng() % 200000));
        for (size_t k = 0; k < size; ++k) c.push_back(uint8_t(rng()));
        EXPECT_TRUE(sameAsExact(c)) << "round " << round;
    }
}

