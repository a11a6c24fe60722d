// thread_test.cpp - the pool and groups, run and draw lists with their sort, kills, creation, anime.
#include "sc3.h"

namespace {
class Threads : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        SCRinitThreads();
    }
    // Label k (1..9): work[9] = work[9] * 10 + k, then GameExit and back: one digit per slice.
    static Sc3 digits() {
        Sc3 image(10);
        image.place(0) << op(OP_Halt);
        for (int k = 1; k <= 9; ++k)
            image.place(k) << stmt(setWork(9, {O(EX_WORK, 30), N(9), O(EX_MUL, 20), N(10), O(EX_ADD, 10), N(k)}))
                           << op(OP_GameExit) << op(OP_Jump, {L(static_cast<uint16_t>(k))});
        return image;
    }
    static std::vector<ScriptThread*> drawList() {
        std::vector<ScriptThread*> out;
        for (ScriptThread* const* p = SCRdrawList(); *p; ++p) out.push_back(*p);
        return out;
    }
};

TEST_F(Threads, FreeListIsAStackInIndexOrder) {
    ScriptThread* a = SCRallocThread(0);
    ScriptThread* b = SCRallocThread(0);
    ScriptThread* c = SCRallocThread(1);
    EXPECT_EQ(a, &SCRrecords[0]);
    EXPECT_EQ(b, &SCRrecords[1]);
    EXPECT_EQ(c, &SCRrecords[2]);
    SCRfreeThread(b);
    EXPECT_EQ(b->m[MEM_flags], 0);
    EXPECT_EQ(SCRallocThread(2), b);   // a freed record is the next one handed out
    EXPECT_EQ(SCRallocThread(2), &SCRrecords[3]);
    for (int g = 0; g < THR_GROUPS; ++g) EXPECT_EQ(SCRgroupFlags(g), 0x20000000u);
    EXPECT_EQ(SCRhead(5)->m[MEM_prev], 0);
    EXPECT_EQ(SCRhead(5)->m[MEM_next], ref(SCRtail(5)));
    EXPECT_EQ(SCRtail(5)->m[MEM_next], 0);
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(SCRgroupFirst(2), b);
}

TEST_F(Threads, FreeZeroesTheRecordButKeepsItsLinks) {
    ScriptThread* a = SCRallocThread(0);
    ScriptThread* b = SCRallocThread(0);
    ScriptThread* c = SCRallocThread(0);
    b->m[MEM_x] = 5;
    b->m[MEM_flags] = -1;
    SCRfreeThread(b);
    EXPECT_EQ(b->m[MEM_prev], ref(a));
    EXPECT_EQ(b->m[MEM_next], ref(c));
    EXPECT_EQ(b->m[MEM_freeNext], ref(&SCRrecords[3]));
    for (int i = 4; i < THR_MEMBERS; ++i) EXPECT_EQ(b->m[i], 0);
    EXPECT_EQ(SCRgroupNext(a), c);
    EXPECT_EQ(c->m[MEM_prev], ref(a));
}

TEST_F(Threads, RunListSortReversesAnEqualPair) {
    load(digits(), 0);
    spawn(0, 1);                          // P, runPriority 0
    spawn(0, 2);                          // Q, 0
    spawn(0, 3)->m[MEM_runPriority] = 5;  // R, 5
    SCRrunStep();
    EXPECT_EQ(SCRwork[9], 321);
}

// The sorts skip passes that could exchange nothing; the literal exchange pattern is the reference.
TEST_F(Threads, SortsMatchTheLiteralExchangePattern) {
    std::vector<ScriptThread*> created;
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        ScriptThread* t = SCRallocThread(i % 3);
        seed = seed * 1103515245u + 12345u;
        t->m[MEM_runPriority] = static_cast<int32_t>((seed >> 16) % 5) - 2;
        t->m[MEM_drawPriority] = static_cast<int32_t>((seed >> 20) % 4);
        t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
        t->m[MEM_cell] = 0;
        created.push_back(t);
    }
    auto literal = [](std::vector<ScriptThread*> L, auto before) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (size_t i = 0; i < L.size(); ++i)
                for (size_t j = i; j < L.size(); ++j)
                    if (before(L[j], L[i])) std::swap(L[i], L[j]), exchanged = true;
        }
        return L;
    };
    SCRbuildRunList();
    std::vector<ScriptThread*> listed(SCRlist, SCRlist + created.size());
    SCRsortRunList();
    EXPECT_EQ(std::vector<ScriptThread*>(SCRlist, SCRlist + created.size()),
              literal(listed, [](ScriptThread* a, ScriptThread* b) { return a->m[MEM_runPriority] > b->m[MEM_runPriority]; }));
    SCRbuildDrawList(0);
    listed = drawList();
    SCRsortDrawList();
    EXPECT_EQ(drawList(), literal(listed, [](ScriptThread* a, ScriptThread* b) { return a->m[MEM_drawPriority] < b->m[MEM_drawPriority]; }));
}

