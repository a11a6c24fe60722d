// expr_test.cpp - the evaluator: number forms, operators, the reduction order, assignments, bad input.
#include "sc3.h"

namespace {
class Expr : public ScriptTest {
protected:
    ScriptThread* t = nullptr;
    uint32_t start = 0, end = 0;
    // Evaluates the bytes as one expression of a fresh thread; checks pc lands right after them.
    int32_t eval(const Bytes& expression, const Bytes& trailer = {0x77}) {
        SCRinitThreads();
        Sc3 image(1);
        image.place(0) << expression << trailer;
        load(image, 0);
        t = SCRallocThread(0);
        start = SCRlabelAddress(0, 0);
        t->m[MEM_pc] = static_cast<int32_t>(start);
        int32_t v = SCRevaluate(t);
        end = static_cast<uint32_t>(t->m[MEM_pc]);
        return v;
    }
    // Runs statement bytes through the dispatch loop (a Halt after them ends the slice).
    ScriptThread* run(const Bytes& code) {
        SCRinitThreads();
        Sc3 image(1);
        image.place(0) << code << op(OP_Halt);
        load(image, 0);
        t = SCRallocThread(0);
        t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, 0));
        SCRrunThread(t);
        return t;
    }
};

TEST_F(Expr, NumberTokenForms) {
    struct Case { Bytes token; int32_t value; };
    const Case cases[] = {
        {{0x9F, 0x00}, -1}, {{0x8F, 0x55}, 15}, {{0x90, 0x00}, -16},
        {{0xBF, 0xEC, 0x00}, -20}, {{0xA0, 0x20, 0x14}, 32}, {{0xAF, 0xFF, 0x00}, 4095}, {{0xB0, 0x00, 0x00}, -4096},
        {{0xC3, 0x00, 0x00, 0x00}, 196608}, {{0xCF, 0xFF, 0xFF, 0x00}, 1048575}, {{0xD0, 0x00, 0x00, 0x00}, -1048576},
        {{0xE0, 0x00, 0x40, 0x00, 0x20, 0x04}, 0x20004000}, {{0xE0, 0x00, 0x00, 0x00, 0x80, 0xFF}, INT32_MIN},
        // Bit 4 of the 32-bit form's first byte is not a sign.
        {{0xF5, 0x01, 0x00, 0x00, 0x00, 0x00}, 1},
    };
    for (const Case& c : cases) {
        Bytes e = c.token;
        e.push_back(0);
        EXPECT_EQ(eval(e), c.value) << "first byte " << int(c.token[0]);
        EXPECT_EQ(end, start + e.size());
    }
}

TEST_F(Expr, ShortestFormsOfTheHelperRoundTrip) {
    for (int32_t v : {0, 15, 16, -17, 4095, 4096, -4097, 1048575, 1048576, -1048577, INT32_MAX, INT32_MIN})
        EXPECT_EQ(eval(E({N(v)})), v);
}

