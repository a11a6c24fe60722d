// ops_test.cpp - the instruction set: operand order, pc movement, yielding, and the unsound inputs.
#include "engine/script/ops.h"
#include "sc3.h"

namespace {
class Ops : public ScriptTest {
protected:
    ScriptThread* t = nullptr;
    void SetUp() override {
        ScriptTest::SetUp();
        SCRinitThreads();
    }
    // Loads the image into slot 0 and starts a thread at label 0 in group 0.
    ScriptThread* start(const Sc3& image) {
        load(image, 0);
        t = spawn(0, 0);
        return t;
    }
    uint32_t pc() const { return static_cast<uint32_t>(t->m[MEM_pc]); }
};

TEST_F(Ops, WaitHoldsForCountSlices) {
    // Wait (work[2] += 3): the operand's value is 3, and work[2] grows by 3 per evaluation.
    Sc3 plain(1);
    plain.place(0) << Bytes{OP_Wait} << setWork(2, {N(3)}, EX_ADD_ASSIGN) << bump(1) << op(OP_Halt);
    start(plain);
    for (int step = 1; step <= 3; ++step) {
        SCRrunStep();
        EXPECT_EQ(SCRwork[1], 0) << "step " << step;
        EXPECT_EQ(pc(), SCRlabelAddress(0, 0)) << "pc stays on the Wait";
    }
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1);
    EXPECT_EQ(SCRwork[2], 12) << "the count is evaluated in every slice of the wait";
}

TEST_F(Ops, WaitZeroAndOne) {
    Sc3 image(1);
    image.place(0) << op(OP_Wait, {EN(0)}) << bump(1) << op(OP_Wait, {EN(1)}) << bump(1) << op(OP_Halt);
    start(image);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 2);
}

TEST_F(Ops, NegativeWaitCountsDownThroughTheWholeRange) {
    Sc3 image(1);
    image.place(0) << op(OP_Wait, {EN(-1)}) << bump(1) << op(OP_Halt);
    start(image);
    for (int i = 0; i < 5; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_EQ(t->m[MEM_waitCount], -5);
}

TEST_F(Ops, LoopRunsItsBodyCountTimes) {
    struct Case { int32_t count, runs; };
    for (const Case c : {Case{12, 12}, Case{1, 1}, Case{0, 1}, Case{2, 2}}) {
        SCRinitThreads();
        SCRwork[1] = 0;
        Sc3 image(1);
        image.place(0) << bump(1) << op(OP_Loop, {L(0), EN(c.count)}) << op(OP_Halt);
        start(image);
        SCRrunThread(t);
        EXPECT_EQ(SCRwork[1], c.runs) << "count " << c.count;
        EXPECT_EQ(t->m[MEM_loopPc], 0);
    }
}

TEST_F(Ops, LoopReachedAgainStartsAFreshCount) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Loop, {L(0), EN(3)}) << op(OP_GameExit) << op(OP_Jump, {L(0)});
    start(image);
    SCRrunStep();
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 6);
}

TEST_F(Ops, LoopInsideALoopBodyNeverLetsTheOuterEnd) {
    Sc3 image(2);
    image.place(0);
    image.place(1) << bump(1) << op(OP_Loop, {L(1), EN(2)}) << op(OP_Loop, {L(0), EN(2)}) << bump(9) << op(OP_Halt);
    start(image);
    EXPECT_EQ(SCRrunThread(t), SLICE_LIMIT);
    EXPECT_EQ(SCRwork[9], 0);
}