TEST_F(Threads, GroupsRunInOrderThenCreationOrder) {
    load(digits(), 0);
    spawn(2, 1);
    spawn(0, 2);
    spawn(0, 3);
    spawn(9, 4)->m[MEM_runPriority] = -1;
    SCRrunStep();
    EXPECT_EQ(SCRwork[9], 2314);
}

TEST_F(Threads, DrawListSortReversesAnEqualPair) {
    ScriptThread* p = SCRallocThread(0);
    ScriptThread* q = SCRallocThread(0);
    ScriptThread* r = SCRallocThread(0);
    int32_t priorities[] = {2, 2, 1};
    ScriptThread* all[] = {p, q, r};
    for (int i = 0; i < 3; ++i) {
        all[i]->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
        all[i]->m[MEM_cell] = 0;
        all[i]->m[MEM_drawPriority] = priorities[i];
    }
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{p, q, r}));
    SCRsortDrawList();
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{r, q, p}));
}

TEST_F(Threads, DrawListTakesVisibleCellsAndJustHiddenSprites) {
    ScriptThread* shown = SCRallocThread(0);
    ScriptThread* noCell = SCRallocThread(0);
    ScriptThread* hidden = SCRallocThread(0);
    ScriptThread* justHidden = SCRallocThread(0);
    ScriptThread* hiddenGroup = SCRallocThread(3);
    ScriptThread* pass1 = SCRallocThread(4);
    shown->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE | THR_PAUSED | THR_KILL | THR_ENDED);
    noCell->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    noCell->m[MEM_cell] = -1;
    hidden->m[MEM_shadowCell] = 7;
    justHidden->m[MEM_shadowFlags] = static_cast<int32_t>(THR_VISIBLE);
    justHidden->m[MEM_shadowCell] = 7;
    justHidden->m[MEM_flags] = 0x08000000;
    hiddenGroup->m[MEM_flags] = pass1->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    SCRthreadControl(3, 3);
    SCRthreadControl(5, 4);
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{shown, justHidden}));
    EXPECT_EQ(justHidden->m[MEM_shadowFlags], 0x08000000);
    EXPECT_EQ(hiddenGroup->m[MEM_shadowFlags], 0) << "groups not taken keep their shadows";
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{shown})) << "listed one last time only";
    SCRbuildDrawList(1);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{pass1}));
}

TEST_F(Threads, EndedThreadIsListedDrawnAndKeepsItsAnime) {
    Sc3 image(2);
    image.place(0) << bump(1) << Bytes{OP_ENDBYTE} << bump(1);
    image.place(1) << bump(5) << op(OP_GameExit) << op(OP_Jump, {L(1)});
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE | THR_ANIME);
    t->m[MEM_cell] = 0;
    t->m[MEM_animePc] = static_cast<int32_t>(SCRlabelAddress(0, 1));
    for (int i = 0; i < 3; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1);
    EXPECT_EQ(SCRwork[5], 3);
    EXPECT_TRUE(THRflags(t) & THR_ENDED);
    EXPECT_EQ(count(0), 1);
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{t}));
}

TEST_F(Threads, EndIsCarriedOutAtTheNextRunListBuild) {
    Sc3 image(1);
    image.place(0) << op(OP_End);
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    t->m[MEM_cell] = 0;
    t->m[MEM_shadowCell] = 0;
    SCRbuildDrawList(0);
    SCRrunStep();
    EXPECT_EQ(THRflags(t), THR_KILL);
    EXPECT_EQ(static_cast<uint32_t>(t->m[MEM_pc]), SCRlabelAddress(0, 0)) << "End leaves pc on itself";
    EXPECT_EQ(count(0), 1);
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{t})) << "its old rectangle is recomposed once";
    SCRrunStep();
    EXPECT_EQ(count(0), 0);
}