TEST_F(Expr, InfixAndPrefixOperators) {
    struct Case { int32_t a; uint8_t code; int32_t b; int32_t value; };
    const Case cases[] = {
        {7, EX_DIV, 0, 0x7FFFFFFF}, {7, EX_MOD, 0, 0x7FFFFFFF}, {-7, EX_DIV, 2, -3}, {-7, EX_MOD, 3, -1}, {7, EX_MOD, -3, 1},
        {1, EX_SHL, 33, 2}, {-8, EX_SAR, 1, -4}, {-8, EX_SAR, 33, -4}, {INT32_MAX, EX_ADD, 1, INT32_MIN},
        {INT32_MIN, EX_SUB, 1, INT32_MAX}, {65536, EX_MUL, 65536, 0}, {INT32_MIN, EX_DIV, -1, INT32_MIN}, {INT32_MIN, EX_MOD, -1, 0},
        {12, EX_AND, 10, 8}, {12, EX_XOR, 10, 6}, {12, EX_OR, 10, 14},
        {3, EX_EQ, 3, 1}, {3, EX_NE, 3, 0}, {-1, EX_LE, 0, 1}, {-1, EX_GE, 0, 0}, {-1, EX_LT, 0, 1}, {-1, EX_GT, 0, 0}, {4, EX_LE, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(E({N(c.a), O(c.code, 1), N(c.b)})), c.value) << c.a << " op" << int(c.code) << " " << c.b;
    EXPECT_EQ(eval(E({O(EX_NOT, 1), N(5)})), ~5);
}

TEST_F(Expr, EqualPrioritiesReduceEverySecondOperator) {
    // 20 - 5 - 3 - 1 with one priority: (20 - 5) - (3 - 1) = 13.
    EXPECT_EQ(eval(E({N(20), O(EX_SUB, 1), N(5), O(EX_SUB, 1), N(3), O(EX_SUB, 1), N(1)})), 13);
    // 20 - 5 - 3: (20 - 5) - 3 = 12.
    EXPECT_EQ(eval(E({N(20), O(EX_SUB, 1), N(5), O(EX_SUB, 1), N(3)})), 12);
    // Priorities rising to the right: 20 - (5 - (3 - 1)) = 17.
    EXPECT_EQ(eval(E({N(20), O(EX_SUB, 1), N(5), O(EX_SUB, 2), N(3), O(EX_SUB, 3), N(1)})), 17);
    // Falling to the right: ((20 - 5) - 3) - 1 = 11.
    EXPECT_EQ(eval(E({N(20), O(EX_SUB, 3), N(5), O(EX_SUB, 2), N(3), O(EX_SUB, 1), N(1)})), 11);
    // 2 + 3 * 4 needs * above +.
    EXPECT_EQ(eval(E({N(2), O(EX_ADD, 1), N(3), O(EX_MUL, 2), N(4)})), 14);
}

TEST_F(Expr, NestedWorkNeedsRisingPriorities) {
    SCRwork[7] = 5;
    SCRwork[5] = 77;
    SCRwork[0] = -9;
    EXPECT_EQ(eval(E({O(EX_WORK, 10), O(EX_WORK, 30), N(7)})), 77);
    // Both at 10: the outer operator takes the unreduced inner one (value 0) as its index.
    PLTdebugClear();
    EXPECT_EQ(eval(E({O(EX_WORK, 10), O(EX_WORK, 10), N(7)})), -9);
    EXPECT_TRUE(logged("SCRevaluate : Malformed expression\n"));
}

TEST_F(Expr, BuiltInStatementExamples) {
    // work[3] = work[work[7]]
    SCRwork[7] = 5;
    SCRwork[5] = 77;
    run({0xFE, 0x28, 0x0A, 0x83, 0x14, 0x14, 0x00, 0x28, 0x0A, 0x28, 0x1E, 0x87, 0x28, 0x00});
    EXPECT_EQ(SCRwork[3], 77);
    EXPECT_EQ(t->m[MEM_result], 77);
    // work[7] increased by 1
    run({0xFE, 0x28, 0x0A, 0x87, 0x14, 0x20, 0x00, 0x00});
    EXPECT_EQ(SCRwork[7], 6);
    EXPECT_EQ(t->m[MEM_result], 0);   // an increment has no right-hand value: the statement leaves 0
    // member 32 (x) = -20; member 35 (cell) = 0x30000; member 0 (flags) = 0x20004000
    run({0xFE, 0x2D, 0x0A, 0xA0, 0x20, 0x14, 0x14, 0x00, 0xBF, 0xEC, 0x00, 0x00,
         0xFE, 0x2D, 0x0A, 0xA0, 0x23, 0x14, 0x14, 0x00, 0xC3, 0x00, 0x00, 0x00, 0x00,
         0xFE, 0x2D, 0x0A, 0x80, 0x14, 0x14, 0x00, 0xE0, 0x00, 0x40, 0x00, 0x20, 0x04, 0x00});
    EXPECT_EQ(t->m[MEM_x], -20);
    EXPECT_EQ(t->m[MEM_cell], 0x30000);
    EXPECT_EQ(t->m[MEM_flags], 0x20004000);
    // work[2] ^= 65536
    SCRwork[2] = 0x10001;
    run({0xFE, 0x28, 0x0A, 0x82, 0x14, 0x1E, 0x00, 0xC1, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(SCRwork[2], 1);
    EXPECT_EQ(t->m[MEM_result], 65536);
}

TEST_F(Expr, AssignmentOperators) {
    struct Case { uint8_t code; int32_t before, rhs, after; };
    const Case cases[] = {
        {EX_ASSIGN, 9, 4, 4}, {EX_MUL_ASSIGN, 9, 4, 36}, {EX_DIV_ASSIGN, 9, 4, 2}, {EX_DIV_ASSIGN, 9, 0, 0x7FFFFFFF},
        {EX_ADD_ASSIGN, 9, 4, 13}, {EX_SUB_ASSIGN, 9, 4, 5}, {EX_MOD_ASSIGN, -9, 4, -1}, {EX_MOD_ASSIGN, 9, 0, 0x7FFFFFFF},
        {EX_SHL_ASSIGN, 9, 33, 18}, {EX_SAR_ASSIGN, -9, 1, -5}, {EX_AND_ASSIGN, 12, 10, 8},
        {EX_OR_ASSIGN, 12, 10, 14}, {EX_XOR_ASSIGN, 12, 10, 6},   // 29 is OR, 30 is XOR
        {EX_KEEP_ASSIGN, 9, 4, 9}, {EX_INC, INT32_MAX, 0, INT32_MIN}, {EX_DEC, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCRwork[1] = c.before;
        bool noRhs = c.code == EX_INC || c.code == EX_DEC;
        int32_t v = noRhs ? eval(setWork(1, {}, c.code)) : eval(setWork(1, {N(c.rhs)}, c.code));
        EXPECT_EQ(SCRwork[1], c.after) << "code " << int(c.code);
        EXPECT_EQ(t->m[MEM_result], c.after) << "code " << int(c.code);
        EXPECT_EQ(v, noRhs ? 0 : c.rhs) << "the value is the right-hand side, code " << int(c.code);
    }
}

TEST_F(Expr, AssignmentTargets) {
    // flag 9 = 5: the flag is set, result gets 5 itself.
    EXPECT_EQ(eval(E({O(EX_FLAG, 10), N(9), O(EX_ASSIGN, 0), N(5)})), 5);
    EXPECT_EQ(SCRgetFlag(9), 1);
    EXPECT_EQ(t->m[MEM_result], 5);
    EXPECT_EQ(eval(E({O(EX_FLAG, 10), N(9), O(EX_ASSIGN, 0), N(0)})), 0);
    EXPECT_EQ(SCRgetFlag(9), 0);
    // member 40 += 3
    eval(E({O(EX_MEMBER, 10), N(40), O(EX_ADD_ASSIGN, 0), N(3)}));
    EXPECT_EQ(t->m[40], 3);
    // Through 46 with the thread's own reference: member 57 of it.
    SCRinitThreads();
    Sc3 image(1);
    image.place(0) << E({O(EX_READ_MEMBER, 10), O(EX_MEMBER, 20), N(MEM_result), N(57), O(EX_ASSIGN, 0), N(1234)})
                   << E({O(EX_READ32, 10), O(EX_MEMBER, 20), N(MEM_result), N(4 * 58), O(EX_ASSIGN, 0), N(-5)});
    load(image, 0);
    t = SCRallocThread(0);
    t->m[MEM_result] = static_cast<int32_t>(SCRthreadRef(t));
    t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, 0));
    SCRevaluate(t);
    EXPECT_EQ(t->m[57], 1234);
    t->m[MEM_result] = static_cast<int32_t>(SCRthreadRef(t));
    SCRevaluate(t);
    EXPECT_EQ(t->m[58], -5);
}

TEST_F(Expr, ResultMemberAssignedByStatementEndsWithRightHandValue) {
    run(stmt(E({O(EX_MEMBER, 10), N(MEM_result), O(EX_ADD_ASSIGN, 0), N(3)})));
    EXPECT_EQ(t->m[MEM_result], 3);
}

TEST_F(Expr, OperandValueIsRightHandSideAndResultTheNewValue) {
    SCRwork[5] = 10;
    EXPECT_EQ(eval(setWork(5, {N(3)}, EX_ADD_ASSIGN)), 3);
    EXPECT_EQ(SCRwork[5], 13);
    EXPECT_EQ(t->m[MEM_result], 13);
}

TEST_F(Expr, RightHandSideIsReducedBeforeTheIndex) {
    // work[random(3)] = random(5): the draw for random(5) comes first.
    SCRrandomState = 12345;
    uint32_t rhs = SCRrandom(5), index = SCRrandom(3);
    uint32_t stateAfter = SCRrandomState;
    SCRrandomState = 12345;
    int32_t v = eval(E({O(EX_WORK, 10), O(EX_RANDOM, 20), N(3), O(EX_ASSIGN, 0), O(EX_RANDOM, 20), N(5)}));
    EXPECT_EQ(v, static_cast<int32_t>(rhs));
    EXPECT_EQ(SCRwork[index], static_cast<int32_t>(rhs));
    EXPECT_EQ(SCRrandomState, stateAfter);
}

TEST_F(Expr, InputWordsAndOperator50ReadZero) {
    for (uint8_t code : {EX_KEYA, EX_KEYB, EX_POINTER, EX_UNDEFINED})
        EXPECT_EQ(eval(E({N(4), O(EX_ADD, 1), O(code, 200)})), 4) << int(code);
}

TEST_F(Expr, LabelOperatorsAndReadsThroughAddresses) {
    SCRinitThreads();
    Sc3 image(3);
    image.place(0) << E({O(EX_LABEL, 10), N(2)})                                   // label 2's address
                   << E({O(EX_FARLABEL, 10), N(1), N(1)})                          // label 1 of slot 1
                   << E({O(EX_READ32, 10), O(EX_LABEL, 20), N(2), N(1)})          // 4 bytes at label 2 + 1
                   << E({O(EX_READ_MEMBER, 10), O(EX_LABEL, 20), N(2), N(1)});    // 4 bytes at label 2 + 4
    image.place(2) << Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
    image.place(1);
    load(image, 0);
    Sc3 other(2);
    other.place(0) << Bytes{1, 2};
    other.place(1) << Bytes{3, 4};
    load(other, 1);
    t = SCRallocThread(0);
    t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, 0));
    EXPECT_EQ(static_cast<uint32_t>(SCRevaluate(t)), SCRlabelAddress(0, 2));
    EXPECT_EQ(static_cast<uint32_t>(SCRevaluate(t)), SCRlabelAddress(1, 1));
    EXPECT_EQ(static_cast<uint32_t>(SCRevaluate(t)), 0x55443322u);
    EXPECT_EQ(static_cast<uint32_t>(SCRevaluate(t)), 0x88776655u);
}