TEST_F(Ops, NinthNestedCallOverflowsAndGoesOn) {
    Sc3 image(2);
    image.place(0) << op(OP_Call, {L(1)}) << bump(2) << op(OP_Halt);
    image.place(1) << bump(1) << op(OP_Call, {L(1)}) << op(OP_Return);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(SCRwork[1], 8);
    EXPECT_EQ(SCRwork[2], 1);
    EXPECT_EQ(t->m[MEM_callDepth], 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Call : Call Stack Overflow"}));
}

TEST_F(Ops, CallFarAndReturnRestoreTheSlot) {
    Sc3 far(1);
    far.place(0) << op(OP_MemberWrite, {EN(57), E({O(EX_MEMBER, 1), N(MEM_slot)})}) << op(OP_Return);
    load(far, 1);
    Sc3 image(1);
    image.place(0) << op(OP_CallFar, {EN(1), L(0)}) << op(OP_MemberWrite, {EN(58), E({O(EX_MEMBER, 1), N(MEM_slot)})})
                   << op(OP_Halt);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(t->m[57], 1);
    EXPECT_EQ(t->m[58], 0);
    EXPECT_EQ(t->m[MEM_callDepth], 0);
    EXPECT_EQ(t->m[MEM_retSlot], 0);
}

TEST_F(Ops, JumpFarSwitchesSlot) {
    Sc3 far(2);
    far.place(0);
    far.place(1) << bump(1) << op(OP_Halt);
    load(far, 3);
    Sc3 image(1);
    image.place(0) << op(OP_JumpFar, {EN(3), L(1)});
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(SCRwork[1], 1);
    EXPECT_EQ(t->m[MEM_slot], 3);
}

TEST_F(Ops, ReturnWithoutCallEndsTheMainProgram) {
    Sc3 image(1);
    image.place(0) << op(OP_Return) << bump(1) << op(OP_Halt);
    start(image);
    EXPECT_EQ(SCRrunThread(t), SLICE_FAULT);
    EXPECT_TRUE(THRflags(t) & THR_ENDED);
    EXPECT_EQ(pc(), SCRlabelAddress(0, 0) + 1);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Return : No Call Stack"}));
}

TEST_F(Ops, CallDepthWrittenOutOfRangeIsNeverUsedAsAnIndex) {
    Sc3 image(2);
    image.place(0) << op(OP_MemberWrite, {EN(MEM_callDepth), EN(100)}) << op(OP_Call, {L(1)})
                   << op(OP_MemberWrite, {EN(MEM_callDepth), EN(-3)}) << op(OP_Call, {L(1)})
                   << op(OP_MemberWrite, {EN(MEM_callDepth), EN(9)}) << op(OP_Return);
    image.place(1) << bump(1) << op(OP_Halt);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Call : Call Stack Overflow", "Call : Call Stack Overflow",
                                                      "Return : No Call Stack"}));
}

TEST_F(Ops, ConditionalJumps) {
    struct Case { Bytes instruction; bool jumps; };
    SCRsetFlag(3, 1);
    const Case cases[] = {
        {op(OP_Branch, {B(1), EN(5), L(1)}), true},   {op(OP_Branch, {B(2), EN(5), L(1)}), true},
        {op(OP_Branch, {B(0), EN(0), L(1)}), true},   {op(OP_Branch, {B(0), EN(-3), L(1)}), false},
        {op(OP_Branch, {B(1), EN(0), L(1)}), false},
        {op(OP_FlagOnJump, {B(1), EN(3), L(1)}), true}, {op(OP_FlagOnJump, {B(0), EN(4), L(1)}), true},
        {op(OP_FlagOnJump, {B(2), EN(3), L(1)}), false}, {op(OP_FlagOnJump, {B(2), EN(4), L(1)}), false},
        {op(OP_FlagOnJump, {B(0), EN(3), L(1)}), false},
        // The key words are 0: B = 0 always jumps, B = 1 never.
        {op(OP_KeyOnJump, {B(0), EN(-1), EN(1), L(1)}), true}, {op(OP_KeyOnJump, {B(0), EN(-1), EN(0), L(1)}), true},
        {op(OP_KeyOnJump, {B(1), EN(-1), EN(1), L(1)}), false},
    };
    for (const Case& c : cases) {
        SCRinitThreads();
        SCRwork[1] = SCRwork[2] = 0;
        Sc3 image(2);
        image.place(0) << c.instruction << bump(1) << op(OP_Halt);
        image.place(1) << bump(2) << op(OP_Halt);
        start(image);
        SCRrunThread(t);
        EXPECT_EQ(SCRwork[2], c.jumps ? 1 : 0) << "case " << &c - cases;
        EXPECT_EQ(SCRwork[1], c.jumps ? 0 : 1) << "case " << &c - cases;
    }
}

TEST_F(Ops, FlagOpcodes) {
    Sc3 image(1);
    image.place(0) << op(OP_SetFlag, {EN(3)}) << op(OP_ResetFlag, {EN(5)}) << op(OP_CopyFlag, {EN(3), EN(4)})
                   << op(OP_CopyFlag, {EN(6), EN(7)}) << op(OP_Halt);
    SCRsetFlag(5, 1);
    SCRsetFlag(7, 1);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(SCRgetFlag(3), 1);
    EXPECT_EQ(SCRgetFlag(5), 0);
    EXPECT_EQ(SCRgetFlag(4), 1) << "source first, destination second";
    EXPECT_EQ(SCRgetFlag(7), 0);
    EXPECT_EQ(SCRgetFlag(6), 0);
}