TEST_F(Threads, KillRequestsOfAPausedGroupWait) {
    Sc3 image(1);
    image.place(0) << op(OP_Halt);
    load(image, 0);
    ScriptThread* a = spawn(2, 0);
    spawn(2, 0);
    a->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    a->m[MEM_cell] = 0;
    SCRthreadControl(0, 2);
    SCRthreadControl(1, 2);
    SCRrunStep();
    SCRrunStep();
    EXPECT_EQ(count(2), 2);
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList(), (std::vector<ScriptThread*>{a})) << "still drawn while the group is paused";
    EXPECT_EQ(THRflags(a), THR_VISIBLE | THR_KILL);
    SCRthreadControl(2, 2);
    SCRrunStep();
    EXPECT_EQ(count(2), 0);
}

TEST_F(Threads, ConsecutiveKilledThreadsAreFreedInOneWalk) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Halt);
    load(image, 0);
    spawn(0, 0)->m[MEM_flags] = static_cast<int32_t>(THR_KILL);
    spawn(0, 0)->m[MEM_flags] = static_cast<int32_t>(THR_KILL);
    ScriptThread* keep = spawn(0, 0);
    SCRrunStep();
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(SCRgroupFirst(0), keep);
    EXPECT_EQ(SCRwork[1], 1);
}

TEST_F(Threads, PausedThreadFreezesBothProgramsAndIsDrawn) {
    Sc3 image(2);
    image.place(0) << bump(1) << op(OP_Halt);
    image.place(1) << bump(2) << op(OP_Halt);
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_PAUSED | THR_ANIME | THR_VISIBLE);
    t->m[MEM_cell] = 0;
    t->m[MEM_animePc] = static_cast<int32_t>(SCRlabelAddress(0, 1));
    SCRrunStep();
    EXPECT_EQ(SCRwork[1] + SCRwork[2], 0);
    SCRbuildDrawList(0);
    EXPECT_EQ(drawList().size(), 1u);
}

TEST_F(Threads, PassOneGroupRunsButIsNeitherDrawnNorDetected) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Halt);
    load(image, 0);
    ScriptThread* t = spawn(4, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    t->m[MEM_cell] = 0;
    SCRthreadControl(5, 4);
    SCRrunStep();
    SCRbuildDrawList(0);
    EXPECT_EQ(SCRwork[1], 1);
    EXPECT_TRUE(drawList().empty());
    EXPECT_EQ(t->m[MEM_shadowFlags], 0);
}

TEST_F(Threads, ThreadControlOperations) {
    struct Case { int32_t operation; uint32_t flags; };
    const Case cases[] = {
        {1, GRP_VISIBLE | GRP_PAUSED}, {2, GRP_VISIBLE}, {3, 0}, {4, GRP_VISIBLE}, {5, GRP_VISIBLE | GRP_PASS1},
        {6, GRP_VISIBLE}, {7, GRP_VISIBLE}, {-1, GRP_VISIBLE},
    };
    for (const Case& c : cases) {
        SCRthreadControl(c.operation, 6);
        EXPECT_EQ(SCRgroupFlags(6), c.flags) << "operation " << c.operation;
    }
    SCRthreadControl(1, 10);
    SCRthreadControl(1, -1);
    EXPECT_TRUE(logged("ThreadControl : Bad group\n"));
    for (int g = 0; g < THR_GROUPS; ++g) EXPECT_EQ(SCRgroupFlags(g), GRP_VISIBLE);
}

TEST_F(Threads, CreateThreadRunsTheChildsFirstSliceInsideTheParents) {
    Sc3 image(3);
    // Parent: CreateThread 3, 0, label 1; member 57 = flag 7 (set by the child); Halt.
    image.place(0) << op(OP_CreateThread, {EN(3), EN(0), L(1)})
                   << op(OP_MemberWrite, {EN(57), E({O(EX_FLAG, 1), N(7)})}) << op(OP_Halt);
    // Child: SetFlag 7; then member 58 += 1 per slice.
    image.place(1) << op(OP_SetFlag, {EN(7)}) << op(OP_Jump, {L(2)});
    image.place(2) << op(OP_MemberWrite, {EN(58), E({O(EX_MEMBER, 10), N(58), O(EX_ADD, 1), N(1)})})
                   << op(OP_GameExit) << op(OP_Jump, {L(2)});
    load(image, 0);
    ScriptThread* parent = spawn(0, 0);
    SCRrunStep();
    ScriptThread* child = SCRgroupFirst(3);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(parent->m[57], 1);
    EXPECT_EQ(parent->m[MEM_result], ref(child));
    EXPECT_EQ(child->m[MEM_result], ref(parent));
    EXPECT_EQ(child->m[58], 1) << "not in the run list of the step that created it";
    EXPECT_EQ(child->m[MEM_slot], 0);
    EXPECT_EQ(child->m[MEM_cell], -1);
    EXPECT_EQ(child->m[MEM_shadowCell], -1);
    EXPECT_EQ(child->m[MEM_shadowX], 0x2800000);
    SCRrunStep();
    EXPECT_EQ(child->m[58], 2);
}

