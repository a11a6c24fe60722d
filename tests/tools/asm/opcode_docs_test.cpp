// opcode_docs_test.cpp - the two written-down forms of the instruction set agree with the opcode table
// the engine and the assembler use: every row of opcodes.h and of docs/sc3.md names the opcode's
// operands in the table's kinds and order, and both say which opcodes have no behaviour.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/script/opcodes.h"

namespace {
std::string readText(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string trim(const std::string& t) {
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

std::vector<std::string> split(const std::string& t, char c) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(t);
    while (std::getline(in, part, c)) parts.push_back(trim(part));
    return parts;
}

std::vector<std::string> lines(const std::string& text) { return split(text, '\n'); }

// "E group, E slot, L label" -> "EEL"; "" for none; '?' for an item that is no kind.
std::string kinds(const std::string& operands) {
    std::string k;
    for (const std::string& item : split(operands, ',')) {
        if (item.empty()) continue;
        const bool kind = (item[0] == 'E' || item[0] == 'L' || item[0] == 'B') && (item.size() == 1 || item[1] == ' ');
        k += kind ? item[0] : '?';
    }
    return k;
}

TEST(OpcodeDocs, HeaderRowsNameEachOpcodesOperands) {
    const std::string text = readText(YUKIWARI_SOURCE_DIR "/engine/script/opcodes.h");
    ASSERT_FALSE(text.empty());
    // "OP_Wait = 0x07,  // E count | effect" or "// no behaviour"
    std::map<int, std::string> comment;
    for (const std::string& line : lines(text)) {
        const size_t eq = line.find(" = 0x"), slashes = line.find("// ");
        if (line.rfind("OP_", 0) != 0 || eq == std::string::npos || slashes == std::string::npos) continue;
        comment[std::stoi(line.substr(eq + 5, 2), nullptr, 16)] = line.substr(slashes + 3);
    }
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
    std::map<int, std::pair<std::string, std::string>> rows;
    for (const std::string& line : lines(text)) {
        if (line.rfind("| 0x", 0) != 0) continue;
        const std::vector<std::string> cells = split(line, '|');   // "", "0x01", "`CreateThread`", operands, effect
        if (cells.size() < 5 || cells[2].size() < 2 || cells[2].front() != '`') continue;
        rows[std::stoi(cells[1].substr(2), nullptr, 16)] = {cells[2].substr(1, cells[2].size() - 2), cells[3]};
    }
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
