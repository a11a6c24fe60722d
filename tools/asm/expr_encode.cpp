// expr_encode.cpp - expression tree to priority-numbered tokens that reduce exactly as written.
//
// The evaluator reduces the highest priority first and, within one pass, skips the token that
// slides into place after an infix reduction. A tree evaluates as written whenever every operator's
// priority is below the priorities of all operators inside its operands, so:
//  - operators reached through a bracket (the operand of work[], random(), ~, ...) form a new level
//    whose base is 20 above the operator (the inner work of work[work[7]] gets 30, the outer 10);
//  - inside a level an infix operator gets base - its infix height, so the root of a level is lowest
//    and a left-associative chain gets distinct priorities that fall to the right;
//  - assignment operators get 0, the target 10.
// When that spacing does not fit in a byte, the levels are packed as tightly as the rule allows.
#include <algorithm>
#include "engine/script/opcodes.h"
#include "tools/asm/expr.h"

namespace {

constexpr int kMaxTokens = 999;

struct Encoder {
    const ExprTree& tree;
    int step;      // gap between a prefix operator and the base of its operand's level
    int topBase;   // lowest base of the outermost level
    int maxPrio = 0;
    int tokens = 0;
    std::vector<uint8_t> out;

    const ExprNode& node(int i) const { return tree.nodes[static_cast<size_t>(i)]; }

    int infixHeight(int i) const {
        const ExprNode& n = node(i);
        if (n.kind != ExprKind::Binary) return 0;
        return 1 + std::max(infixHeight(n.a), infixHeight(n.b));
    }
    void op(uint8_t code, int prio) {
        maxPrio = std::max(maxPrio, prio);
        ++tokens;
        out.push_back(code);
        out.push_back(static_cast<uint8_t>(prio & 0xFF));
    }
    void level(int i, int parentPrio) { emit(i, parentPrio + std::max(step, infixHeight(i) + 1)); }
    void top(int i) { emit(i, std::max(topBase, infixHeight(i) + 1)); }

    void emit(int i, int base) {
        const ExprNode& n = node(i);
        switch (n.kind) {
        case ExprKind::Number:
            ++tokens;
            EXPRencodeNumber(n.value, out);
            break;
        case ExprKind::Value:
            op(n.code, 0);
            break;
        case ExprKind::Prefix:
            op(n.code, base);
            level(n.a, base);
            if (n.b >= 0) level(n.b, base);
            break;
        case ExprKind::Binary:
            emit(n.a, base);
            op(n.code, base - infixHeight(i));
            emit(n.b, base);
            break;
        case ExprKind::Assign:
            op(n.target, topBase);
            level(n.a, topBase);
            if (n.b >= 0) level(n.b, topBase);
            op(n.code, 0);
            if (n.c >= 0) top(n.c);
            break;
        }
    }
};

}  // namespace

void EXPRencodeNumber(int32_t v, std::vector<uint8_t>& out) {
    uint32_t u = static_cast<uint32_t>(v);
    if (v >= -16 && v <= 15) {
        out.insert(out.end(), {static_cast<uint8_t>(0x80 | (u & 0x1F)), 0});
    } else if (v >= -4096 && v <= 4095) {
        out.insert(out.end(), {static_cast<uint8_t>(0xA0 | ((u >> 8) & 0x1F)), static_cast<uint8_t>(u), 0});
    } else if (v >= -1048576 && v <= 1048575) {
        out.insert(out.end(), {static_cast<uint8_t>(0xC0 | ((u >> 16) & 0x1F)), static_cast<uint8_t>(u),
                               static_cast<uint8_t>(u >> 8), 0});
    } else {
        out.insert(out.end(), {0xE0, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                               static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24), 0});
    }
}

void EXPRencode(const ExprTree& tree, std::vector<uint8_t>& out) {
    // The examples' spacing first; the tightest packing when that overflows a byte.
    for (int pass = 0; pass < 2; ++pass) {
        Encoder e{tree, pass == 0 ? 20 : 1, pass == 0 ? 10 : 1, 0, 0, {}};
        e.top(tree.root);
        if (e.tokens > kMaxTokens)
            throw AsmError("expression has " + std::to_string(e.tokens) + " tokens, at most 999 fit");
        if (e.maxPrio <= 255) {
            out.insert(out.end(), e.out.begin(), e.out.end());
            out.push_back(0);
            return;
        }
    }
    throw AsmError("expression nested too deeply: its priorities do not fit in one byte");
}
