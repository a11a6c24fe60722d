// expr.h - the expression tree shared by the parser, the token encoder and the decompiler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "tools/asm/lexer.h"

enum class ExprKind : uint8_t {
    Number,  // value
    Value,   // code 47..50, no operand
    Prefix,  // code; operand a, and b for the two-operand codes 42, 44, 46
    Binary,  // code; operands a, b
    Assign,  // code = assignment operator; target = 40/41/42/45/46; index a (and b); right-hand side c
};

struct ExprNode {
    ExprKind kind = ExprKind::Number;
    uint8_t code = 0;
    uint8_t target = 0;
    int32_t value = 0;
    int a = -1, b = -1, c = -1;
};

struct ExprTree {
    std::vector<ExprNode> nodes;
    int root = -1;
    int add(const ExprNode& n) { nodes.push_back(n); return static_cast<int>(nodes.size()) - 1; }
};

// Operator code classes.
inline bool EXPRisInfix(int code) { return (code >= 1 && code <= 10) || (code >= 12 && code <= 17); }
inline bool EXPRisPrefix1(int code) {
    return code == 11 || code == 40 || code == 41 || code == 43 || code == 45 || code == 51;
}
inline bool EXPRisPrefix2(int code) { return code == 42 || code == 44 || code == 46; }
inline bool EXPRisValue(int code) { return code >= 47 && code <= 50; }
inline bool EXPRisAssign(int code) { return code >= 20 && code <= 33; }

// Resolves a label name to its number; returns -1 for an unknown name.
using LabelLookup = std::function<int(const std::string&)>;

// Parses tokens [pos, end) as one expression, assignment allowed at the top. Throws AsmError.
// pos is left on the first token after the expression (a ',' or the end).
ExprTree EXPRparse(const std::vector<Token>& toks, size_t& pos, const LabelLookup& labels);

// Appends the compiled tokens and the ending 0 byte. Throws AsmError when the expression is
// too deep for one-byte priorities or has more than 999 tokens.
void EXPRencode(const ExprTree& tree, std::vector<uint8_t>& out);

// Appends one number token in its shortest form, skipped byte 0.
void EXPRencodeNumber(int32_t v, std::vector<uint8_t>& out);

// Reads the expression at p (bounded by end) and rebuilds its tree by replaying the evaluator's
// reduction order. Returns false when the bytes are not an expression that reduces to one value.
// len is the number of bytes read, the ending 0 included.
bool EXPRdecode(const uint8_t* p, const uint8_t* end, size_t& len, ExprTree& tree);

// Source text of a tree, with the fewest parentheses that parse back to the same tree.
std::string EXPRprint(const ExprTree& tree);

// True for the words of the expression language (work, random, x, flags, ...), which labels cannot be named.
bool EXPRisReservedName(const std::string& name);

// Source name of a thread member index, or nullptr when it has none.
const char* EXPRmemberName(int index);
