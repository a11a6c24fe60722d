// source_test.cpp - assembling source files: layout of the image, data lines, and error messages.
#include <gtest/gtest.h>
#include <string>
#include "tools/asm/asm.h"

namespace {

uint32_t u32(const std::vector<uint8_t>& v, size_t off) {
    return v[off] | v[off + 1] << 8 | v[off + 2] << 16 | static_cast<uint32_t>(v[off + 3]) << 24;
}

TEST(Source, ImageLayoutLabelsAndData) {
    const char* src =
        "; comment line\n"
        "label 0 start:   ; code starts right after the table\n"
        "    Jump later\n"
        "label 2 later: Wait 1\n"
        "    stop\n"
        "label 1 = 0x1234\n"
        "label 3 pair:\n"
        "    words 640, 480, -1, later\n"
        "    rect -1, 2, 640, 0xFFFFFFFF\n"
        "    bytes 1, 255, -128\n"
        "    text \"a;b\\\"\\x01\"\n";
    AsmResult r = ASMassemble(src, "t.yks");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    std::vector<uint8_t> want = {'S', 'C', '3', 0, 20, 0, 0, 0, 0x34, 0x12, 0, 0, 23, 0, 0, 0, 28, 0, 0, 0,
                                 0x09, 2, 0,                    // Jump 2
                                 0x07, 0x81, 0x00, 0x00, 0xFF,  // Wait 1, end byte
                                 0x80, 0x02, 0xE0, 0x01, 0xFF, 0xFF, 0x02, 0x00,
                                 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x80, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                 1, 255, 0x80, 'a', ';', 'b', '"', 1, 0};
    EXPECT_EQ(r.image, want);
    EXPECT_EQ(u32(r.image, 4), 20u);
}

TEST(Source, ErrorsNameFileAndLine) {
    struct Case { const char* src; const char* message; } cases[] = {
        {"label 0:\n  Wait 1\n  Wiat 1\n", "show.yks:3: unknown opcode 'Wiat'"},
        {"label 0:\n  Wait 1, 2\n", "show.yks:2: 'Wait' takes 1 operand (expression), 2 given"},
        {"label 0:\n  Branch 1, 2\n", "show.yks:2: 'Branch' takes 3 operands (byte, expression, label), 2 given"},
        {"label 0:\n  Call nowhere\n", "show.yks:2: unknown label 'nowhere'"},
        {"label 0:\n  Jump 70000\n", "show.yks:2: label number 70000 is above 65535"},
        {"label 0:\n  Branch 256, 1, 0\n", "show.yks:2: operand 1 must be a number from 0 to 255"},
        {"label 0:\nlabel 0:\n", "show.yks:2: label 0 is already defined on line 1"},
        {"label 0 a:\nlabel 1 a:\n", "show.yks:2: label name 'a' is already used by label 0"},
        {"label 0 x:\n", "show.yks:1: 'x' is a reserved word and cannot name a label"},
        {"label 0:\nlabel 2:\n", "show.yks: label 1 is not defined (labels 0 to 2 are used)"},
        {"  Wait 1\nlabel 0:\n", "show.yks:1: code and data must follow 'label 0:'"},
        {"label 1:\n", "show.yks: the source has no 'label 0:'"},
        {"label 0:\n  Wait 12a\n", "show.yks:2: bad number '12a'"},
        {"label 0:\n  text \"abc\n", "show.yks:2: text without its closing quote"},
        {"label 0:\n  random(3) = 1\n", "show.yks:2: the left side of '=' cannot be assigned"},
        {"label 0:\n  work[1] = work[2] = 3\n", "show.yks:2: an expression holds at most one assignment"},
        {"label 0:\n  work[1 = 3\n", "show.yks:2: expected ']' before '='"},
        {"label 0:\n  Wait speed\n", "show.yks:2: unknown name 'speed' in an expression"},
        {"label 0:\n  DupliSurf\n", "show.yks:2: opcode 'DupliSurf' has no behaviour; scripts must not use it"},
        {"label 0:\n  words 65536\n", "show.yks:2: value 65536 is outside -32768 to 65535"},
        {"label 0:\n  rect 1, 2, 3\n", "show.yks:2: 'rect' takes 4 values: x, y, width, height"},
        {"label 0:\n  Wait 1 $\n", "show.yks:2: unexpected character '$'"},
        {"label 0:\n  stop 1\n", "show.yks:2: 'stop' takes no operands"},
    };
    for (const Case& c : cases) {
        AsmResult r = ASMassemble(c.src, "show.yks");
        EXPECT_FALSE(r.ok) << c.src;
        ASSERT_FALSE(r.errors.empty()) << c.src;
        EXPECT_EQ(r.errors[0], c.message) << c.src;
        EXPECT_TRUE(r.image.empty());
    }
}

TEST(Source, TooDeepExpressionNamesItsLine) {
    std::string src = "label 0:\n  Wait 1\n  Wait " + std::string(300, '~') + "1\n";
    AsmResult r = ASMassemble(src, "show.yks");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "show.yks:3: expression nested too deeply: its priorities do not fit in one byte");
    // Far deeper than any encoding: refused without exhausting the stack.
    r = ASMassemble("label 0:\n  Wait " + std::string(200000, '(') + "1\n", "show.yks");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "show.yks:2: expression nested too deeply: its priorities do not fit in one byte");
}

// Every faulty line is reported, not only the first.
TEST(Source, ReportsEveryFaultyLine) {
    AsmResult r = ASMassemble("label 0:\n  Wiat 1\n  Wait 1\n  Jmup 2\n", "s.yks");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[1], "s.yks:4: unknown opcode 'Jmup'");
}

}  // namespace