TEST_F(Threads, CreateThreadWithFullPoolOrBadGroup) {
    Sc3 image(2);
    image.place(0) << op(OP_CreateThread, {EN(0), EN(0), L(1)}) << op(OP_MemberWrite, {EN(57), E({O(EX_MEMBER, 1), N(7)})})
                   << op(OP_CreateThread, {EN(10), EN(0), L(1)}) << op(OP_CreateThread, {EN(-1), EN(0), L(1)})
                   << op(OP_Halt);
    image.place(1) << bump(1) << op(OP_Halt);
    load(image, 0);
    ScriptThread* parent = spawn(0, 0);
    while (SCRallocThread(1)) {}
    parent->m[MEM_result] = 99;
    SCRrunThread(parent);
    EXPECT_EQ(parent->m[57], 0) << "no thread: result names none";
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_TRUE(logged("CreateThread : No free thread\n"));
    EXPECT_TRUE(logged("CreateThread : Bad group\n"));
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), THR_POOL_SIZE - 1);
}

TEST_F(Threads, KillThreadOfAThreadAheadInTheRunList) {
    Sc3 image(3);
    image.place(0) << op(OP_KillThread, {E({W(1, 1)})}) << op(OP_Halt);
    image.place(1) << bump(2) << op(OP_Halt);
    load(image, 0);
    spawn(0, 0);
    ScriptThread* victim = spawn(0, 1);
    SCRwork[1] = ref(victim);
    SCRrunStep();
    EXPECT_EQ(SCRwork[2], 0);
    EXPECT_EQ(count(0), 1);
}

TEST_F(Threads, RecordFreedAndHandedOutAgainDoesNotRunTwiceInAStep) {
    Sc3 image(3);
    // A kills B, then creates C, which takes B's record from the top of the free list.
    image.place(0) << op(OP_KillThread, {E({W(1, 1)})}) << op(OP_CreateThread, {EN(0), EN(0), L(2)}) << op(OP_Halt);
    image.place(1) << bump(2) << op(OP_Halt);
    image.place(2) << bump(3) << op(OP_GameExit) << op(OP_Jump, {L(2)});
    load(image, 0);
    spawn(0, 0);
    ScriptThread* b = spawn(0, 1);
    SCRwork[1] = ref(b);
    SCRrunStep();
    EXPECT_EQ(SCRgroupNext(SCRgroupFirst(0)), b) << "C lives in B's record";
    EXPECT_EQ(SCRwork[2], 0);
    EXPECT_EQ(SCRwork[3], 1) << "C ran its first slice at creation only";
    SCRrunStep();
    EXPECT_EQ(SCRwork[3], 2);
}

TEST_F(Threads, KillThreadOfItselfStopsAtOnce) {
    Sc3 image(2);
    image.place(0) << op(OP_GetSelfPointer) << op(OP_KillThread, {E({O(EX_MEMBER, 1), N(MEM_result)})}) << bump(4)
                   << op(OP_Halt);
    image.place(1) << op(OP_SetAnime, {L(1)}) << bump(5) << op(OP_Halt);
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);
    t->m[MEM_animePc] = static_cast<int32_t>(SCRlabelAddress(0, 1));
    SCRrunStep();
    EXPECT_EQ(SCRwork[4], 0);
    EXPECT_EQ(SCRwork[5], 0) << "a freed record runs no anime program";
    EXPECT_EQ(count(0), 0);
    for (int i = 4; i < THR_MEMBERS; ++i) EXPECT_EQ(t->m[i], 0) << "member " << i;
}

TEST_F(Threads, KillThreadOfSomethingThatIsNoLiveThread) {
    Sc3 image(1);
    image.place(0) << op(OP_KillThread, {E({W(1, 1)})}) << op(OP_Halt);
    load(image, 0);
    for (int32_t victim : {0, ref(&SCRrecords[700]), ref(SCRhead(0)), ref(SCRtail(3)), ref(&SCRrecords[1]) + 4, 12345}) {
        SCRinitThreads();
        PLTdebugClear();
        ScriptThread* t = spawn(0, 0);
        SCRwork[1] = victim;
        SCRrunThread(t);
        EXPECT_TRUE(logged("KillThread : No such thread\n")) << victim;
        EXPECT_EQ(count(0), 1);
        EXPECT_EQ(SCRallocThread(0), &SCRrecords[1]) << "free list untouched";
    }
}

