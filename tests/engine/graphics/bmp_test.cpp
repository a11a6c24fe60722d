// bmp_test.cpp - BMP files as tools write them: files ImageMagick writes here, loaded and compared
// with ImageMagick's own reading of them; run-length data cut short, moved past the edges, in nibbles.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/graphics/loader.h"
#include "engine/graphics/picture.h"
#include "pictures_fixture.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BmpFiles : public PicturesTest {
protected:
    fs::path dir;
    void SetUp() override {
        PicturesTest::SetUp();
        dir = fs::path(::testing::TempDir()) /
              (std::string("bmp_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "graph");
    }
    void TearDown() override {
        fs::remove_all(dir);
        PicturesTest::TearDown();
    }
    std::string path(const std::string& name) const { return dir.string() + "\\graph\\" + name; }
    bool magick(const std::string& args) const {
        const std::string cmd = "convert " + args + " >/dev/null 2>" + (dir / "magick.err").string();
        return std::system(cmd.c_str()) == 0;
    }
    // ImageMagick's reading of a file: top row first, 0x00RRGGBB.
    std::vector<uint32_t> magickPixels(const fs::path& file) const {
        const fs::path raw = dir / "raw.rgb";
        if (!magick(file.string() + " -depth 8 rgb:" + raw.string())) return {};
        const Bytes b = readAll(raw);
        std::vector<uint32_t> out;
        for (size_t i = 0; i + 2 < b.size(); i += 3) out.push_back(uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2]);
        return out;
    }
};

// Each kind ImageMagick writes, from its built-in 70x46 photograph: header size, depth and
// compression as the file says, then every pixel as ImageMagick reads it back.
TEST_F(BmpFiles, WhatImageMagickWritesLoadsAsImageMagickReadsIt) {
    ASSERT_TRUE(magick("-version")) << "ImageMagick's convert is needed (scripts/deps.sh test)";
    struct Case {
        const char* name;
        const char* options;
        uint32_t headerSize, depth, compression;
    } cases[] = {
        {"v5_rle8.bmp", "-type Palette BMP:", 124, 8, 1},        // ImageMagick's default for few colours
        {"v5_plain8.bmp", "-type Palette -compress None BMP:", 124, 8, 0},
        {"v3_rle8.bmp", "-type Palette BMP3:", 40, 8, 1},
        {"v3_plain8.bmp", "-type Palette -compress None BMP3:", 40, 8, 0},
        {"v3_plain4.bmp", "-colors 16 -type Palette BMP3:", 40, 4, 0},
        {"v5_plain4.bmp", "-colors 16 -type Palette BMP:", 124, 4, 0},
        {"v3_mono.bmp", "-monochrome BMP3:", 40, 1, 0},
        {"v3_24.bmp", "-type TrueColor BMP3:", 40, 24, 0},
        {"v5_24.bmp", "-type TrueColor BMP:", 124, 24, 0},
        {"v5_few_colours_24.bmp", "-colors 5 -type TrueColor BMP:", 124, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "graph" / c.name;
        ASSERT_TRUE(magick(std::string("rose: ") + c.options + file.string()));
        const Bytes b = readAll(file);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b[14] | b[15] << 8, int(c.headerSize));
        EXPECT_EQ(b[28] | b[29] << 8, int(c.depth));
        EXPECT_EQ(b[30], c.compression);
        PLTdebugClear();
        ASSERT_EQ(WGLload(7, path(c.name).c_str()), 1);
        EXPECT_EQ(debugLines(), std::vector<std::string>{});
        ASSERT_EQ(WGLsurface(7)->width, 70);
        ASSERT_EQ(WGLsurface(7)->height, 46);
        EXPECT_EQ(pixels(7), magickPixels(file));
    }
    // What is refused: 32 bits with bit fields (ImageMagick's choice for a picture with alpha), and
    // the 12-byte header of the oldest form.
    for (const char* options : {"-alpha set -type TrueColorAlpha BMP:", "-type Palette BMP2:"}) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(magick(std::string("rose: ") + options + (dir / "graph" / "no.bmp").string()));
        PLTdebugClear();
        EXPECT_EQ(WGLload(7, path("no.bmp").c_str()), 0);
        EXPECT_EQ(debugLines(), std::vector<std::string>{"WGLload : Bad picture\n"});
        EXPECT_EQ(WGLsurface(7)->width, 70) << "the slot keeps its picture";
    }
}