TEST_F(Ops, FlagOnWaitHoldsWhileTheFlagEqualsExpected) {
    Sc3 image(1);
    image.place(0) << op(OP_FlagOnWait, {B(1), EN(3)}) << bump(1) << op(OP_Halt);
    start(image);
    SCRsetFlag(3, 1);
    SCRrunStep();
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_EQ(pc(), SCRlabelAddress(0, 0));
    SCRsetFlag(3, 0);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1);
}

TEST_F(Ops, KeyWaitNeverEnds) {
    Sc3 image(1);
    image.place(0) << op(OP_KeyWait, {EN(-1), EN(1)}) << bump(1) << op(OP_Halt);
    start(image);
    for (int i = 0; i < 5; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[1], 0);
}

TEST_F(Ops, MemberWriteAndThreadControlOperandOrder) {
    Sc3 image(1);
    image.place(0) << op(OP_MemberWrite, {EN(MEM_y), EN(100)}) << op(OP_ThreadControl, {EN(2), EN(1)})
                   << op(OP_MemberWrite, {EN(65), EN(1)}) << op(OP_MemberWrite, {EN(-1), EN(1)}) << op(OP_Halt);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(t->m[MEM_y], 100);
    EXPECT_EQ(SCRgroupFlags(2), GRP_VISIBLE | GRP_PAUSED);
    EXPECT_EQ(debugLines().size(), 2u);
    EXPECT_TRUE(logged("MemberWrite : Member index out of range\n"));
}

TEST_F(Ops, EndHaltGameExitReset) {
    struct Case { uint8_t code; bool stays; };
    for (const Case c : {Case{OP_End, true}, Case{OP_Halt, true}, Case{OP_GameExit, false}, Case{OP_Reset, false}}) {
        SCRinitThreads();
        Sc3 image(1);
        image.place(0) << op(c.code) << op(OP_Halt);
        start(image);
        t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE | SPR_FADE);
        EXPECT_EQ(SCRrunThread(t), SLICE_YIELD) << int(c.code);
        EXPECT_EQ(pc(), SCRlabelAddress(0, 0) + (c.stays ? 0 : 1)) << int(c.code);
        EXPECT_EQ(THRflags(t), c.code == OP_End ? THR_KILL : THR_VISIBLE | SPR_FADE);
    }
}

TEST_F(Ops, DebugGoesOnWithoutADebugger) {
    Sc3 image(1);
    image.place(0) << op(OP_Debug) << bump(1) << op(OP_Halt);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(SCRwork[1], 1);
}

TEST_F(Ops, AnimeSetsCellAndSleepsTheAnimeProgram) {
    Sc3 image(2);
    image.place(0) << op(OP_SetAnime, {L(1)}) << op(OP_Anime, {EN(196613), EN(4)}) << op(OP_Halt);
    image.place(1) << bump(5) << op(OP_GameExit) << op(OP_Jump, {L(1)});
    start(image);
    t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);
    EXPECT_EQ(SCRrunThread(t), SLICE_YIELD);
    EXPECT_EQ(t->m[MEM_cell], 196613);
    EXPECT_EQ(t->m[MEM_animeWait], 4);
    EXPECT_EQ(static_cast<uint32_t>(t->m[MEM_animePc]), SCRlabelAddress(0, 1));
    for (int i = 0; i < 4; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[5], 0);
    SCRrunStep();
    EXPECT_EQ(SCRwork[5], 1);
}

TEST_F(Ops, JumpTable) {
    Sc3 image(6);
    image.place(0) << op(OP_JumpTable, {E({W(1, 1)}), L(5)}) << bump(9) << op(OP_Halt);
    for (int k = 1; k <= 3; ++k) image.place(k) << bump(k) << op(OP_Halt);
    image.place(4);
    image.place(5) << Bytes{3, 0, 1, 0, 2, 0};
    struct Case { int32_t index; int work; };
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{3, 9}, Case{-100000, 9}, Case{0x7FFFFFF, 9}}) {
        SCRinitThreads();
        for (int k = 1; k <= 9; ++k) SCRwork[k] = 0;
        PLTdebugClear();
        SCRwork[1] = c.index;
        start(image);
        SCRrunThread(t);
        EXPECT_EQ(SCRwork[c.work], c.work == 1 ? c.index + 1 : 1) << "index " << c.index;
        if (c.work == 9) {
            EXPECT_TRUE(logged("JumpTable : Bad table entry\n"));
        }
    }
}

