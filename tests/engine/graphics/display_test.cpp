// display_test.cpp - the display-mode choice, the fixed palette and the copy geometry of presentation.
#include <cstring>
#include <string>

#include "engine/graphics/display.h"
#include "host/hoststate.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "compositor_fixture.h"

namespace {

std::vector<HeadlessEvent> eventsOf(const char* kind) {
    std::vector<HeadlessEvent> out;
    for (const HeadlessEvent& e : HLevents())
        if (e.kind == kind) out.push_back(e);
    return out;
}

struct DesktopSetup {
    int32_t width, height, depth;
    const std::vector<DisplayModeInfo>* modes;   // what the system offers
    int32_t fullScreen = 0, enlarged = 0, smallWindow = 0;
    bool refuseModes = false;
};

class Display : public ::testing::Test {
protected:
    void start(const DesktopSetup& s) {
        HeadlessConfig c;
        c.desktopWidth = s.width;
        c.desktopHeight = s.height;
        c.desktopDepth = s.depth;
        c.modes = *s.modes;
        c.windowWidth = s.smallWindow ? 152 : s.width;
        c.windowHeight = s.smallWindow ? 112 : s.height;
        c.refuseModes = s.refuseModes;
        HLinstall(c);
        settings.fullScreen = s.fullScreen;
        settings.enlarged = s.enlarged;
        settings.desktopWidth = s.width;
        settings.desktopHeight = s.height;
        settings.desktopDepth = s.depth;
        host.smallWindow = s.smallWindow;
        host.windowWidth = static_cast<uint32_t>(c.windowWidth);
        host.windowHeight = static_cast<uint32_t>(c.windowHeight);
        WGLresetTilesForTest();
        ASSERT_EQ(WGLinitDisplay(640, 480, DisplayChoices{s.fullScreen, s.enlarged, s.smallWindow, s.width, s.height,
                                                          s.depth}),
                  1);
        paintDistinct(SURF_BACK);
    }
    void TearDown() override {
        WGLreleaseDisplay();
        WGLresetTilesForTest();
        settings = Settings{};
        host.smallWindow = 0;
        PLTdebugCapture(false);
    }
    void markPresentRow(int32_t r, std::initializer_list<int> columns) {
        for (int c : columns) WGLmarkPresentRect(Rect{c * 40, r * 40, 40, 40});
    }
};

const std::vector<DisplayModeInfo> NONE;

struct ModeRow {
    const char* name;
    DesktopSetup setup;
    std::vector<DisplayModeInfo> requests;   // changeMode calls at setup (0 = not requested)
    int32_t screenWidth, screenHeight;
};

TEST_F(Display, ModeChoiceTable) {
    const std::vector<DisplayModeInfo> offers8 = {{1024, 768, 8}, {1024, 768, 16}, {1024, 768, 32}, {640, 480, 32}};
    const std::vector<DisplayModeInfo> only16 = {{1024, 768, 16}, {640, 480, 32}}, onlyLogical = {{640, 480, 32}};
    const std::vector<DisplayModeInfo> logical24and16 = {{640, 480, 16}, {640, 480, 24}, {640, 480, 8}};
    const ModeRow rows[] = {
        {"windowed 32-bit: no change", {1366, 768, 32, &offers8}, {}, 1366, 768},
        {"windowed 16-bit: no change", {1024, 768, 16, &offers8}, {}, 1024, 768},
        {"windowed 8-bit: depth alone, 32 bits", {1024, 768, 8, &offers8}, {{0, 0, 32}}, 1024, 768},
        {"windowed 8-bit offering 16 at its size", {1024, 768, 8, &only16}, {{0, 0, 16}}, 1024, 768},
        {"windowed 8-bit offering nothing at its size", {1024, 768, 8, &onlyLogical}, {}, 1024, 768},
        {"full screen from 16 bits: no depth", {1024, 768, 16, &offers8, 1}, {{640, 480, 0}}, 640, 480},
        {"full screen from 8 bits, 24 and 16 offered", {800, 600, 8, &logical24and16, 1},
         {{640, 480, 24}}, 640, 480},
        {"full screen from 8 bits, nothing offered", {800, 600, 8, &NONE, 1}, {{640, 480, 0}}, 640, 480},
        {"small window: no change", {1024, 768, 8, &offers8, 1, 0, 1}, {}, 1024, 768},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.setup);
        const auto modes = eventsOf("mode");
        ASSERT_EQ(modes.size(), row.requests.size());
        for (size_t i = 0; i < modes.size(); ++i) {
            EXPECT_EQ(modes[i].a, row.requests[i].width);
            EXPECT_EQ(modes[i].b, row.requests[i].height);
            EXPECT_EQ(modes[i].c, row.requests[i].depth);
        }
        EXPECT_EQ(WGLdisplay.screenWidth, row.screenWidth);
        EXPECT_EQ(WGLdisplay.screenHeight, row.screenHeight);
        const Surface* back = WGLsurface(SURF_BACK);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->width, 640);
        EXPECT_EQ(back->height, 480);