TEST_F(Expr, IndicesOutOfRangeStayInsideTheEngine) {
    struct Case { Bytes expression; int32_t value; const char* line; };
    const Case cases[] = {
        {E({O(EX_WORK, 1), N(1024)}), 0, "SCRwork : Index out of range\n"},
        {E({O(EX_WORK, 1), N(-1)}), 0, "SCRwork : Index out of range\n"},
        {setWork(5000, {N(1)}), 1, "SCRwork : Index out of range\n"},
        {E({O(EX_FLAG, 1), N(1024)}), 0, "SCRgetFlag : Flag number out of range\n"},
        {E({O(EX_FLAG, 10), N(-3), O(EX_ASSIGN, 0), N(1)}), 1, "SCRsetFlag : Flag number out of range\n"},
        {E({O(EX_MEMBER, 1), N(65)}), 0, "SCRevaluate : Member index out of range\n"},
        {E({O(EX_MEMBER, 10), N(-1), O(EX_ASSIGN, 0), N(1)}), 1, "SCRevaluate : Member index out of range\n"},
        {E({O(EX_READ32, 1), N(0), N(0)}), 0, "SCRevaluate : Bad address\n"},
        {E({O(EX_READ32, 1), N(0x7FFFFF00), N(0)}), 0, "SCRevaluate : Bad address\n"},
        {E({O(EX_READ_MEMBER, 10), N(0x12345678), N(0), O(EX_ASSIGN, 0), N(1)}), 1, "SCRevaluate : Bad address\n"},
    };
    for (const Case& c : cases) {
        PLTdebugClear();
        EXPECT_EQ(eval(c.expression), c.value);
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
    for (int32_t w : SCRwork) EXPECT_EQ(w, 0);
}

TEST_F(Expr, WritesThroughAddressesReachOnlyWritableLiveStorage) {
    SCRinitThreads();
    Sc3 image(2);
    image.place(0) << E({O(EX_READ32, 10), O(EX_LABEL, 20), N(1), N(0), O(EX_ASSIGN, 0), N(99)});
    image.place(1) << Bytes{1, 2, 3, 4};
    load(image, 0);
    ScriptThread* other = SCRallocThread(1);
    t = SCRallocThread(0);
    t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, 0));
    SCRevaluate(t);   // resource memory is read-only
    EXPECT_TRUE(logged("SCRevaluate : Bad address\n"));
    int32_t v = 0;
    ASSERT_TRUE(SCRread32(SCRlabelAddress(0, 1), &v));
    EXPECT_EQ(v, 0x04030201);
    // Another live thread's member: writable; a sentinel and a free record: not.
    EXPECT_TRUE(SCRwrite32(SCRthreadRef(other) + 4 * MEM_x, 7));
    EXPECT_EQ(other->m[MEM_x], 7);
    EXPECT_FALSE(SCRwrite32(SCRthreadRef(SCRhead(3)) + 4 * MEM_next, 7));
    EXPECT_FALSE(SCRwrite32(SCRthreadRef(&SCRrecords[500]) + 4 * MEM_freeNext, 7));
    EXPECT_FALSE(SCRwrite32(SCRthreadRef(other) + 4 * 64 + 2, 7));   // would spill into the next record
    // Unaligned reads and writes inside one record see the members as little-endian bytes.
    other->m[57] = 0x44332211;
    other->m[58] = 0x88776655;
    ASSERT_TRUE(SCRread32(SCRthreadRef(other) + 4 * 57 + 1, &v));
    EXPECT_EQ(static_cast<uint32_t>(v), 0x55443322u);
    ASSERT_TRUE(SCRwrite32(SCRthreadRef(other) + 4 * 57 + 2, static_cast<int32_t>(0xDDCCBBAAu)));
    EXPECT_EQ(static_cast<uint32_t>(other->m[57]), 0xBBAA2211u);
    EXPECT_EQ(static_cast<uint32_t>(other->m[58]), 0x8877DDCCu);
}

