// loader_test.cpp - picture loads from GCP resources, CPS files and BMP files into 32-bit surfaces.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/graphics/gcp.h"
#include "engine/graphics/loader.h"
#include "pictures_fixture.h"
#include "host/lifecycle.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Appends through resize and copy (GCC 12 warns wrongly about insert on a freshly built vector).
void append(Bytes& b, const Bytes& more) {
    const size_t at = b.size();
    b.resize(at + more.size());
    std::copy(more.begin(), more.end(), b.begin() + std::ptrdiff_t(at));
}

void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// A picture block by hand: header, palette (depth 8), `rows` as stored, then `alpha`.
Bytes block(int depth, int w, int h, const Bytes& rows, const Bytes& palette = {}, const Bytes& alpha = {}) {
    Bytes b(20, 0);
    put16(b, 6, uint32_t(depth));
    put16(b, 8, 20);
    put16(b, 10, uint32_t(20 + (depth == 8 ? 1024 : 0)));
    put16(b, 12, uint32_t(w));
    put16(b, 14, uint32_t(h));
    if (depth == 8) {
        Bytes pal = palette;
        pal.resize(1024, 0);
        append(b, pal);
    }
    append(b, rows);
    append(b, alpha);
    return b;
}

Bytes pack(const Bytes& b, int flags = -1) { return GCPpack(b.data(), uint32_t(b.size()), flags); }
void addResource(int32_t id, const Bytes& container) { PLTresourceAdd("GCP", id, container.data(), uint32_t(container.size())); }

// A plain container with arbitrary header fields, scrambled.
Bytes rawContainer(uint16_t version, uint16_t flags, const Bytes& payload, uint32_t n) {
    Bytes c = {'C', 'P', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(c, 4, version);
    put16(c, 6, flags);
    put32(c, 8, n);
    append(c, payload);
    const uint32_t length = uint32_t(c.size());
    c.resize((length + 3) & ~3u);
    GCPscramble(c.data(), length);
    c.resize(length);
    return c;
}

// A BMP file: 14 + 40 header bytes, the palette (depth 8), then the stored rows.
Bytes bmp(int depth, int32_t w, int32_t h, const Bytes& rows, const Bytes& palette = {}) {
    Bytes f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    const uint32_t paletteBytes = depth == 8 ? 1024 : 0;
    put32(f, 10, 54 + paletteBytes);
    put32(f, 14, 40);
    put32(f, 18, uint32_t(w));
    put32(f, 22, uint32_t(h));
    put16(f, 26, 1);
    put16(f, 28, uint32_t(depth));
    if (depth == 8) {
        Bytes pal = palette;
        pal.resize(1024, 0);
        append(f, pal);
    }
    append(f, rows);
    put32(f, 2, uint32_t(f.size()));
    return f;
}

// Two rows of a 2 x 2 24-bit picture: stored bottom row first, each padded to 8 bytes.
const Bytes rows24 = {0x10, 0x20, 0x30, 0x01, 0x02, 0x03, 0, 0,    // bottom row
                      0xA0, 0xB0, 0xC0, 0x0A, 0x0B, 0x0C, 0, 0};   // top row
}  // namespace

