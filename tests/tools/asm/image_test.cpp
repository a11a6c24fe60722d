// image_test.cpp - the show image, disassembly round trips, and images the disassembler refuses.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include "tools/asm/asm.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t u32(const std::vector<uint8_t>& v, size_t off) {
    return v[off] | v[off + 1] << 8 | v[off + 2] << 16 | static_cast<uint32_t>(v[off + 3]) << 24;
}

std::vector<uint8_t> showImage() {
    std::vector<uint8_t> src = readFile(YUKIWARI_SOURCE_DIR "/content/script/show.yks");
    AsmResult r = ASMassemble(std::string(src.begin(), src.end()), "show.yks");
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    return r.image;
}

// Assembling the disassembly gives the image back, byte for byte.
void expectRoundTrip(const std::vector<uint8_t>& image) {
    DisasmResult d = ASMdisassemble(image.data(), image.size());
    ASSERT_TRUE(d.ok) << d.error;
    AsmResult a = ASMassemble(d.text, "disassembly");
    ASSERT_TRUE(a.ok) << a.errors[0] << "\n" << d.text;
    ASSERT_EQ(a.image, image) << d.text;
}

TEST(ShowImage, LabelsAndData) {
    std::vector<uint8_t> img = showImage();
    ASSERT_GT(img.size(), 264u);
    EXPECT_EQ(std::string(img.begin(), img.begin() + 4), std::string("SC3\0", 4));
    EXPECT_EQ(u32(img, 4), 264u);   // 65 labels
    EXPECT_EQ(u32(img, 8), 292u);
    auto at = [&](int label) { return u32(img, 4 + 4 * static_cast<size_t>(label)); };
    for (int k = 1; k < 65; ++k) EXPECT_GT(at(k), at(k - 1)) << "labels in ascending order, label " << k;

    // The jump table: ten label numbers, and nothing else before label 2.
    const uint16_t table[10] = {2, 4, 6, 8, 10, 3, 5, 7, 9, 11};
    EXPECT_EQ(at(2) - at(1), 20u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(img[at(1) + 2 * i] | img[at(1) + 2 * i + 1] << 8, table[i]);
    // Labels 2 to 11 call the scenes in cycle order; after 11 the cycle jumps back to 2.
    const int scenes[10] = {12, 17, 13, 18, 14, 19, 15, 22, 16, 23};
    for (int k = 2; k <= 11; ++k) {
        std::vector<uint8_t> call = {0x0D, static_cast<uint8_t>(scenes[k - 2]), 0};
        EXPECT_EQ(std::vector<uint8_t>(img.begin() + at(k), img.begin() + at(k) + 3), call) << k;
    }
    EXPECT_EQ(at(12) - at(11), 6u);
    EXPECT_EQ(std::vector<uint8_t>(img.begin() + at(11) + 3, img.begin() + at(12)), (std::vector<uint8_t>{0x09, 2, 0}));

    auto bytes = [&](int from, size_t end) { return std::vector<uint8_t>(img.begin() + at(from), img.begin() + static_cast<long>(end)); };
    EXPECT_EQ(bytes(61, at(62)), (std::vector<uint8_t>{0x80, 0x02, 0xE0, 0x01}));
    EXPECT_EQ(bytes(62, at(63)), (std::vector<uint8_t>{32, 0, 48, 0}));
    EXPECT_EQ(bytes(63, at(64)), (std::vector<uint8_t>{'g', '0', '1', '.', 'b', 'm', 'p', 0}));
    EXPECT_EQ(bytes(64, img.size()), (std::vector<uint8_t>{'g', '0', '2', '.', 'b', 'm', 'p', 0}));

    // Label 0: work[1] = 0, work[2] = 0, JumpTable random(10) over label 1.
    const std::vector<uint8_t> boot = {0xFE, 0x28, 0x0A, 0x81, 0, 0x14, 0, 0x80, 0, 0,
                                       0xFE, 0x28, 0x0A, 0x82, 0, 0x14, 0, 0x80, 0, 0,
                                       0x0A, 0x33, 0x0A, 0x8A, 0, 0, 1, 0};
    EXPECT_EQ(bytes(0, at(1)), boot);
}

// The statements the show is made of compile as the show's examples give them (skipped bytes 0).
TEST(ShowImage, ContainsTheExampleStatements) {
    std::vector<uint8_t> img = showImage();
    const std::vector<uint8_t> examples[] = {
        {0xFE, 0x28, 0x0A, 0x83, 0, 0x14, 0, 0x28, 0x0A, 0x28, 0x1E, 0x87, 0, 0},
        {0xFE, 0x28, 0x0A, 0x87, 0, 0x20, 0, 0},
        {0xFE, 0x2D, 0x0A, 0xA0, 0x20, 0, 0x14, 0, 0xBF, 0xEC, 0, 0},
        {0xFE, 0x2D, 0x0A, 0xA0, 0x23, 0, 0x14, 0, 0xC3, 0, 0, 0, 0},
        {0xFE, 0x2D, 0x0A, 0x80, 0, 0x14, 0, 0xE0, 0, 0x40, 0, 0x20, 0, 0},
        {0xFE, 0x28, 0x0A, 0x82, 0, 0x1E, 0, 0xC1, 0, 0, 0, 0},
    };
    for (const auto& e : examples)
        EXPECT_NE(std::search(img.begin(), img.end(), e.begin(), e.end()), img.end());
}

TEST(ShowImage, BuiltResourceMatchesSourceAndRoundTrips) {
    std::vector<uint8_t> img = showImage();
    EXPECT_EQ(readFile(YUKIWARI_BINARY_DIR "/content/show.sc3"), img);
    expectRoundTrip(img);
    // Every label of the show disassembles as code or as the data it holds.
    DisasmResult d = ASMdisassemble(img.data(), img.size());
    EXPECT_EQ(d.text.find("    bytes "), std::string::npos) << d.text;
    EXPECT_NE(d.text.find("label 62:\n    words 32, 48\n"), std::string::npos);
    EXPECT_NE(d.text.find("label 63:\n    text \"g01.bmp\"\n"), std::string::npos);
    EXPECT_NE(d.text.find("label 55:\n    work[3] = work[work[7]]\n"), std::string::npos);
}

// Odd images: skipped bytes that are not 0, long number forms, stray codes, labels in the middle of
// an instruction, labels outside the image, another magic: all come back byte for byte.
TEST(RoundTrip, OddImages) {
    std::vector<uint8_t> base = {'X', 'Y', 'Z', '!', 16, 0, 0, 0, 0xFF, 0xFF, 0, 0, 18, 0, 0, 0};
    std::vector<std::vector<uint8_t>> bodies = {
        {0xFE, 0x28, 0x0A, 0x87, 0x14, 0x20, 0x00, 0x00, 0x10},        // skipped byte 0x14 as the show has it
        {0x07, 0xE0, 1, 0, 0, 0, 0, 0, 0x10},                          // 1 in the 6-byte form
        {0x07, 0x81, 0x00, 0x00, 0x2E, 0x49, 0x4A, 0xFD},              // no-behaviour and unknown opcodes
        {0x09, 0x05},                                                  // truncated label operand
        {},
    };
    for (const auto& body : bodies) {
        std::vector<uint8_t> img = base;
        img.insert(img.end(), body.begin(), body.end());
        expectRoundTrip(img);
    }
}

// Random images: valid label tables over random bytes and over random instruction streams.
TEST(RoundTrip, RandomImages) {
    std::mt19937 rng(2024);
    const char* pieces[] = {"Wait 1", "work[7]++", "x = -20", "Jump 1", "Call 2", "Return", "End",
                            "Branch 1, random(2), 1", "Loop 2, 12", "LoadRandomCGfile work[1], 1, 3",
                            "JumpTable random(3), 3", "stop", "flags = 0x20004000", "work[2] ^= 65536",
                            "CreateThread 0, 0, 2", "LoadPic 3, 4, 2, 3", "FlagOnWait 1, 3"};
    for (int round = 0; round < 3000; ++round) {
        uint32_t labels = 1 + rng() % 6;
        std::vector<uint8_t> body;
        size_t len = rng() % 120;
        if (round % 2) {
            while (body.size() < len) body.push_back(static_cast<uint8_t>(rng() % 3 ? rng() : rng() % 0x4A));
        } else {
            std::string src = "label 0:\n";
            for (int i = 0; i < 12; ++i) src += std::string(pieces[rng() % (sizeof pieces / sizeof *pieces)]) + "\n";
            AsmResult a = ASMassemble(src, "r");
            ASSERT_TRUE(a.ok) << a.errors[0];
            body.assign(a.image.begin() + 8, a.image.end());
        }
        uint32_t start = 4 + 4 * labels;
        std::vector<uint8_t> img = {'S', 'C', '3', 0};
        for (uint32_t k = 0; k < labels; ++k) {
            uint32_t off = start;
            if (k > 0) off = rng() % 8 == 0 ? rng() : start + rng() % (body.size() + 1);
            for (int s = 0; s < 32; s += 8) img.push_back(static_cast<uint8_t>(off >> s));
        }
        img.insert(img.end(), body.begin(), body.end());
        expectRoundTrip(img);
        if (HasFatalFailure()) return;
    }
}

TEST(Disassembly, InvalidImagesGiveAMessage) {
    struct Case { std::vector<uint8_t> img; const char* message; } cases[] = {
        {{}, "image of 0 bytes is too short for a label table"},
        {{'S', 'C', '3', 0, 8, 0, 0}, "image of 7 bytes is too short for a label table"},
        {{'S', 'C', '3', 0, 4, 0, 0, 0}, "label 0 offset 0x00000004 does not end a label table inside the image of 8 bytes"},
        {{'S', 'C', '3', 0, 9, 0, 0, 0, 0}, "label 0 offset 0x00000009 does not end a label table inside the image of 9 bytes"},
        {{'S', 'C', '3', 0, 12, 0, 0, 0}, "label 0 offset 0x0000000C does not end a label table inside the image of 8 bytes"},
    };
    for (const Case& c : cases) {
        DisasmResult d = ASMdisassemble(c.img.data(), c.img.size());
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, c.message);
    }
    std::vector<uint8_t> huge(4 + 4 * 65537 + 4, 0);
    huge[4] = static_cast<uint8_t>(4 + 4 * 65537);
    huge[5] = static_cast<uint8_t>((4 + 4 * 65537) >> 8);
    huge[6] = static_cast<uint8_t>((4 + 4 * 65537) >> 16);
    DisasmResult d = ASMdisassemble(huge.data(), huge.size());
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "label table of 65537 entries is longer than 65536");
}

// Random bytes, whatever their header: a message or a disassembly that assembles back.
TEST(Disassembly, GarbageNeverBreaksIt) {
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> img(rng() % 64);
        for (uint8_t& b : img) b = static_cast<uint8_t>(rng());
        if (img.size() >= 8 && round % 2) { img[4] = static_cast<uint8_t>(8 + 4 * (rng() % 4)); img[5] = img[6] = img[7] = 0; }
        DisasmResult d = ASMdisassemble(img.data(), img.size());
        if (!d.ok) { EXPECT_FALSE(d.error.empty()); continue; }
        expectRoundTrip(img);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