        HLevents().clear();
        WGLreleaseDisplay();
        const auto restores = eventsOf("mode");
        if (row.setup.smallWindow) {
            EXPECT_TRUE(restores.empty());
        } else {   // the mode found at setup, all three fields
            ASSERT_EQ(restores.size(), 1u);
            EXPECT_EQ(restores[0].a, row.setup.width);
            EXPECT_EQ(restores[0].b, row.setup.height);
            EXPECT_EQ(restores[0].c, row.setup.depth);
        }
        EXPECT_EQ(WGLsurface(SURF_BACK), nullptr);
        EXPECT_FALSE(HLwindowHeld());
        WGLreleaseDisplay();   // a second release restores nothing again
        EXPECT_EQ(eventsOf("mode").size(), restores.size());
    }
}

TEST_F(Display, FullScreenFrom16BitsKeepsTheDepth) {
    start({1024, 768, 16, &NONE, 1});
    EXPECT_EQ(HLcurrentMode().width, 640);
    EXPECT_EQ(HLcurrentMode().depth, 16);
}

TEST_F(Display, PaletteOnlyOnEightBitDesktops) {
    start({1024, 768, 32, &NONE});
    EXPECT_TRUE(eventsOf("palette").empty());
    WGLreleaseDisplay();
    EXPECT_TRUE(eventsOf("palette-release").empty());

    start({1024, 768, 8, &NONE});
    EXPECT_TRUE(HLpaletteRealised());
    EXPECT_EQ(std::memcmp(HLpalette(), WGLfixedPalette, sizeof WGLfixedPalette), 0);
    WGLreleaseDisplay();
    EXPECT_FALSE(HLpaletteRealised());
    EXPECT_EQ(eventsOf("palette-release").size(), 1u);
}

TEST_F(Display, FixedPaletteEntries) {
    struct Entry {
        int i;
        uint8_t r, g, b;
    } expected[] = {
        {0, 0, 0, 0},          {1, 0, 0, 0x33},       {43, 0x33, 0x33, 0x33}, {215, 0xFF, 0xFF, 0xFF},
        {216, 0, 0, 0x80},     {218, 0, 0x80, 0x80},  {219, 0x80, 0, 0},      {222, 0x80, 0x80, 0x80},
        {223, 0x33, 0x33, 0x80}, {224, 0x33, 0x80, 0x33}, {228, 0x80, 0x80, 0x33}, {229, 0x66, 0x66, 0x80},
        {252, 0x80, 0x80, 0xFF}, {253, 0xFF, 0xFF, 0xFF}, {254, 0, 0, 0},         {255, 0, 0, 0},
    };
    for (const Entry& e : expected) {
        EXPECT_EQ(WGLfixedPalette[e.i][0], e.r) << e.i;
        EXPECT_EQ(WGLfixedPalette[e.i][1], e.g) << e.i;
        EXPECT_EQ(WGLfixedPalette[e.i][2], e.b) << e.i;
    }
    for (int i = 0; i < 216; ++i) {   // the cube, red slowest
        EXPECT_EQ(WGLfixedPalette[i][0], 0x33 * (i / 36));
        EXPECT_EQ(WGLfixedPalette[i][1], 0x33 * ((i / 6) % 6));
        EXPECT_EQ(WGLfixedPalette[i][2], 0x33 * (i % 6));
    }
    for (const auto& e : WGLfixedPalette) EXPECT_EQ(e[3], 0);
}

TEST_F(Display, WindowedCopiesAreCentred) {
    start({1366, 768, 32, &NONE});
    WGLbltPrimary();
    markPresentRow(0, {0});
    WGLbltDirty();
    const auto copies = eventsOf("copy");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].a, 0);
    EXPECT_EQ(copies[0].c, 640);
    EXPECT_EQ(copies[0].d, 480);
    EXPECT_EQ(copies[0].e, 363);
    EXPECT_EQ(copies[0].f, 144);
    EXPECT_EQ(copies[1].c, 40);
    EXPECT_EQ(copies[1].e, 363);
    EXPECT_EQ(copies[1].f, 144);
    const auto& win = HLwindowPixels();
    EXPECT_EQ(win[144 * 1366 + 363], pixelAt(SURF_BACK, 0, 0));
    EXPECT_EQ(win[(144 + 479) * 1366 + 363 + 639], pixelAt(SURF_BACK, 639, 479));
    EXPECT_EQ(win[143 * 1366 + 363], 0u);
}