TEST_F(PicturesTest, ResourceLoads24BitBottomUpWithAndWithoutAlpha) {
    addResource(1, pack(block(24, 2, 2, rows24, {}, {0x11, 0x22, 0x33, 0x44})));
    ASSERT_EQ(WGLloadRes(4, 1), 1);
    EXPECT_EQ(pixels(4), (std::vector<uint32_t>{0x00C0B0A0, 0x000C0B0A, 0x00302010, 0x00030201}));
    ASSERT_EQ(WGLloadResAlpha(5, 1), 1);
    // The first alpha byte lands in the top-left pixel.
    EXPECT_EQ(pixels(5), (std::vector<uint32_t>{0x11C0B0A0, 0x220C0B0A, 0x33302010, 0x44030201}));
    EXPECT_EQ(WGLsurfaces[5]->depth, 32);
    EXPECT_EQ(WGLsurfaces[SURF_SCRATCH], nullptr);
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(PicturesTest, ResourceLoads8BitThroughThePalette) {
    Bytes palette(1024, 0);
    palette[5 * 4 + 0] = 0x10, palette[5 * 4 + 1] = 0x20, palette[5 * 4 + 2] = 0x30, palette[5 * 4 + 3] = 0xFF;
    palette[9 * 4 + 0] = 0x99;
    // Width 3: each stored row is 4 bytes and the fourth (index 9) is never shown.
    const Bytes rows = {5, 0, 5, 9,    // bottom row
                        0, 5, 0, 9};   // top row
    addResource(2, pack(block(8, 3, 2, rows, palette, {1, 2, 3, 4, 5, 6})));
    ASSERT_EQ(WGLloadResAlpha(7, 2), 1);
    EXPECT_EQ(pixels(7), (std::vector<uint32_t>{0x01000000, 0x02302010, 0x03000000, 0x04302010, 0x05000000, 0x06302010}));
}

TEST_F(PicturesTest, LoadReplacesSurfaceAndLayout) {
    ASSERT_EQ(WGLcreateSurface(3, 50, 50, 32), 1);
    ASSERT_EQ(WGLsetCellLayout(3, CellLayout{CELL_GRID, 10, 10, nullptr, 0}), 1);
    addResource(3, pack(block(24, 2, 2, rows24)));
    ASSERT_EQ(WGLloadRes(3, 3), 1);
    Rect r{};
    ASSERT_EQ(WGLgetCellRect(3 << 16, &r), 1);
    EXPECT_EQ(r.w, 2);
    EXPECT_EQ(r.h, 2);
    EXPECT_EQ(WGLsurfaces[3]->columns, 1);
}

TEST_F(PicturesTest, FailedResourceLoadsLeaveTheSlot) {
    ASSERT_EQ(WGLcreateSurface(9, 4, 4, 32), 1);
    WGLfillSurface(9, nullptr, 1, 2, 3);
    const Surface* before = WGLsurfaces[9];
    const Bytes good = pack(block(24, 2, 2, rows24));
    Bytes shortResource = good;
    shortResource.resize(good.size() - 1);   // the first word claims one byte more than is there
    Bytes badMagic = good;
    badMagic[3] ^= 1;                        // still a length, but no longer "CPS\0"
    struct Case {
        const char* what;
        Bytes container;
        bool alpha;
    } cases[] = {
        {"version 101", rawContainer(101, 0, block(24, 2, 2, rows24), 36), false},
        {"bad magic", badMagic, false},
        {"short resource", shortResource, false},
        {"tiny resource", Bytes{1, 2, 3}, false},
        {"payload ends early", rawContainer(1, GCP_FLAG_BYTES, {0x03, 1, 2}, 36), false},
        {"reference before the start", rawContainer(1, GCP_FLAG_WORDS, {0x00, 0x80}, 36), false},
        {"rows past the block", pack(block(24, 2, 3, rows24)), false},
        {"pixel offset past the block", [] { Bytes b = block(24, 2, 2, rows24); put16(b, 10, 0xFFF0); return pack(b); }(), false},
        {"width 0", pack(block(24, 0, 2, rows24)), false},
        {"depth 16", pack(block(16, 2, 2, rows24)), false},
        {"depth 32", pack(block(32, 1, 2, rows24)), false},
        {"header cut short", pack(Bytes{0, 0, 0, 0, 0, 0, 24, 0, 20, 0, 20, 0, 1, 0}), false},
        {"alpha plane missing", pack(block(24, 2, 2, rows24, {}, {1, 2, 3})), true},
    };
    int32_t id = 10;
    for (const Case& c : cases) {
        PLTdebugClear();
        addResource(id, c.container);
        EXPECT_EQ(c.alpha ? WGLloadResAlpha(9, id) : WGLloadRes(9, id), 0) << c.what;
        EXPECT_EQ(debugLines(), (std::vector<std::string>{"WGLloadRes : Bad picture\n"})) << c.what;
        EXPECT_EQ(WGLsurfaces[9], before) << c.what;
        EXPECT_EQ(WGLsurfaces[SURF_SCRATCH], nullptr) << c.what;
        ++id;
    }
    EXPECT_EQ(pixel(9, 3, 3), 0x00010203u);
    // The same block without its alpha plane loads fine without alpha.
    EXPECT_EQ(WGLloadRes(9, id - 1), 1);

    PLTdebugClear();
    EXPECT_EQ(WGLloadRes(9, 0), 0);
    EXPECT_EQ(WGLloadResAlpha(9, 999), 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"WGLloadRes : Resource not found\n", "WGLloadRes : Resource not found\n"}));
}