TEST_F(Expr, MalformedExpressionsAreDeterministic) {
    struct Case { Bytes expression; int32_t value; int32_t work1; };
    const Case cases[] = {
        {E({}), 0, 0},                                                            // empty
        {E({O(EX_ADD, 1), N(5)}), 0, 0},                                          // infix at the first position
        {E({N(5), O(EX_ADD, 1)}), 5, 0},                                          // infix without right operand
        {E({O(EX_WORK, 1)}), 0, 0},                                               // prefix without operand
        {E({N(3), O(60, 9), N(4)}), 3, 0},                                        // an operator code with no meaning
        {E({N(1), N(2)}), 1, 0},                                                  // two values, nothing joins them
        {E({O(EX_MUL, 10), N(1), O(EX_ASSIGN, 0), N(8)}), 8, 0},                  // a target that stores nothing
        {E({O(EX_ASSIGN, 0), N(8)}), 8, 0},                                       // assignment with no target
        {E({W(1), O(EX_ASSIGN, 0)}), 0, 0},                                       // no right-hand side
        {E({W(1), N(2), O(EX_ASSIGN, 0), N(8)}), 8, 0},                           // index part of two values
        {E({W(1), O(EX_ASSIGN, 0), N(6), O(EX_ADD_ASSIGN, 0), N(2)}), 6, 6},      // second assignment dropped
    };
    for (const Case& c : cases) {
        SCRwork[1] = 0;
        PLTdebugClear();
        EXPECT_EQ(eval(c.expression), c.value);
        EXPECT_EQ(SCRwork[1], c.work1);
        EXPECT_TRUE(logged("SCRevaluate : Malformed expression\n")) << "case " << &c - cases;
        EXPECT_EQ(end, start + c.expression.size()) << "pc lands after the 0 byte";
    }
}