// A refused switch to 640x480 shows the picture as full screen off would: centred on the desktop,
// or stretched over it with enlarged display; one debug line says so.
TEST_F(Display, RefusedModeSwitchPresentsAsWindowed) {
    PLTdebugCapture(true);
    PLTdebugClear();
    start({1366, 768, 32, &NONE, 1, 0, 0, true});
    EXPECT_EQ(WGLdisplay.screenWidth, 1366);
    EXPECT_EQ(WGLdisplay.screenHeight, 768);
    ASSERT_EQ(PLTdebugCount(), 1u);
    EXPECT_STREQ(PLTdebugEntry(0), "WGLinitDisplay : Display mode change refused, picture shown as windowed\n");
    WGLbltPrimary();
    auto copies = eventsOf("copy");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].e, 363);
    EXPECT_EQ(copies[0].f, 144);
    EXPECT_EQ(HLwindowPixels()[144 * 1366 + 363], pixelAt(SURF_BACK, 0, 0));
    WGLreleaseDisplay();

    start({1366, 768, 32, &NONE, 1, 1, 0, true});
    WGLbltPrimary();
    EXPECT_TRUE(eventsOf("copy").empty());
    const auto stretches = eventsOf("stretch");
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].c, 1366);
    EXPECT_EQ(stretches[0].d, 768);
    WGLreleaseDisplay();

    // Granted, the same settings keep the full-screen geometry and say nothing.
    PLTdebugClear();
    start({1366, 768, 32, &NONE, 1, 1});
    EXPECT_EQ(WGLdisplay.screenWidth, 640);
    WGLbltPrimary();
    EXPECT_TRUE(eventsOf("stretch").empty());
    EXPECT_EQ(PLTdebugCount(), 0u);
}

TEST_F(Display, DirtyPresentationCopiesEachRunOfMarkedTiles) {
    start({640, 480, 32, &NONE});
    markPresentRow(3, {2, 3, 4, 7});
    markPresentRow(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    markPresentRow(0, {15});
    WGLbltDirty();
    const auto copies = eventsOf("copy");
    const Rect expected[] = {{600, 0, 40, 40}, {80, 120, 120, 40}, {280, 120, 40, 40}, {0, 200, 640, 40}};
    ASSERT_EQ(copies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(copies[i].a, expected[i].x);
        EXPECT_EQ(copies[i].b, expected[i].y);
        EXPECT_EQ(copies[i].c, expected[i].w);
        EXPECT_EQ(copies[i].d, expected[i].h);
        EXPECT_EQ(copies[i].e, expected[i].x);   // the window is the screen: offset (0, 0)
        EXPECT_EQ(copies[i].f, expected[i].y);
    }
}

TEST_F(Display, FullScreenSpriteGivesTwelveRowCopies) {
    start({640, 480, 32, &NONE});
    makeSurface(0, 640, 480);
    paintDistinct(0);
    WGLmarkDrawRect(nullptr);
    ScriptThread t = makeSprite(cellOf(0), 0, 0);
    ScriptThread* list[] = {&t, nullptr};
    WGLcompose(list);
    WGLbltDirty();
    const auto copies = eventsOf("copy");
    ASSERT_EQ(copies.size(), 12u);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(copies[r].a, 0);
        EXPECT_EQ(copies[r].b, 40 * r);
        EXPECT_EQ(copies[r].c, 640);
        EXPECT_EQ(copies[r].d, 40);
    }
    EXPECT_EQ(HLwindowPixels(), pixelsOf(0));
}

TEST_F(Display, NothingPresentedWhenNoTileChanged) {
    for (int32_t enlarged : {0, 1}) {
        start({1024, 768, 32, &NONE, 0, enlarged});
        WGLbltDirty();
        EXPECT_TRUE(eventsOf("copy").empty());
        EXPECT_TRUE(eventsOf("stretch").empty());
        WGLreleaseDisplay();
    }
}