TEST_F(Threads, AnimeDelayWrittenByTheMainProgramHoldsTheAnime) {
    Sc3 image(2);
    const Bytes setup = cat({op(OP_SetAnime, {L(1)}), op(OP_MemberWrite, {EN(MEM_animeWait), EN(3)})});
    image.place(0) << setup << op(OP_Halt);
    image.place(1) << bump(5) << op(OP_GameExit) << op(OP_Jump, {L(1)});
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);
    for (int step = 1; step <= 3; ++step) {
        SCRrunStep();
        EXPECT_EQ(SCRwork[5], 0) << "step " << step;
    }
    SCRrunStep();
    EXPECT_EQ(SCRwork[5], 1);
    EXPECT_EQ(static_cast<uint32_t>(t->m[MEM_pc]), SCRlabelAddress(0, 0) + setup.size()) << "main pc kept aside";
}

TEST_F(Threads, AnimeProgramsOwnWaitNeverCompletes) {
    Sc3 image(2);
    image.place(0) << op(OP_Halt);
    image.place(1) << op(OP_Wait, {EN(2)}) << bump(6) << op(OP_Halt);
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);
    t->m[MEM_animePc] = static_cast<int32_t>(SCRlabelAddress(0, 1));
    t->m[MEM_waitCount] = 9;
    for (int i = 0; i < 20; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[6], 0);
    EXPECT_EQ(t->m[MEM_waitCount], 9) << "the main program's wait counter is kept aside";
}

TEST_F(Threads, AnimeProgramWithBadBytesStopsOnlyTheAnime) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_GameExit) << op(OP_Jump, {L(0)});
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);   // animePc 0: SetAnime never ran
    SCRrunStep();
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 2);
    EXPECT_EQ(THRflags(t) & (THR_ANIME | THR_ENDED), 0u);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"SCRrunThread : Bad address\n"}));
}

TEST_F(Threads, AnimeProgramThatReturnsOrMeetsABadOpcodeStopsItself) {
    for (const Bytes& bad : {op(OP_Return), op(OP_DupliSurf)}) {
        SCRinitThreads();
        SCRwork[1] = 0;
        PLTdebugClear();
        Sc3 image(2);
        image.place(0) << bump(1) << op(OP_GameExit) << op(OP_Jump, {L(0)});
        image.place(1) << bad;
        load(image, 0);
        ScriptThread* t = spawn(0, 0);
        t->m[MEM_flags] = static_cast<int32_t>(THR_ANIME);
        t->m[MEM_animePc] = static_cast<int32_t>(SCRlabelAddress(0, 1));
        for (int i = 0; i < 3; ++i) SCRrunStep();
        EXPECT_EQ(SCRwork[1], 3);
        EXPECT_EQ(THRflags(t) & (THR_ANIME | THR_ENDED), 0u);
        EXPECT_EQ(debugLines().size(), 1u) << "reported once, not every step";
    }
}

TEST_F(Threads, SliceWithoutYieldIsBounded) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Jump, {L(0)});
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    EXPECT_EQ(SCRrunThread(t), SLICE_LIMIT);
    EXPECT_EQ(SCRwork[1], SCR_SLICE_LIMIT / 2);
    EXPECT_TRUE(logged("SCRrunThread : Slice limit\n"));
    EXPECT_FALSE(THRflags(t) & THR_ENDED) << "the thread goes on in its next slice";
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], SCR_SLICE_LIMIT);
}

TEST_F(Threads, LinksWrittenByScriptsCannotHangAWalk) {
    Sc3 image(1);
    // next = prev = its own reference: a cycle of one.
    image.place(0) << op(OP_GetSelfPointer) << op(OP_MemberWrite, {EN(MEM_next), E({O(EX_MEMBER, 1), N(MEM_result)})})
                   << op(OP_MemberWrite, {EN(MEM_prev), E({O(EX_MEMBER, 1), N(MEM_result)})}) << op(OP_Halt);
    load(image, 0);
    ScriptThread* t = spawn(0, 0);
    SCRrunStep();
    SCRrunStep();   // the walk visits at most a pool's worth of records
    t->m[MEM_flags] = static_cast<int32_t>(THR_VISIBLE);
    t->m[MEM_cell] = 0;
    SCRbuildDrawList(0);
    EXPECT_LE(drawList().size(), static_cast<size_t>(THR_POOL_SIZE));
    // Garbage links end the walk.
    t->m[MEM_next] = 0x7777;
    EXPECT_EQ(SCRgroupNext(t), nullptr);
    SCRrunStep();
}
}  // namespace