TEST_F(PicturesTest, TheScratchSlotIsNoTarget) {
    addResource(1, pack(block(24, 2, 2, rows24)));
    for (int32_t index : {SURF_SCRATCH, -1, 103}) {
        PLTdebugClear();
        EXPECT_EQ(WGLloadRes(index, 1), 0);
        EXPECT_EQ(debugLines(), (std::vector<std::string>{"WGLload : Surface create error\n"}));
    }
    EXPECT_EQ(WGLsurfaces[SURF_SCRATCH], nullptr);
}

TEST_F(PicturesTest, PictureBlocksFromPixels) {
    // 3 x 2 with four colours: depth 8 keeps a palette, and the loader gives the pixels back.
    const std::vector<uint32_t> four = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00FF0000, 0xAB0000FF};
    const Bytes alpha = {10, 20, 30, 40, 50, 60};
    int used = 0;
    Bytes b8 = GCPmakePictureBlock(four.data(), 3, 2, 8, alpha.data(), &used);
    EXPECT_EQ(used, 8);
    EXPECT_EQ(b8.size() % 2, 0u);
    EXPECT_EQ(b8[6], 8);
    addResource(1, pack(b8));
    ASSERT_EQ(WGLloadResAlpha(1, 1), 1);
    std::vector<uint32_t> expect;
    for (size_t k = 0; k < four.size(); ++k) expect.push_back((four[k] & 0xFFFFFF) | uint32_t(alpha[k]) << 24);
    EXPECT_EQ(pixels(1), expect);

    // 257 colours fall back to 24 bits.
    std::vector<uint32_t> many(257);
    for (uint32_t k = 0; k < many.size(); ++k) many[k] = k * 0x000301;
    Bytes b24 = GCPmakePictureBlock(many.data(), 257, 1, 8, nullptr, &used);
    EXPECT_EQ(used, 24);
    addResource(2, pack(b24));
    ASSERT_EQ(WGLloadRes(2, 2), 1);
    EXPECT_EQ(pixels(2), many);

    EXPECT_TRUE(GCPmakePictureBlock(many.data(), 0, 1, 24, nullptr).empty());
    EXPECT_TRUE(GCPmakePictureBlock(many.data(), 1, 1, 16, nullptr).empty());
    EXPECT_TRUE(GCPmakePictureBlock(many.data(), 70000, 1, 24, nullptr).empty());
}

class FileLoadTest : public PicturesTest {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        PicturesTest::SetUp();
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("pictures_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "graph");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        PicturesTest::TearDown();
    }
    // The system's form of the path: directories joined with backslashes.
    std::string write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / "graph" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir.string() + "\\graph\\" + name;
    }
};

