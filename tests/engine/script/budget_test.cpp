// budget_test.cpp - what scripts may ask for: the step budget charges the work an instruction causes
// (a show's busiest frame runs as if unbounded, loops of work are cut into steps), and the pixel
// memory of all surfaces stays under its bound.
#include <cstdint>
#include <limits>

#include "engine/graphics/gcp.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/transition.h"
#include "sc3.h"

namespace {
constexpr int32_t FIRST_PICTURE = 500;
constexpr int PICTURES = 30;

// 640x480 pictures of noise (so their containers are as long as real photographs') with an alpha
// plane, as resources FIRST_PICTURE onwards.
class Budget : public ScriptTest {
protected:
    static void SetUpTestSuite() {
        uint32_t seed = 12345;
        std::vector<uint32_t> pixels(640 * 480);
        std::vector<uint8_t> alpha(640 * 480);
        for (int k = 0; k < PICTURES; ++k) {
            for (size_t i = 0; i < pixels.size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                pixels[i] = (seed >> 8) & 0xFFFFFF;
                alpha[i] = static_cast<uint8_t>(seed >> 3);
            }
            const Bytes block = GCPmakePictureBlock(pixels.data(), 640, 480, 24, alpha.data());
            containers().push_back(GCPpack(block.data(), static_cast<uint32_t>(block.size())));
        }
    }
    static std::vector<Bytes>& containers() {
        static std::vector<Bytes> all;
        return all;
    }
    void SetUp() override {
        ScriptTest::SetUp();
        for (int k = 0; k < PICTURES; ++k)
            PLTresourceAdd("GCP", FIRST_PICTURE + k, containers()[k].data(), static_cast<uint32_t>(containers()[k].size()));
    }
    void TearDown() override {
        SCRstepBudgetLimit = SCR_STEP_BUDGET;
        ScriptTest::TearDown();
    }
    static uint64_t hashSurface(int32_t index) {
        const Surface* s = WGLsurface(index);
        if (!s) return 0;
        uint64_t h = 1469598103934665603ull;
        for (int32_t y = 0; y < s->height; ++y) {
            const uint8_t* row = s->row0 + intptr_t(y) * s->stride;
            for (int32_t b = 0; b < 4 * s->width; ++b) h = (h ^ row[b]) * 1099511628211ull;
        }
        return h;
    }
};

// One tick of a busy show: 30 full-screen loads with alpha, 60 blind steps, a whole dissolve of 64
// steps, then a marker. It must finish in its first step and leave what an unbounded step leaves.
TEST_F(Budget, BusiestShowFrameRunsAsIfUnbounded) {
    Sc3 image(6);
    image.place(0) << op(OP_CreateSurf, {EN(0), EN(640), EN(480), EN(0), L(0)})
                   << op(OP_CreateSurf, {EN(1), EN(640), EN(480), EN(0), L(0)})
                   << stmt(setWork(6, {N(0)})) << stmt(setWork(3, {N(FIRST_PICTURE)}));
    image.place(1) << op(OP_LoadRandomCGfile, {EN(0), EN(0), L(0)}) << bump(3)
                   << op(OP_LoadRandomCGfile, {EN(1), EN(0), L(0)}) << bump(3)
                   << op(OP_Loop, {L(1), EN(PICTURES / 2)})
                   << stmt(setWork(1, {N(1)})) << stmt(setWork(4, {N(1)})) << stmt(setWork(5, {N(0)}));
    image.place(2) << op(OP_StopMidi) << bump(5) << op(OP_Loop, {L(2), EN(30)}) << stmt(setWork(5, {N(0)}));
    image.place(3) << op(OP_StopMidi) << bump(5) << op(OP_Loop, {L(3), EN(30)})
                   << stmt(setWork(4, {N(2)})) << stmt(setWork(5, {N(0)}));
    image.place(4) << op(OP_StopMidi) << bump(5) << op(OP_Loop, {L(4), EN(64)}) << stmt(setWork(11, {N(1)}))
                   << op(OP_Halt);
    image.place(5) << op(OP_Halt);

    struct Outcome {
        uint64_t surface0, surface1, order;
        uint32_t random;
        int32_t picture, step, marker;
    };
    auto run = [&](int64_t limit) {
        SCRstepBudgetLimit = limit;
        for (int i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
        boot(image);
        WGLbuildTransitionOrders(SCRrandom);
        SCRrunStep();
        uint64_t order = 1469598103934665603ull;
        for (const GridPos& p : dissolveOrder640) order = (order ^ (uint32_t(p.x) << 16 | p.y)) * 1099511628211ull;
        return Outcome{hashSurface(0), hashSurface(1), order, SCRrandomState, SCRwork[3], SCRwork[5], SCRwork[11]};
    };
    const Outcome bounded = run(SCR_STEP_BUDGET);
    EXPECT_EQ(debugLines(), std::vector<std::string>{}) << "no step limit, no failed load";
    const Outcome unbounded = run(std::numeric_limits<int64_t>::max() / 2);
    EXPECT_EQ(bounded.marker, 1) << "everything ran in the first step";
    EXPECT_EQ(bounded.picture, FIRST_PICTURE + PICTURES);
    EXPECT_EQ(bounded.step, 64);
    EXPECT_EQ(bounded.surface0, unbounded.surface0);
    EXPECT_EQ(bounded.surface1, unbounded.surface1);
    EXPECT_EQ(bounded.order, unbounded.order);
    EXPECT_EQ(bounded.random, unbounded.random);
    EXPECT_NE(bounded.surface0, 0u);
}

// A loop of one kind of work in a thread that never yields: the budget holds at least what a show
// could ask for in one frame, and still stops the loop within a small multiple of that.
TEST_F(Budget, LoopsOfWorkAreCutButHoldAFramesWorth) {
    struct Case {
        const char* what;
        Bytes work;
        int32_t kind, step;   // transition kind and step for StopMidi (work[4], work[5])
        int32_t atLeast, atMost;
    };
    const Case cases[] = {
        {"full-screen loads with alpha", op(OP_LoadRandomCGfile, {EN(0), EN(0), L(0)}), 0, 0, 200, 400},
        {"blind steps of 16 bands", op(OP_StopMidi), 1, 20, 1000, 20000},
        {"dissolve steps", op(OP_StopMidi), 2, 3, 1000, 40000},
        {"full-screen fills", op(OP_SurfFill, {EN(1), EN(0x123456)}), 0, 0, 1000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sc3 image(2);
        image.place(0) << op(OP_CreateSurf, {EN(0), EN(640), EN(480), EN(0), L(0)})
                       << op(OP_CreateSurf, {EN(1), EN(640), EN(480), EN(0), L(0)}) << stmt(setWork(6, {N(0)}))
                       << stmt(setWork(3, {N(FIRST_PICTURE)})) << stmt(setWork(1, {N(0)}))
                       << stmt(setWork(4, {N(c.kind)})) << stmt(setWork(5, {N(c.step)}));
        image.place(1) << c.work << bump(2) << op(OP_Jump, {L(1)});
        boot(image);
        SCRwork[2] = 0;
        SCRrunStep();
        EXPECT_GE(SCRwork[2], c.atLeast);
        EXPECT_LE(SCRwork[2], c.atMost);
        EXPECT_EQ(debugLines(), std::vector<std::string>{"SCRrunStep : Step limit\n"});
        const int32_t first = SCRwork[2];
        PLTdebugClear();
        SCRrunStep();   // the next step goes on where the loop stood, with a fresh budget
        EXPECT_GT(SCRwork[2], first + c.atLeast - 10);
    }
}

// CreateSurf and picture loads past the pixel memory bound fail with their line and leave the slot
// as it was; released memory can be asked for again.
TEST_F(Budget, PixelMemoryStaysUnderItsBound) {
    // A container that announces a decoded block of 400 MiB (stored form, nothing behind it).
    Bytes container(16, 0);
    const uint32_t words[4] = {0x00535043u, 0, 400u << 20, 0};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) container[4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    GCPscramble(container.data(), 16);
    PLTresourceAdd("GCP", 600, container.data(), 16);

    Sc3 image(1);
    image.place(0) << op(OP_CreateSurf, {EN(5), EN(8), EN(6), EN(0), L(0)})
                   << op(OP_CreateSurf, {EN(0), EN(8192), EN(8192), EN(0), L(0)})   // 256 MiB
                   << op(OP_CreateSurf, {EN(5), EN(8192), EN(8193), EN(0), L(0)})   // 256 MiB + 32 KiB
                   << stmt(setWork(6, {N(1)})) << stmt(setWork(3, {N(600)}))
                   << op(OP_LoadRandomCGfile, {EN(5), EN(0), L(0)}) << op(OP_Halt);
    boot(image);
    SCRrunStep();
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"WGLcreateSurf : Surface create error\n",
                                                      "WGLload : Surface create error\n"}));
    ASSERT_NE(WGLsurface(5), nullptr);
    EXPECT_EQ(WGLsurface(5)->width, 8);
    EXPECT_EQ(WGLsurface(5)->height, 6);
    EXPECT_LE(WGLpixelBytes, WGL_PIXEL_MEMORY_LIMIT);
    WGLreleaseSurface(0);
    EXPECT_EQ(WGLcreateSurface(5, 8192, 8193, 32), 1);
    EXPECT_EQ(WGLpixelBytes, int64_t(8192) * 8193 * 4);
    WGLreleaseSurface(5);
    EXPECT_EQ(WGLpixelBytes, 0);
}
}  // namespace