// A step has one budget over all its slices: threads that never yield, or loops of whole-picture
// work, cannot hold the frame clock for seconds. Spent budget moves the rest to the next step.
TEST_F(Threads, StepBudgetSpansAllSlicesAndCountsPictureWork) {
    Sc3 image(2);
    image.place(0) << bump(1) << op(OP_Jump, {L(0)});
    image.place(1) << op(OP_SurfFill, {EN(1), EN(0)}) << bump(2) << op(OP_Jump, {L(1)});
    load(image, 0);
    // Enough busy threads to spend the budget in whole slices, one more, and the fill loop.
    constexpr int busy = static_cast<int>(SCR_STEP_BUDGET / SCR_SLICE_LIMIT);
    std::vector<ScriptThread*> threads;
    for (int i = 0; i <= busy; ++i) threads.push_back(spawn(0, 0));
    ScriptThread* fill = spawn(0, 1);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], busy * (SCR_SLICE_LIMIT / 2));
    EXPECT_EQ(SCRwork[2], 0);
    EXPECT_TRUE(logged("SCRrunStep : Step limit\n"));
    for (ScriptThread* t : threads) EXPECT_FALSE(THRflags(t) & THR_ENDED);
    // Alone, the fill loop pays for its pixels: a 640x480 fill counts a quarter of its pixels.
    for (ScriptThread* t : threads) t->m[MEM_flags] = static_cast<int32_t>(THR_PAUSED);
    ASSERT_EQ(WGLcreateSurface(1, 640, 480, 32), 1);
    SCRrunStep();
    const int64_t perFill = 640 * 480 / 4 / SCR_PIXELS_PER_UNIT + 3;
    EXPECT_NEAR(SCRwork[2], SCR_STEP_BUDGET / perFill, 1);
    EXPECT_FALSE(THRflags(fill) & THR_ENDED);
}

// Each thread creates the next, whose first slice runs inside its parent's: the nesting stops at
// SCR_CREATE_NESTING levels and the next child waits for the next step.
TEST_F(Threads, ChainOfCreationsIsCutIntoSteps) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_CreateThread, {EN(0), EN(0), L(0)}) << op(OP_Halt);
    load(image, 0);
    spawn(0, 0);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1 + SCR_CREATE_NESTING);
    EXPECT_TRUE(logged("CreateThread : Nesting too deep\n"));
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 2 * (1 + SCR_CREATE_NESTING));
    for (int i = 0; i < 20; ++i) SCRrunStep();
    EXPECT_EQ(SCRwork[1], THR_POOL_SIZE);   // every record, each thread once
    EXPECT_TRUE(logged("CreateThread : No free thread\n"));
}

TEST_F(Threads, StepBudgetCountsTheLengthOfExpressions) {
    // work[1] += 1 + 1 + ... + 1 (60 terms), then work[2] += 1, in a loop: a short expression costs
    // one unit, a long one a unit for every SCR_TOKENS_PER_UNIT tokens its passes look at.
    Bytes longSum = cat({W(1), O(EX_ADD_ASSIGN, 0), N(1)});
    for (int i = 1; i < 60; ++i) {
        Bytes term = cat({O(EX_ADD, 10), N(1)});
        longSum.insert(longSum.end(), term.begin(), term.end());
    }
    longSum.push_back(0);
    Sc3 image(1);
    image.place(0) << stmt(longSum) << bump(2) << op(OP_Jump, {L(0)});
    load(image, 0);
    spawn(0, 0);
    SCRrunStep();
    const int32_t loops = SCRwork[2];
    EXPECT_EQ(SCRwork[1], 60 * loops);
    EXPECT_TRUE(logged("SCRrunStep : Step limit\n"));
    // At least the 112 right-hand tokens of the first pass per loop, beside the three instructions.
    EXPECT_LT(loops, SCR_STEP_BUDGET / (3 + 112 / SCR_TOKENS_PER_UNIT) + 1);
    EXPECT_GT(loops, SCR_STEP_BUDGET / (3 + 2000 / SCR_TOKENS_PER_UNIT));
}