TEST_F(Display, EnlargedStretchesOverTheDesktopUnlessFullScreen) {
    start({1024, 768, 32, &NONE, 0, 1});
    WGLbltPrimary();
    markPresentRow(0, {1});
    WGLbltDirty();
    auto stretches = eventsOf("stretch");
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[1].c, 1024);
    EXPECT_EQ(stretches[1].d, 768);
    EXPECT_TRUE(eventsOf("copy").empty());
    EXPECT_EQ(HLwindowPixels()[767 * 1024 + 1023], pixelAt(SURF_BACK, 639, 479));
    WGLreleaseDisplay();

    start({1024, 768, 32, &NONE, 1, 1});
    WGLbltPrimary();
    EXPECT_TRUE(eventsOf("stretch").empty());
    const auto copies = eventsOf("copy");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].e, 0);
    EXPECT_EQ(copies[0].f, 0);
}

TEST_F(Display, SmallWindowStretch) {
    start({1024, 768, 32, &NONE, 0, 0, 1});
    WGLstretchPrimary(152, 112);
    const auto stretches = eventsOf("stretch");
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].c, 152);
    EXPECT_EQ(stretches[0].d, 112);
    EXPECT_EQ(HLwindowPixels()[0], pixelAt(SURF_BACK, 0, 0));
}

TEST_F(Display, DesktopSmallerThanTheBufferKeepsCopiesInsideTheWindow) {
    start({321, 240, 32, &NONE});
    WGLbltPrimary();
    WGLmarkDrawRect(nullptr);
    for (int c = 0; c < 16; ++c) markPresentRow(0, {c});
    markPresentRow(6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    WGLbltDirty();
    // Offset ((321 - 640) / 2, (240 - 480) / 2) rounded down = (-160, -120): row 0 lies above the window.
    const auto copies = eventsOf("copy");
    ASSERT_EQ(copies.size(), 2u);
    for (const HeadlessEvent& e : copies) {
        EXPECT_GE(e.e, 0);
        EXPECT_GE(e.f, 0);
        EXPECT_LE(e.e + e.c, 321);
        EXPECT_LE(e.f + e.d, 240);
    }
    EXPECT_EQ(copies[0].a, 160);
    EXPECT_EQ(copies[0].b, 120);
    EXPECT_EQ(copies[0].c, 321);
    EXPECT_EQ(copies[0].d, 240);
    EXPECT_EQ(copies[1].b, 240);
    EXPECT_EQ(copies[1].f, 120);
    EXPECT_EQ(HLwindowPixels()[0], pixelAt(SURF_BACK, 160, 120));
}

TEST_F(Display, FailedFullCopyIsReportedAndTileCopiesAreSilent) {
    start({640, 480, 32, &NONE});
    HLconfig().failCopies = true;
    PLTdebugCapture(true);
    PLTdebugClear();
    WGLbltPrimary();
    markPresentRow(0, {0});
    WGLbltDirty();
    WGLbltRect(Rect{0, 0, 10, 10});
    ASSERT_EQ(PLTdebugCount(), 1u);
    EXPECT_STREQ(PLTdebugEntry(0), "WGLbltPrimary : BitBlt error\n");
}

TEST_F(Display, MissingBackBufferIsReportedAndPresentsNothing) {
    HLinstall(HeadlessConfig{});
    PLTdebugCapture(true);
    PLTdebugClear();
    EXPECT_EQ(WGLinitDisplay(0, 480, DisplayChoices{0, 0, 0, 640, 480, 32}), 0);
    ASSERT_EQ(PLTdebugCount(), 1u);
    EXPECT_STREQ(PLTdebugEntry(0), "WGLinitDisplay : Cannot create back buffer\n");
    WGLbltPrimary();
    WGLstretchPrimary(640, 480);
    ScriptThread* list[] = {nullptr};
    WGLmarkDrawRect(nullptr);
    WGLcompose(list);
    EXPECT_TRUE(eventsOf("copy").empty());
    EXPECT_TRUE(eventsOf("stretch").empty());
}

// The headless window clips copies to itself as a window's drawing context does.
TEST_F(Display, HeadlessWindowCopyClipsToTheWindow) {
    start({640, 480, 32, &NONE});
    ASSERT_EQ(platformVideo->windowCopy(WGLsurface(SURF_BACK), Rect{0, 0, 640, 480}, -10, 470), 1);
    ASSERT_EQ(platformVideo->windowCopy(WGLsurface(SURF_BACK), Rect{0, 0, 40, 40}, 700, 0), 1);
    const auto& win = HLwindowPixels();
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            const uint32_t want = (y >= 470 && x < 630) ? pixelAt(SURF_BACK, x + 10, y - 470) : 0u;
            ASSERT_EQ(win[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)], want) << x << "," << y;
        }
}

}  // namespace
