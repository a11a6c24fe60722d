// vars_test.cpp - flags, the generator's exact sequences and its seeding from the clock.
#include "platform/headless/headless.h"
#include "platform/timer.h"
#include "sc3.h"

namespace {
using Vars = ScriptTest;

TEST_F(Vars, GeneratorSequencesFromStateOne) {
    EXPECT_EQ(SCRrandomState, 1u);
    for (uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u}) EXPECT_EQ(SCRnextRandom(), expected);
    SCRrandomState = 1;
    for (uint32_t expected : {2u, 5u, 8u, 7u, 6u}) EXPECT_EQ(SCRrandom(10), expected);
}

TEST_F(Vars, RandomOfZeroOrOneLeavesTheState) {
    SCRrandomState = 777;
    EXPECT_EQ(SCRrandom(0), 0u);
    EXPECT_EQ(SCRrandom(1), 0u);
    EXPECT_EQ(SCRrandomState, 777u);
}

TEST_F(Vars, RandomOfMinusOneIsNearlyTwoToThe16) {
    for (uint32_t s : {1u, 99u, 123456u}) {
        SCRrandomState = s;
        uint32_t r = SCRrandom(static_cast<uint32_t>(-1));
        EXPECT_TRUE(r == 65534u || r == 65535u) << r;
    }
}

TEST_F(Vars, RandomRetriesWithTwoMoreDraws) {
    // A state whose first pair gives a product of 131072 or more for n = 2 (r = 2), and whose
    // second pair fits: SCRrandom(2) then consumes exactly four results.
    auto pairValue = [] {
        uint32_t a = SCRnextRandom(), b = SCRnextRandom();
        return ((2 * a + (b | 1)) * 2) >> 16;
    };
    uint32_t s = 1, second = 0;
    for (;; ++s) {
        SCRrandomState = s;
        if (pairValue() < 2) continue;
        second = pairValue();
        if (second < 2) break;
    }
    uint32_t afterFour = SCRrandomState;
    SCRrandomState = s;
    EXPECT_EQ(SCRrandom(2), second);
    EXPECT_EQ(SCRrandomState, afterFour);
}

TEST_F(Vars, Flags) {
    SCRsetFlag(5, 7);
    EXPECT_EQ(SCRgetFlag(5), 1);
    EXPECT_EQ(SCRflagWords[0], 1u << 5);
    SCRsetFlag(37, 1);
    EXPECT_EQ(SCRflagWords[1], 1u << 5);
    SCRsetFlag(5, 0);
    EXPECT_EQ(SCRgetFlag(5), 0);
    SCRsetFlag(1023, 1);
    EXPECT_EQ(SCRflagWords[31], 1u << 31);
    // Out of range: read 0, ignored, one line each.
    SCRsetFlag(1024, 1);
    SCRsetFlag(-1, 1);
    EXPECT_EQ(SCRgetFlag(-5), 0);
    EXPECT_EQ(debugLines().size(), 3u);
    EXPECT_TRUE(logged("SCRsetFlag : Flag number out of range\n"));
    EXPECT_TRUE(logged("SCRgetFlag : Flag number out of range\n"));
}

TEST_F(Vars, SeedFromClockAndCalendar) {
    HeadlessConfig config;
    config.clockMs = 5000;
    config.calendar = CalendarTime{2026, 12, 5, 18, 12, 34, 56, 999};
    HLinstall(config);
    SCRseedRandom();
    EXPECT_EQ(SCRrandomState, 5000u + 12u * 18u + 5u * 12u - 34u * 56u + 2026u);
    // Minute x second above the rest wraps in unsigned arithmetic.
    config.clockMs = 0;
    config.calendar = CalendarTime{0, 1, 0, 1, 0, 59, 59, 0};
    HLinstall(config);
    SCRseedRandom();
    EXPECT_EQ(SCRrandomState, 1u - 59u * 59u);
    // Without a timer facility: clock 0 and an all-zero calendar.
    const PlatformTimer* saved = platformTimer;
    platformTimer = nullptr;
    SCRseedRandom();
    EXPECT_EQ(SCRrandomState, 0u);
    platformTimer = saved;
}

TEST_F(Vars, ResetClearsVariablesAndResetForTestRestoresStateOne) {
    SCRwork[9] = 4;
    SCRsetFlag(3, 1);
    SCRclearVariables();
    EXPECT_EQ(SCRwork[9], 0);
    EXPECT_EQ(SCRgetFlag(3), 0);
    SCRrandomState = 55;
    SCRwork[1] = 1;
    SCRresetState();
    EXPECT_EQ(SCRrandomState, 1u);
    EXPECT_EQ(SCRwork[1], 0);
}
}  // namespace
