// opcode_docs_test.cpp - the two written-down forms of the instruction set agree with the opcode table
// the engine and the assembler use: every row of opcodes.h and of docs/sc3.md names the opcode's
// operands in the table's kinds and order, and both say which opcodes have no behaviour.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "engine/script/opcodes.h"

namespace {
std::string readText(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// "E group, E slot, L label" -> "EEL"; "" for none.
std::string kinds(const std::string& operands) {
    std::string k;
    static const std::regex item(R"((?:^|,)\s*([EBL])\b)");
    for (auto it = std::sregex_iterator(operands.begin(), operands.end(), item); it != std::sregex_iterator(); ++it)
        k += (*it)[1].str();
    return k;
}

TEST(OpcodeDocs, HeaderRowsNameEachOpcodesOperands) {
    const std::string text = readText(YUKIWARI_SOURCE_DIR "/engine/script/opcodes.h");
    ASSERT_FALSE(text.empty());
    // "    OP_Wait = 0x07,  // E count | effect" or "// no behaviour"
    static const std::regex row(R"(\n\s*OP_(\w+) = 0x([0-9A-F]{2}),\s*// ([^\n]*))");
    std::map<int, std::string> comment;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        comment[std::stoi((*it)[2].str(), nullptr, 16)] = (*it)[3].str();
    ASSERT_EQ(comment.size(), size_t(OP_COUNT));
    for (const OpcodeInfo& op : OPinfo) {
        SCOPED_TRACE(op.name);
        const std::string& c = comment[op.code];
        if (!op.behaviour) {
            EXPECT_EQ(c, "no behaviour");
            continue;
        }
        const size_t bar = c.find(" | ");
        ASSERT_NE(bar, std::string::npos) << c;
        const std::string operands = c.substr(0, bar);
        EXPECT_EQ(operands == "-" ? "" : kinds(operands), op.operands) << c;
        EXPECT_GT(c.size(), bar + 3) << "no effect given";
    }
}

TEST(OpcodeDocs, AuthorsTableHasEveryOpcodeWithItsOperands) {
    const std::string text = readText(YUKIWARI_SOURCE_DIR "/docs/sc3.md");
    ASSERT_FALSE(text.empty());
    // "| 0x01 | `CreateThread` | E group, E slot, L label | effect |"
    static const std::regex row(R"(\n\| 0x([0-9A-F]{2}) \| `(\w+)` \|([^|]*)\|)");
    std::map<int, std::pair<std::string, std::string>> rows;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        rows[std::stoi((*it)[1].str(), nullptr, 16)] = {(*it)[2].str(), (*it)[3].str()};
    for (const OpcodeInfo& op : OPinfo) {
        SCOPED_TRACE(op.name);
        const auto it = rows.find(op.code);
        if (!op.behaviour) {
            EXPECT_EQ(it, rows.end()) << "an opcode without behaviour has a row";
            if (*op.name) {
                EXPECT_NE(text.find(std::string("`") + op.name + "`"), std::string::npos) << "not listed";
            }
            continue;
        }
        ASSERT_NE(it, rows.end()) << "no row";
        EXPECT_EQ(it->second.first, op.name);
        EXPECT_EQ(kinds(it->second.second), op.operands) << it->second.second;
    }
}
}  // namespace
