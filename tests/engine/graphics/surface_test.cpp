// surface_test.cpp - the surface table, row lengths, memory layout, fills and cell layouts.
#include <cstdint>

#include "pictures_fixture.h"

namespace {
bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

TEST(SurfaceRows, RowLengthRules) {
    struct Case {
        int32_t width, depth, bytes;
    } cases[] = {
        {3, 8, 4}, {3, 24, 12}, {3, 4, 4}, {9, 4, 8}, {3, 16, 8}, {2, 16, 4}, {5, 32, 20}, {4, 24, 12},
        {1, 8, 4}, {3, 12, 0}, {0, 32, 0}, {-1, 8, 0}, {INT32_MAX, 32, 0}, {INT32_MAX / 4 + 1, 32, 0}, {INT32_MAX / 4, 32, INT32_MAX - 3},
    };
    for (const Case& c : cases) EXPECT_EQ(WGLrowLength(c.width, c.depth), c.bytes) << c.width << " x " << c.depth;
}

TEST_F(PicturesTest, FreshSurfaceIsBlackBottomUpAndOneCell) {
    ASSERT_EQ(WGLcreateSurface(7, 5, 3, 32), 1);
    const Surface* s = WGLsurfaces[7];
    EXPECT_EQ(s->stride, -20);
    EXPECT_EQ(s->row0, s->pixels + 2 * 20);   // the top row is last in memory
    EXPECT_EQ(s->description.size, 40u);
    EXPECT_EQ(s->description.height, 3);
    EXPECT_EQ(s->description.bitCount, 32);
    for (uint32_t v : pixels(7)) EXPECT_EQ(v, 0u);
    Rect r{};
    ASSERT_EQ(WGLgetCellRect(7 << 16, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{0, 0, 5, 3}));
    uint8_t* row0 = nullptr;
    int32_t stride = 0;
    ASSERT_EQ(WGLgetSurfaceBits(7, &row0, &stride), 1);
    EXPECT_EQ(row0, s->row0);
    EXPECT_EQ(stride, -20);
}

TEST_F(PicturesTest, RecreatingReplacesSurfaceAndLayout) {
    ASSERT_EQ(WGLcreateSurface(3, 64, 64, 32), 1);
    WGLfillSurface(3, nullptr, 1, 2, 3);
    CellLayout grid{CELL_GRID, 16, 16, nullptr, 0};
    ASSERT_EQ(WGLsetCellLayout(3, grid), 1);
    ASSERT_EQ(WGLcreateSurface(3, 10, 20, 32), 1);
    Rect r{};
    ASSERT_EQ(WGLgetCellRect(3 << 16, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{0, 0, 10, 20}));
    EXPECT_EQ(WGLgetCellRect(3 << 16 | 1, &r), 1);   // one column: cell 1 lies below the surface
    EXPECT_TRUE(sameRect(r, Rect{0, 20, 10, 20}));
    EXPECT_EQ(pixel(3, 9, 19), 0u);
}

TEST_F(PicturesTest, RequestsThatCannotSucceedTouchNothing) {
    ASSERT_EQ(WGLcreateSurface(4, 8, 8, 32), 1);
    WGLfillSurface(4, nullptr, 0x11, 0x22, 0x33);
    const Surface* before = WGLsurfaces[4];
    struct Case {
        int32_t index, width, height, depth;
    } cases[] = {
        {4, 0, 8, 32}, {4, 8, 0, 32}, {4, -3, 8, 32}, {4, 8, 8, 12}, {4, 8, 8, 0},
        {4, 100000, 100000, 32},   // 40 GB
        {4, INT32_MAX, 1, 32}, {-1, 8, 8, 32}, {103, 8, 8, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WGLcreateSurface(c.index, c.width, c.height, c.depth), 0) << c.index << " " << c.width << "x" << c.height;
        EXPECT_EQ(WGLsurfaces[4], before);
    }
    EXPECT_EQ(pixel(4, 7, 7), 0x00112233u);
    // Out-of-range and empty slots.
    EXPECT_EQ(WGLreleaseSurface(-1), 0);
    EXPECT_EQ(WGLreleaseSurface(103), 0);
    EXPECT_EQ(WGLreleaseSurface(9), 1);
    EXPECT_EQ(WGLfillSurface(9, nullptr, 1, 1, 1), 0);
    EXPECT_EQ(WGLfillSurface(103, nullptr, 1, 1, 1), 0);
    EXPECT_EQ(WGLfillSurface(-5, nullptr, 1, 1, 1), 0);
    uint8_t* row0 = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(WGLgetSurfaceBits(9, &row0, nullptr), 0);
    EXPECT_EQ(row0, reinterpret_cast<uint8_t*>(1));
    EXPECT_EQ(WGLsurface(103), nullptr);
    EXPECT_EQ(WGLsurface(-1), nullptr);
}

TEST_F(PicturesTest, OtherDepthsUseTheirRowLength) {
    ASSERT_EQ(WGLcreateSurface(SURF_SCRATCH, 3, 2, 24), 1);
    EXPECT_EQ(WGLsurfaces[SURF_SCRATCH]->stride, -12);
    ASSERT_EQ(WGLcreateSurface(SURF_SCRATCH, 9, 2, 4), 1);
    EXPECT_EQ(WGLsurfaces[SURF_SCRATCH]->stride, -8);
    EXPECT_EQ(WGLreleaseSurface(SURF_SCRATCH), 1);
    EXPECT_EQ(WGLsurfaces[SURF_SCRATCH], nullptr);
}

TEST_F(PicturesTest, FillsWriteTheColourWordClipped) {
    ASSERT_EQ(WGLcreateSurface(2, 6, 4, 32), 1);
    // SurfFill splits 0x7F123456 into bytes; the top byte never reaches the pixel.
    const int32_t word = 0x7F123456;
    EXPECT_EQ(WGLfillSurface(2, nullptr, word >> 16, word >> 8, word), 1);
    for (uint32_t v : pixels(2)) EXPECT_EQ(v, 0x00123456u);

    Rect part{4, 2, 10, 10};   // reaches past the right and bottom edges
    EXPECT_EQ(WGLfillSurface(2, &part, 0xAB, 0, 0), 1);
    EXPECT_EQ(pixel(2, 4, 2), 0x00AB0000u);
    EXPECT_EQ(pixel(2, 5, 3), 0x00AB0000u);
    EXPECT_EQ(pixel(2, 3, 3), 0x00123456u);
    EXPECT_EQ(pixel(2, 5, 1), 0x00123456u);
    Rect before{-2, -2, 3, 3};   // only (0, 0) inside
    EXPECT_EQ(WGLfillSurface(2, &before, 0, 0, 0xCD), 1);
    EXPECT_EQ(pixel(2, 0, 0), 0x000000CDu);
    EXPECT_EQ(pixel(2, 1, 0), 0x00123456u);
    for (Rect empty : {Rect{1, 1, -2, 2}, Rect{1, 1, 2, 0}, Rect{INT32_MAX, 0, INT32_MAX, 1}}) {
        EXPECT_EQ(WGLfillSurface(2, &empty, 0xFF, 0xFF, 0xFF), 1);
    }
    EXPECT_EQ(pixel(2, 1, 1), 0x00123456u);
}

TEST_F(PicturesTest, GridCells) {
    ASSERT_EQ(WGLcreateSurface(5, 640, 480, 32), 1);
    ASSERT_EQ(WGLsetCellLayout(5, CellLayout{CELL_GRID, 32, 48, nullptr, 0}), 1);
    EXPECT_EQ(WGLsurfaces[5]->columns, 20);
    Rect r{};
    ASSERT_EQ(WGLgetCellRect(5 << 16 | 21, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{32, 48, 32, 48}));

    ASSERT_EQ(WGLsetCellLayout(5, CellLayout{CELL_GRID, 0, 0, nullptr, 0}), 1);
    EXPECT_EQ(WGLsurfaces[5]->columns, 1);
    ASSERT_EQ(WGLgetCellRect(5 << 16, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{0, 0, 640, 480}));

    // Wider than the surface: no columns, and lookups fail instead of dividing by zero.
    ASSERT_EQ(WGLsetCellLayout(5, CellLayout{CELL_GRID, 641, 10, nullptr, 0}), 1);
    EXPECT_EQ(WGLsurfaces[5]->columns, 0);
    r = Rect{9, 9, 9, 9};
    EXPECT_EQ(WGLgetCellRect(5 << 16, &r), 0);
    EXPECT_TRUE(sameRect(r, Rect{9, 9, 9, 9}));
}

TEST_F(PicturesTest, CellIdsAndLayoutSlots) {
    ASSERT_EQ(WGLcreateSurface(99, 4, 4, 32), 1);
    ASSERT_EQ(WGLcreateSurface(100, 4, 4, 32), 1);
    ASSERT_EQ(WGLcreateSurface(SURF_BACK, 4, 4, 32), 1);
    Rect r{1, 2, 3, 4};
    EXPECT_EQ(WGLgetCellRect(-1, &r), 0);
    EXPECT_EQ(WGLgetCellRect(100 << 16, &r), 0);
    EXPECT_EQ(WGLgetCellRect(98 << 16, &r), 0);   // empty slot
    EXPECT_TRUE(sameRect(r, Rect{1, 2, 3, 4}));
    EXPECT_EQ(WGLgetCellRect(99 << 16, &r), 1);
    const CellLayout grid{CELL_GRID, 2, 2, nullptr, 0};
    EXPECT_EQ(WGLsetCellLayout(SURF_BACK, grid), 0);
    EXPECT_EQ(WGLsetCellLayout(100, grid), 0);
    EXPECT_EQ(WGLsetCellLayout(98, grid), 0);
    EXPECT_EQ(WGLsetCellLayout(-1, grid), 0);
    EXPECT_EQ(WGLsetCellLayout(99, CellLayout{7, 2, 2, nullptr, 0}), 0);
}

TEST_F(PicturesTest, LayoutOperandKinds) {
    ASSERT_EQ(WGLcreateSurface(6, 100, 60, 32), 1);
    const uint8_t gridData[] = {20, 0, 30, 0, 0xEE};
    Rect r{};

    // Kind 1 needs both 16-bit numbers inside the image.
    EXPECT_EQ(WGLapplyLayoutOperand(6, 1, gridData, 3), 0);
    ASSERT_EQ(WGLgetCellRect(6 << 16, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{0, 0, 100, 60}));
    EXPECT_EQ(WGLapplyLayoutOperand(6, 1, gridData, 4), 1);
    ASSERT_EQ(WGLgetCellRect(6 << 16 | 6, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{20, 30, 20, 30}));

    // Kinds other than 1 and 2 keep the grid.
    for (int32_t kind : {0, 3, -1}) {
        EXPECT_EQ(WGLapplyLayoutOperand(6, kind, gridData, sizeof gridData), 1);
        ASSERT_EQ(WGLgetCellRect(6 << 16 | 6, &r), 1);
        EXPECT_TRUE(sameRect(r, Rect{20, 30, 20, 30}));
    }

    // Kind 2: records (0, 0, 10, 10), (10, 0, 20, 5) and 8 trailing bytes that make no record.
    std::vector<uint8_t> table;
    for (int32_t v : {0, 0, 10, 10, 10, 0, 20, 5, -1, -1})
        for (int b = 0; b < 4; ++b) table.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    EXPECT_EQ(WGLapplyLayoutOperand(6, 2, table.data(), table.size()), 1);
    ASSERT_EQ(WGLgetCellRect(6 << 16 | 1, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{10, 0, 20, 5}));
    ASSERT_EQ(WGLgetCellRect(6 << 16, &r), 1);
    EXPECT_TRUE(sameRect(r, Rect{0, 0, 10, 10}));
    EXPECT_EQ(WGLgetCellRect(6 << 16 | 2, &r), 0);   // past the records the image holds

    EXPECT_EQ(WGLapplyLayoutOperand(100, 1, gridData, 4), 0);
}