TEST_F(Expr, TokenLimit) {
    // 999 tokens: 1 + 1 + ... + 1 (500 numbers, 499 operators).
    Bytes ok;
    for (int i = 0; i < 500; ++i) ok = cat({ok, i ? O(EX_ADD, 1) : Bytes{}, N(1)});
    ok.push_back(0);
    EXPECT_EQ(eval(ok), 500);
    // One token more is refused whole: value 0, no side effect, pc still after the 0 byte.
    Bytes tooMany = cat({W(1), O(EX_ASSIGN, 0), N(7)});
    for (int i = 0; i < 996; ++i) tooMany = cat({tooMany, O(EX_ADD, 1), N(0)});
    tooMany.push_back(0);
    PLTdebugClear();
    EXPECT_EQ(eval(tooMany), 0);
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_TRUE(logged("SCRevaluate : Too many tokens\n"));
    EXPECT_EQ(end, start + tooMany.size());
}

TEST_F(Expr, ExpressionRunningPastTheImageEndsTheThread) {
    for (const Bytes& cut : {Bytes{0x81}, Bytes{0x81, 0x00, 0x03}, Bytes{0xE0, 1, 2, 3}}) {
        PLTdebugClear();
        SCRinitThreads();
        Sc3 image(1);
        image.place(0) << Bytes{OP_STATEMENT} << cut;
        load(image, 0);
        t = SCRallocThread(0);
        t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, 0));
        EXPECT_EQ(SCRrunThread(t), SLICE_FAULT);
        EXPECT_TRUE(THRflags(t) & THR_ENDED);
        EXPECT_TRUE(logged("SCRrunThread : Truncated instruction\n"));
    }
}
}  // namespace