TEST_F(Ops, ResultGivingOpcodes) {
    Sc3 image(2);
    image.place(0) << op(OP_GetLabelAdr, {L(1)}) << op(OP_MemberWrite, {EN(57), E({O(EX_MEMBER, 1), N(MEM_result)})})
                   << op(OP_GetSelfPointer) << op(OP_Halt);
    image.place(1);
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(static_cast<uint32_t>(t->m[57]), SCRlabelAddress(0, 1));
    EXPECT_EQ(t->m[MEM_result], ref(t));
}

TEST_F(Ops, MoveSpriteDrawsAWaveOutsideTheSmallSquare) {
    Sc3 image(1);
    image.place(0) << Bytes{OP_MoveSprite} << trace(1) << trace(2) << op(OP_Halt);
    for (uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCRinitThreads();
        SCRwork[20] = 0;
        SCRrandomState = seed;
        start(image);
        SCRrunThread(t);
        int32_t skip = t->m[MEM_waveSkip], step = t->m[MEM_waveStep];
        EXPECT_EQ(SCRwork[20], 12);
        EXPECT_TRUE(skip >= -10 && skip <= 10 && step >= -10 && step <= 10);
        EXPECT_TRUE(skip < -5 || skip > 5 || step < -5 || step > 5) << skip << " " << step;
        // Each attempt draws SCRrandom(21) twice: replaying from the seed lands on the same state.
        uint32_t after = SCRrandomState;
        SCRrandomState = seed;
        int32_t s2, t2;
        do {
            s2 = static_cast<int32_t>(SCRrandom(21)) - 10;
            t2 = static_cast<int32_t>(SCRrandom(21)) - 10;
        } while (s2 >= -5 && s2 <= 5 && t2 >= -5 && t2 <= 5);
        EXPECT_EQ(skip, s2);
        EXPECT_EQ(step, t2);
        EXPECT_EQ(SCRrandomState, after);
    }
}

TEST_F(Ops, RedrawSprite) {
    Sc3 image(1);
    image.place(0) << op(OP_RedrawSprite) << op(OP_Halt);
    start(image);
    t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    SCRrunThread(t);
    EXPECT_EQ(THRflags(t), THR_VISIBLE | SPR_REDRAW);
}

TEST_F(Ops, EvaluateOnlyPlaceholdersAndGraphicsOpcodesReadOperandsInOrder) {
    Sc3 names(1);
    struct Case { uint8_t code; const char* kinds; int32_t traced; };
    const Case cases[] = {
        {OP_KeyWaitTimer, "EEE", 123}, {OP_SetMousePos, "EE", 12}, {OP_SetSetMouseClip, "EEEE", 1234},
        {OP_MouseClipEnable, "E", 1}, {OP_SaveOpen, "E", 1}, {OP_SaveFlag, "EE", 12}, {OP_SaveWork, "EE", 12},
        {OP_SaveClose, "", 0}, {OP_LoadData, "E", 1}, {OP_SaveTime, "E", 1}, {OP_CopyData, "EE", 12},
        {OP_DrawSkip, "E", 1}, {OP_LoadPic, "ELEL", 12}, {OP_CreateSurf, "EEEEL", 1234}, {OP_ReleaseSurf, "E", 1},
        {OP_SurfFill, "EE", 12}, {OP_SetSurfInfo, "EEL", 12}, {OP_SetWaveVolume, "E", 1}, {OP_StopMidi, "", 0},
        {OP_LoadRandomCGfile, "EEL", 12},
    };
    for (const Case& c : cases) {
        ASSERT_STREQ(OPinfo[c.code].operands, c.kinds);
        SCRinitThreads();
        SCRwork[1] = SCRwork[20] = 0;
        Sc3 image(3);
        Bytes instruction{c.code};
        int digit = 0;
        for (const char* k = c.kinds; *k; ++k) instruction = cat({instruction, *k == 'E' ? trace(++digit) : L(1)});
        image.place(0) << instruction << bump(1) << op(OP_Halt);
        image.place(1) << Bytes{'a', 0, 0, 0, 0, 0, 0, 0};
        start(image);
        t->m[MEM_result] = 77;
        EXPECT_EQ(SCRrunThread(t), SLICE_YIELD);
        EXPECT_EQ(SCRwork[20], c.traced) << OPinfo[c.code].name;
        EXPECT_EQ(SCRwork[1], 1) << OPinfo[c.code].name << " does not yield";
        EXPECT_FALSE(THRflags(t) & THR_ENDED) << OPinfo[c.code].name;
        if (c.code == OP_LoadRandomCGfile) {
            EXPECT_EQ(t->m[MEM_result], 0);
        }
    }
}