// Hand-made run-length data for what ImageMagick does not write (RLE4, moves, data cut short).
// Palette: index k is 0x00k0k0k0 + k, so every pixel names the index it came from.
Bytes rleFile(int bits, int32_t w, int32_t h, const Bytes& data) {
    Bytes f(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(10, 54 + 64);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    f[26] = 1;
    f[28] = uint8_t(bits);
    put32(30, bits == 8 ? 1 : 2);
    put32(46, 16);
    for (uint8_t k = 0; k < 16; ++k) {
        const uint8_t v = uint8_t(k << 4 | k);
        f.insert(f.end(), {v, v, v, 0});
    }
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

TEST_F(BmpFiles, RunLengthDataIsDecodedWithinThePicture) {
    auto c = [](int k) { return k ? uint32_t(k << 4 | k) * 0x010101u : 0u; };
    struct Case {
        const char* what;
        int bits;
        int32_t w, h;
        Bytes data;
        std::vector<int> indices;   // top row first
    } cases[] = {
        // 4x2: bottom row run of 3 x 5 and an absolute run 9; end of line; top row 2 x 7, then end.
        {"rle8 runs and absolute", 8, 4, 2, {3, 5, 0, 3, 9, 9, 9, 0, 0, 0, 2, 7, 0, 1}, {7, 7, 0, 0, 5, 5, 5, 9}},
        {"rle8 run past the row end is cut", 8, 3, 1, {200, 4, 0, 1}, {4, 4, 4}},
        {"rle8 move right and up", 8, 3, 2, {0, 2, 2, 1, 1, 6, 0, 1}, {0, 0, 6, 0, 0, 0}},
        {"rle8 move past the top ends it", 8, 2, 2, {0, 2, 0, 9, 1, 3, 0, 1}, {0, 0, 0, 0}},
        {"rle8 absolute run cut short", 8, 4, 1, {0, 4, 1, 2}, {0, 0, 0, 0}},
        {"rle8 data cut short", 8, 3, 1, {2, 8, 5}, {8, 8, 0}},
        {"rle8 no end of picture", 8, 2, 1, {1, 3, 1, 4}, {3, 4}},
        // RLE4: a run alternates the two nibbles; an absolute run takes its nibbles in order.
        {"rle4 runs and absolute", 4, 6, 1, {3, 0x12, 0, 3, 0x45, 0x60, 0, 1}, {1, 2, 1, 4, 5, 6}},
        {"rle4 absolute run of three bytes pads to four", 4, 6, 2, {0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 0, 2, 0x12, 0, 1},
         {1, 2, 0, 0, 0, 0, 10, 11, 12, 13, 14, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Bytes f = rleFile(k.bits, k.w, k.h, k.data);
        PictureDescription d;
        ASSERT_TRUE(WGLdescribeBmp(f.data(), f.size(), d));
        ASSERT_EQ(WGLconvertPicture(3, d), 1);
        WGLreleaseDescription(d);
        std::vector<uint32_t> want;
        for (int i : k.indices) want.push_back(c(i));
        EXPECT_EQ(pixels(3), want);
    }
}

// Top-down files (negative height) hold the same picture as their bottom-up twins, at every depth.
TEST_F(BmpFiles, TopDownRowsGiveTheSamePicture) {
    ASSERT_TRUE(magick("-version"));
    for (const char* options : {"-type TrueColor BMP3:", "-type Palette -compress None BMP3:", "-colors 16 -type Palette BMP3:",
                                "-monochrome BMP3:"}) {
        SCOPED_TRACE(options);
        const fs::path file = dir / "graph" / "up.bmp";
        ASSERT_TRUE(magick(std::string("rose: ") + options + file.string()));
        Bytes b = readAll(file);
        ASSERT_GE(b.size(), 54u);
        const uint32_t at = b[10] | b[11] << 8 | b[12] << 16 | uint32_t(b[13]) << 24;
        const int32_t h = int32_t(b[22] | b[23] << 8 | b[24] << 16 | uint32_t(b[25]) << 24);
        const size_t row = (b.size() - at) / size_t(h);
        Bytes flipped(b.begin(), b.begin() + at);
        for (int32_t y = h - 1; y >= 0; --y) flipped.insert(flipped.end(), b.begin() + at + y * row, b.begin() + at + (y + 1) * row);
        const uint32_t negative = uint32_t(-h);
        for (int i = 0; i < 4; ++i) flipped[22 + i] = uint8_t(negative >> (8 * i));
        std::ofstream(dir / "graph" / "down.bmp", std::ios::binary).write(reinterpret_cast<const char*>(flipped.data()), std::streamsize(flipped.size()));
        ASSERT_EQ(WGLload(4, path("up.bmp").c_str()), 1);
        ASSERT_EQ(WGLload(5, path("down.bmp").c_str()), 1);
        EXPECT_EQ(pixels(5), pixels(4));
        EXPECT_EQ(pixels(4), magickPixels(file));
    }
}
}  // namespace