TEST_F(FileLoadTest, BmpFilesOfBothDepths) {
    ASSERT_EQ(WGLload(1, write("a.bmp", bmp(24, 2, 2, rows24)).c_str()), 1);
    EXPECT_EQ(pixels(1), (std::vector<uint32_t>{0x00C0B0A0, 0x000C0B0A, 0x00302010, 0x00030201}));
    Bytes palette(1024, 0);
    palette[20] = 0x10, palette[21] = 0x20, palette[22] = 0x30, palette[23] = 0xFF;
    ASSERT_EQ(WGLload(2, write("b.BmP", bmp(8, 3, 1, {5, 0, 5, 5}, palette)).c_str()), 1);
    EXPECT_EQ(pixels(2), (std::vector<uint32_t>{0x00302010, 0, 0x00302010}));
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(FileLoadTest, CpsFilesByTheLastExtension) {
    Bytes c = pack(block(24, 2, 2, rows24), GCP_FLAG_BYTES);
    ASSERT_NE(c.size() % 4, 0u);   // the reader pads the last word
    ASSERT_EQ(WGLload(3, write("pic.bmp.Cps", c).c_str()), 1);
    EXPECT_EQ(pixels(3), (std::vector<uint32_t>{0x00C0B0A0, 0x000C0B0A, 0x00302010, 0x00030201}));
    // A CPS file loads no alpha plane.
    ASSERT_EQ(WGLload(4, write("alpha.cps", pack(block(24, 2, 2, rows24, {}, {9, 9, 9, 9}))).c_str()), 1);
    EXPECT_EQ(pixel(4, 0, 0), 0x00C0B0A0u);
}

TEST_F(FileLoadTest, FailuresLeaveTheSlot) {
    ASSERT_EQ(WGLcreateSurface(5, 3, 3, 32), 1);
    const Surface* before = WGLsurfaces[5];
    Bytes truncated = bmp(24, 2, 2, rows24);
    truncated.resize(truncated.size() - 1);
    Bytes hugeOffset = bmp(24, 2, 2, rows24);
    put32(hugeOffset, 10, 0xFFFFFFF0u);
    Bytes rleTopDown = bmp(8, 2, -2, rows24);
    put32(rleTopDown, 30, 1);
    Bytes wide = bmp(24, 0x7FFFFFFF, 1, rows24);
    Bytes depth16 = bmp(16, 2, 2, rows24);
    Bytes bitfields = bmp(24, 2, 2, rows24);
    put32(bitfields, 30, 3);
    Bytes os2 = bmp(24, 2, 2, rows24);
    put32(os2, 14, 12);
    struct Case {
        std::string path, message;
    } cases[] = {
        {dir.string() + "\\graph\\missing.bmp", "WGLload : File not found\n"},
        {write("t.bmp", truncated), "WGLload : Bad picture\n"},
        {write("o.bmp", hugeOffset), "WGLload : Bad picture\n"},
        {write("d.bmp", rleTopDown), "WGLload : Bad picture\n"},
        {write("w.bmp", wide), "WGLload : Bad picture\n"},
        {write("16.bmp", depth16), "WGLload : Bad picture\n"},
        {write("f.bmp", bitfields), "WGLload : Bad picture\n"},
        {write("os2.bmp", os2), "WGLload : Bad picture\n"},
        {write("h.bmp", Bytes(53, 0)), "WGLload : Bad picture\n"},
        {write("v.cps", rawContainer(101, 0, block(24, 2, 2, rows24), 36)), "WGLload : Bad picture\n"},
        {write("e.cps", Bytes{}), "WGLload : Bad picture\n"},
        {write("p.png", bmp(24, 2, 2, rows24)), "WGLload : Unknown file type\n"},
        {write("noext", bmp(24, 2, 2, rows24)), "WGLload : Unknown file type\n"},
    };
    for (const Case& c : cases) {
        PLTdebugClear();
        EXPECT_EQ(WGLload(5, c.path.c_str()), 0) << c.path;
        EXPECT_EQ(debugLines(), (std::vector<std::string>{c.message})) << c.path;
        EXPECT_EQ(WGLsurfaces[5], before);
    }
}

TEST_F(FileLoadTest, PackedFileThatCannotBeOpenedEndsTheProgramOnCancel) {
    // The headless prompt answers Cancel: under the host's file policy the program ends with status 1.
    hostInstallFilePolicy();
    const std::string path = dir.string() + "\\graph\\gone.cps";
    EXPECT_EXIT(fileReadPacked(path.c_str()), ::testing::ExitedWithCode(1), "");
}