TEST_F(Ops, LoadPicReportsAFailedLoadAndRefusesBadNames) {
    Sc3 image(3);
    image.place(0) << op(OP_LoadPic, {EN(1), L(1), EN(1), L(1)}) << op(OP_LoadPic, {EN(1), L(2), EN(1), L(1)})
                   << op(OP_Halt);
    image.place(1) << Bytes(254, 'x') << Bytes{0};   // "graph\" + 254 characters + 0 = 261 bytes
    image.place(2) << Bytes{'a', 'b'};                // runs into the image's end unterminated
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"LoadPic : File name too long\n", "LoadPic : Bad file name\n"}));
    Sc3 fits(2);
    fits.place(0) << op(OP_LoadPic, {EN(1), L(1), EN(1), L(1)}) << op(OP_Halt);
    fits.place(1) << Bytes(253, 'x') << Bytes{0};
    SCRinitThreads();
    PLTdebugClear();
    start(fits);
    SCRrunThread(t);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"WGLload : File not found\n", "Load Pic load error\n"}));
}

TEST_F(Ops, OpcodesWithoutBehaviourEndTheThread) {
    std::vector<uint8_t> codes;
    for (int c = 0; c < OP_COUNT; ++c)
        if (!OPinfo[c].behaviour) codes.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(codes.size(), 22u);
    for (uint8_t c : {0x4A, 0x80, 0xFD}) codes.push_back(c);
    for (uint8_t c : codes) {
        SCRinitThreads();
        PLTdebugClear();
        Sc3 image(1);
        image.place(0) << Bytes{c} << bump(1) << op(OP_Halt);
        start(image);
        EXPECT_EQ(SCRrunThread(t), SLICE_FAULT) << int(c);
        EXPECT_TRUE(THRflags(t) & THR_ENDED) << int(c);
        EXPECT_EQ(pc(), SCRlabelAddress(0, 0)) << int(c);
        EXPECT_EQ(SCRwork[1], 0);
        EXPECT_EQ(debugLines().size(), 1u);
        SCRrunStep();   // ended: never run again
        EXPECT_EQ(debugLines().size(), 1u);
    }
}

TEST_F(Ops, ExecutionAtAddressZeroOrPastTheImageEndsTheThread) {
    struct Case { Bytes code; std::vector<std::string> lines; };
    const Case cases[] = {
        {op(OP_JumpFar, {EN(4), L(0)}), {"SCRrunThread : Bad address\n"}},                               // empty slot
        {op(OP_JumpFar, {EN(12), L(0)}), {"SCRlabelAddress : Bad slot\n", "SCRrunThread : Bad address\n"}},
        {op(OP_Jump, {L(40)}), {"SCRlabelAddress : Label out of range\n", "SCRrunThread : Bad address\n"}},
        {bump(1), {"SCRrunThread : Bad address\n"}},                                                     // runs off the end
        {Bytes{OP_Jump, 0}, {"SCRrunThread : Truncated instruction\n"}},                                  // half a label
        {Bytes{OP_Branch}, {"SCRrunThread : Truncated instruction\n"}},
    };
    for (const Case& c : cases) {
        SCRinitThreads();
        PLTdebugClear();
        Sc3 image(1);
        image.place(0) << c.code;
        start(image);
        EXPECT_EQ(SCRrunThread(t), SLICE_FAULT) << &c - cases;
        EXPECT_TRUE(THRflags(t) & THR_ENDED);
        EXPECT_EQ(debugLines(), c.lines) << &c - cases;
    }
    SCRinitThreads();
    ScriptThread* nothing = SCRallocThread(0);   // pc 0
    EXPECT_EQ(SCRrunThread(nothing), SLICE_FAULT);
}

TEST_F(Ops, ScriptLoadRefusesANameTooLongForThePath) {
    Sc3 image(2);
    image.place(0) << op(OP_ScriptLoad, {EN(1), L(1)}) << bump(1) << op(OP_Halt);
    image.place(1) << Bytes(253, 'x') << Bytes{0};   // "script\" + 253 + 0 = 261 bytes
    start(image);
    SCRrunThread(t);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"ScriptLoad : File name too long\n"}));
    EXPECT_EQ(SCRwork[1], 1);
    EXPECT_EQ(SCRslots[1].entry, -1);
}
}  // namespace
