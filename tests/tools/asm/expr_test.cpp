// expr_test.cpp - compiled expressions: the show's example bytes, number forms, and evaluation by
// the reference evaluator model against C++ arithmetic on random expressions.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "tests/tools/asm/ref_eval.h"
#include "tools/asm/asm.h"
#include "tools/asm/expr.h"

namespace {

std::vector<uint8_t> compile(const std::string& text) {
    std::vector<uint8_t> out;
    std::string err;
    EXPECT_TRUE(ASMcompileExpression(text, out, err)) << text << ": " << err;
    return out;
}

std::string hexBytes(const std::vector<uint8_t>& v) {
    std::string s;
    char buf[4];
    for (uint8_t b : v) { snprintf(buf, sizeof buf, "%02X ", b); s += buf; }
    if (!s.empty()) s.pop_back();
    return s;
}

int32_t evaluate(const std::string& text, RefState& s) {
    std::vector<uint8_t> b = compile(text);
    bool ok = false;
    size_t len = 0;
    int32_t v = REFevaluate(b.data(), b.size(), s, &len, &ok);
    EXPECT_TRUE(ok) << text << " -> " << hexBytes(b);
    EXPECT_EQ(len, b.size()) << text;
    return v;
}

// The statements of the built-in show's example table; the skipped number bytes are written as 0.
TEST(Expression, ShowExampleBytes) {
    struct Case { const char* text; const char* bytes; } cases[] = {
        {"work[3] = work[work[7]]", "28 0A 83 00 14 00 28 0A 28 1E 87 00 00"},
        {"work[7]++", "28 0A 87 00 20 00 00"},
        {"x = -20", "2D 0A A0 20 00 14 00 BF EC 00 00"},
        {"cell = 0x30000", "2D 0A A0 23 00 14 00 C3 00 00 00 00"},
        {"flags = 0x20004000", "2D 0A 80 00 14 00 E0 00 40 00 20 00 00"},
        {"work[2] ^= 65536", "28 0A 82 00 1E 00 C1 00 00 00 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(hexBytes(compile(c.text)), c.bytes) << c.text;
}

// Every number takes its shortest form; each form's edges, read back by the model.
TEST(Expression, NumberFormsAtTheirEdges) {
    struct Case { int32_t v; const char* bytes; } cases[] = {
        {0, "80 00"}, {-1, "9F 00"}, {15, "8F 00"}, {-16, "90 00"},
        {16, "A0 10 00"}, {-17, "BF EF 00"}, {32, "A0 20 00"}, {-20, "BF EC 00"},
        {4095, "AF FF 00"}, {-4096, "B0 00 00"},
        {4096, "C0 00 10 00"}, {-4097, "DF FF EF 00"}, {196608, "C3 00 00 00"},
        {1048575, "CF FF FF 00"}, {-1048576, "D0 00 00 00"},
        {1048576, "E0 00 00 10 00 00"}, {-1048577, "E0 FF FF EF FF 00"},
        {INT32_MAX, "E0 FF FF FF 7F 00"}, {INT32_MIN, "E0 00 00 00 80 00"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPRencodeNumber(c.v, out);
        EXPECT_EQ(hexBytes(out), c.bytes) << c.v;
        out.push_back(0);
        RefState s;
        EXPECT_EQ(REFevaluate(out.data(), out.size(), s), c.v);
    }
    RefState s;
    EXPECT_EQ(evaluate("-2147483648", s), INT32_MIN);
    EXPECT_EQ(evaluate("0xFFFFFFFF", s), -1);
}

TEST(Expression, PrecedenceAndAssociativity) {
    RefState s;
    s.work[7] = 5;
    s.work[5] = 9;
    s.work[9] = 1234;
    struct Case { const char* text; int32_t want; } cases[] = {
        {"10 - 3 - 2 - 1", 4},               // one priority would give (10 - 3) - (2 - 1) = 6
        {"100 / 5 / 2 / 2", 5},
        {"2 + 3 * 4 - 6 / 2", 11},
        {"(2 + 3) * 4", 20},
        {"1 << 33", 2},
        {"-8 >> 1", -4},
        {"-7 / 2", -3}, {"-7 % 3", -1}, {"7 % -3", 1},
        {"7 / 0", 0x7FFFFFFF}, {"7 % 0", 0x7FFFFFFF},
        {"1 | 2 ^ 3 & 6", 1 | (2 ^ (3 & 6))},
        {"3 < 4 == 1", 1}, {"!5", 0}, {"!0", 1}, {"~0", -1}, {"-work[7]", -5},
        {"work[work[7]]", 9},
        {"work[work[work[7]]]", 1234},
        {"work[work[7] + 4] - work[5] * 2", 1234 - 18},
    };
    for (const Case& c : cases) EXPECT_EQ(evaluate(c.text, s), c.want) << c.text;
}

// Random expression trees: the model's value of the compiled tokens equals C++ evaluation.
struct Gen {
    std::mt19937 rng;
    RefState& s;
    int32_t pickNumber() {
        static const int32_t edges[] = {0, 1, -1, 15, 16, -16, -17, 4095, 4096, -4096, -4097, 1048575,
                                        1048576, -1048577, INT32_MAX, INT32_MIN, 31, 32, 33};
        if (rng() % 3 == 0) return edges[rng() % (sizeof edges / sizeof edges[0])];
        if (rng() % 2) return static_cast<int32_t>(rng() % 41) - 20;
        return static_cast<int32_t>(rng());
    }
    static std::string lit(int32_t v) { return v < 0 ? std::string("(") + std::to_string(static_cast<int64_t>(v)) + ")" : std::to_string(v); }
    // Returns the source text; value gets the C++ value.
    std::string expr(int depth, int32_t& value) {
        unsigned pick = depth <= 0 ? 0 : rng() % 12;
        static const char* const ops[] = {"*", "/", "+", "-", "%", "<<", ">>", "&", "^", "|",
                                          "", "==", "!=", "<=", ">=", "<", ">"};
        if (pick <= 1) { value = pickNumber(); return lit(value); }
        if (pick <= 6) {
            int code;
            do code = 1 + static_cast<int>(rng() % 17); while (code == 11);
            int32_t a, b;
            std::string l = expr(depth - 1, a), r = expr(depth - 1, b);
            value = REFbinary(code, a, b);
            return std::string("(") + l + " " + ops[code - 1] + " " + r + ")";
        }
        int32_t a;
        std::string inner = expr(depth - 1, a);
        switch (pick) {
        case 7: value = s.work[a & 1023]; return std::string("work[") + inner + " & 1023]";
        case 8: value = ~a; return std::string("~") + inner;
        case 9: value = static_cast<int32_t>(0u - static_cast<uint32_t>(a)); return std::string("(-") + inner + ")";
        case 10: value = static_cast<int32_t>(s.random(static_cast<uint32_t>(a))); return std::string("random(") + inner + ")";
        default: value = s.getFlag(a); return std::string("flag[") + inner + "]";
        }
    }
};

TEST(Expression, RandomTreesEvaluateAsWritten) {
    RefState s;
    std::mt19937 seed(7);
    for (int i = 0; i < 1024; ++i) s.work[i] = static_cast<int32_t>(seed());
    for (int i = 0; i < 32; ++i) s.flags[i] = seed();
    Gen g{std::mt19937(12345), s};
    for (int round = 0; round < 3000; ++round) {
        int32_t want;
        std::string text = g.expr(1 + round % 6, want);
        ASSERT_EQ(evaluate(text, s), want) << text << " -> " << hexBytes(compile(text));
    }
}

// Long chains and deep nesting stay exact; past what one-byte priorities hold, a clear error.
TEST(Expression, ChainsAndDepthLimits) {
    RefState s;
    std::string chain = "1000";
    int32_t want = 1000;
    for (int i = 1; i <= 200; ++i) { chain += " - " + std::to_string(i); want -= i; }
    EXPECT_EQ(evaluate(chain, s), want);

    s.work[0] = 0;
    auto nested = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "~(";
        t += "5";
        for (int i = 0; i < n; ++i) t += ")";
        return t;
    };
    EXPECT_EQ(evaluate(nested(13), s), ~5);   // the examples' spacing of 20 still fits
    EXPECT_EQ(evaluate(nested(14), s), 5);    // packed tightly
    EXPECT_EQ(evaluate(nested(255), s), ~5);
    std::vector<uint8_t> out;
    std::string err;
    EXPECT_FALSE(ASMcompileExpression(nested(256), out, err));
    EXPECT_NE(err.find("nested too deeply"), std::string::npos) << err;

    std::string longChain = "0";
    for (int i = 0; i < 300; ++i) longChain += " + 1";
    EXPECT_FALSE(ASMcompileExpression(longChain, out, err));

    // 999 tokens fit, 1001 do not: balanced sums of 500 and 501 ones.
    std::function<std::string(int)> sum = [&](int n) -> std::string {
        if (n == 1) return "1";
        return std::string("(") + sum(n / 2) + " + " + sum(n - n / 2) + ")";
    };
    EXPECT_EQ(evaluate(sum(500), s), 500);
    EXPECT_FALSE(ASMcompileExpression(sum(501), out, err));
    EXPECT_NE(err.find("999"), std::string::npos) << err;
}

// Every assignment operator: the stored value, result, and the expression's value (the right side).
TEST(Expression, AssignmentForms) {
    struct Case { const char* op; int32_t v, r, n; } cases[] = {
        {"=", 7, 3, 3}, {"*=", 7, 3, 21}, {"/=", -7, 2, -3}, {"+=", 7, 3, 10}, {"-=", 7, 3, 4},
        {"%=", -7, 3, -1}, {"<<=", 1, 33, 2}, {">>=", -8, 1, -4}, {"&=", 6, 3, 2}, {"|=", 6, 3, 7},
        {"^=", 6, 3, 5}, {"?=", 6, 3, 6}, {"/=", 7, 0, 0x7FFFFFFF}, {"%=", 7, 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        RefState s;
        s.work[5] = c.v;
        int32_t value = evaluate(std::string("work[5] ") + c.op + " " + std::to_string(c.r), s);
        EXPECT_EQ(s.work[5], c.n) << c.op;
        EXPECT_EQ(s.member[7], c.n) << c.op;
        EXPECT_EQ(value, c.r) << c.op;
    }
    RefState s;
    s.work[5] = 41;
    evaluate("work[5]++", s);
    EXPECT_EQ(s.work[5], 42);
    evaluate("work[5]--", s);
    evaluate("work[5]--", s);
    EXPECT_EQ(s.work[5], 40);

    EXPECT_EQ(evaluate("flag[9] = 5", s), 5);
    EXPECT_EQ(s.getFlag(9), 1);
    EXPECT_EQ(s.member[7], 5);
    evaluate("effect1 -= 20", s);
    EXPECT_EQ(s.member[36], -20);
    evaluate("member[work[5] - 7] = 99", s);  // member 33, y
    EXPECT_EQ(s.member[33], 99);
    evaluate("peek(4, 8) = 11", s);
    EXPECT_EQ((s.peek32[{4, 8}]), 11);
    evaluate("field(3, 2 + 2) |= 1", s);
    EXPECT_EQ((s.field32[{3, 4}]), REFfield(RefState{}, 3, 4) | 1);
    s.work[1] = 2;
    evaluate("work[work[1] * 3] = work[1] << 4", s);
    EXPECT_EQ(s.work[6], 32);
}

// The right side is reduced before the index part, so its random draws come first.
TEST(Expression, RightSideDrawsFirst) {
    RefState s;
    std::vector<uint32_t> draws;
    s.random = [&](uint32_t n) { draws.push_back(n); return n - 1; };
    int32_t v = evaluate("work[random(3)] = random(5) + random(7)", s);
    EXPECT_EQ(v, 4 + 6);
    EXPECT_EQ(s.work[2], 10);
    EXPECT_EQ(draws, (std::vector<uint32_t>{5, 7, 3}));
}

// Compiled tokens decode back to a tree whose text compiles to the same bytes.
TEST(Expression, DecodePrintsSourceThatCompilesBack) {
    RefState s;
    Gen g{std::mt19937(99), s};
    const char* fixed[] = {"work[3] = work[work[7]]", "work[7]++", "x = -20", "flags = 0x20004000",
                           "member[13] = label(5) + farlabel(1, 2)", "keyA | keyB | pointer",
                           "a_b" /* rejected below */};
    for (const char* t : fixed) {
        std::vector<uint8_t> b, again;
        std::string err;
        if (!ASMcompileExpression(t, b, err)) { EXPECT_STREQ(t, "a_b"); continue; }
        ExprTree tree;
        size_t len;
        ASSERT_TRUE(EXPRdecode(b.data(), b.data() + b.size(), len, tree)) << t;
        EXPECT_EQ(len, b.size());
        EXPECT_TRUE(ASMcompileExpression(EXPRprint(tree), again, err)) << EXPRprint(tree);
        EXPECT_EQ(hexBytes(again), hexBytes(b)) << t << " printed as " << EXPRprint(tree);
    }
    for (int round = 0; round < 2000; ++round) {
        int32_t ignored;
        std::string text = g.expr(1 + round % 6, ignored);
        std::vector<uint8_t> b = compile(text), again;
        ExprTree tree;
        size_t len;
        ASSERT_TRUE(EXPRdecode(b.data(), b.data() + b.size(), len, tree)) << text;
        std::string printed = EXPRprint(tree), err;
        ASSERT_TRUE(ASMcompileExpression(printed, again, err)) << printed << ": " << err;
        ASSERT_EQ(hexBytes(again), hexBytes(b)) << text << " printed as " << printed;
    }
}

// Tokens that do not reduce to one value as written are not taken for an expression.
TEST(Expression, DecodeRefusesWhatDoesNotReduce) {
    struct Case { std::vector<uint8_t> bytes; } cases[] = {
        {{0x00}},                                  // empty
        {{0x28, 0x0A, 0x28, 0x0A, 0x87, 0x00, 0x00}},  // work[work[7]] with equal priorities
        {{0x03, 0x0A, 0x81, 0x00, 0x00}},          // infix operator first
        {{0x81, 0x00, 0x12, 0x0A, 0x81, 0x00, 0x00}},  // code 18 is never reduced
        {{0x28, 0x0A, 0x81, 0x00, 0x14, 0x00, 0x81, 0x00, 0x14, 0x00, 0x82, 0x00, 0x00}},  // two assignments
        {{0x33, 0x0A, 0x8A, 0x00, 0x14, 0x00, 0x81, 0x00, 0x00}},  // random() is no assignment target
        {{0xE0, 0x01, 0x02}},                      // truncated number
        {{0x81, 0x00}},                            // no ending 0
    };
    for (const Case& c : cases) {
        ExprTree tree;
        size_t len;
        EXPECT_FALSE(EXPRdecode(c.bytes.data(), c.bytes.data() + c.bytes.size(), len, tree)) << hexBytes(c.bytes);
    }
}

}  // namespace
