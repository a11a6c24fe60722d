// expr_parse.cpp - C-like expression text to an expression tree (precedence climbing).
#include "tools/asm/expr.h"
#include <cstring>
#include "engine/script/opcodes.h"
#include "engine/script/thread.h"

namespace {

struct MemberName { const char* name; int index; };
// Searched both ways: by name when parsing, by index when printing. Adding a row also reserves its
// name, so a label can no longer be referred to by it.
constexpr MemberName kMembers[] = {
    {"flags", MEM_flags}, {"prev", MEM_prev}, {"next", MEM_next}, {"freeNext", MEM_freeNext},
    {"runPriority", MEM_runPriority}, {"slot", MEM_slot}, {"waitCount", MEM_waitCount},
    {"result", MEM_result}, {"pc", MEM_pc}, {"loopCount", MEM_loopCount}, {"loopPc", MEM_loopPc},
    {"callDepth", MEM_callDepth}, {"retPc", MEM_retPc}, {"retSlot", MEM_retSlot},
    {"animePc", MEM_animePc}, {"animeWait", MEM_animeWait}, {"animeLoopCount", MEM_animeLoopCount},
    {"animeLoopPc", MEM_animeLoopPc}, {"x", MEM_x}, {"y", MEM_y}, {"drawPriority", MEM_drawPriority},
    {"cell", MEM_cell}, {"effect1", MEM_effect1}, {"effect2", MEM_effect2}, {"colorKey", MEM_colorKey},
    {"cell2", MEM_cell2}, {"clipLeft", MEM_clipLeft}, {"clipTop", MEM_clipTop},
    {"clipRight", MEM_clipRight}, {"clipBottom", MEM_clipBottom}, {"waveSkip", MEM_waveSkip},
    {"waveStep", MEM_waveStep}, {"waveAmplitude", MEM_waveAmplitude}, {"wavePhase", MEM_wavePhase},
    {"shadowFlags", MEM_shadowFlags}, {"shadowX", MEM_shadowX}, {"shadowY", MEM_shadowY},
    {"shadowDrawPriority", MEM_shadowDrawPriority}, {"shadowCell", MEM_shadowCell},
    {"shadowEffect1", MEM_shadowEffect1}, {"shadowEffect2", MEM_shadowEffect2},
    {"shadowColorKey", MEM_shadowColorKey}, {"shadowCell2", MEM_shadowCell2},
    {"shadowWaveSkip", MEM_shadowWaveSkip}, {"shadowWaveStep", MEM_shadowWaveStep},
    {"shadowWaveAmplitude", MEM_shadowWaveAmplitude}, {"shadowWavePhase", MEM_shadowWavePhase},
};

int memberIndex(const std::string& name) {
    for (const MemberName& m : kMembers)
        if (name == m.name) return m.index;
    return -1;
}

struct Op { const char* text; uint8_t code; };
// Binary precedence levels, loosest first.
constexpr Op kLevel0[] = {{"|", EX_OR}};
constexpr Op kLevel1[] = {{"^", EX_XOR}};
constexpr Op kLevel2[] = {{"&", EX_AND}};
constexpr Op kLevel3[] = {{"==", EX_EQ}, {"!=", EX_NE}};
constexpr Op kLevel4[] = {{"<=", EX_LE}, {">=", EX_GE}, {"<", EX_LT}, {">", EX_GT}};
constexpr Op kLevel5[] = {{"<<", EX_SHL}, {">>", EX_SAR}};
constexpr Op kLevel6[] = {{"+", EX_ADD}, {"-", EX_SUB}};
constexpr Op kLevel7[] = {{"*", EX_MUL}, {"/", EX_DIV}, {"%", EX_MOD}};
struct Level { const Op* ops; int count; };
// The position in this table is the binding level, and each count must equal the length of its
// array. strength() in expr_decode.cpp uses the same order, level + 1; if the two drift apart,
// printed text no longer parses back to the same tree.
constexpr Level kLevels[] = {
    {kLevel0, 1}, {kLevel1, 1}, {kLevel2, 1}, {kLevel3, 2},
    {kLevel4, 4}, {kLevel5, 2}, {kLevel6, 2}, {kLevel7, 3},
};
constexpr int kLevelCount = 8;

// Matched only by statement(), after a whole expression has been read. Each row carries its own
// code, so the order is free here, unlike in assignText().
constexpr Op kAssignOps[] = {
    {"=", EX_ASSIGN}, {"*=", EX_MUL_ASSIGN}, {"/=", EX_DIV_ASSIGN}, {"+=", EX_ADD_ASSIGN},
    {"-=", EX_SUB_ASSIGN}, {"%=", EX_MOD_ASSIGN}, {"<<=", EX_SHL_ASSIGN}, {">>=", EX_SAR_ASSIGN},
    {"&=", EX_AND_ASSIGN}, {"|=", EX_OR_ASSIGN}, {"^=", EX_XOR_ASSIGN}, {"?=", EX_KEEP_ASSIGN},
    {"++", EX_INC}, {"--", EX_DEC},
};

// Recursive descent over one token list. Each method starts at pos, leaves it after what it
// consumed and returns the index of the node it built. Indices are used rather than references
// because every added node may move the vector. Tokens are read without a bounds check, so the
// list must close with an End token; pos moves only past a matched number, name or operator and
// thus cannot run beyond it.
struct Parser {
    const std::vector<Token>& t;
    size_t pos;
    const LabelLookup& labels;
    ExprTree tree;
    int depth = 0;

    const Token& peek() const { return t[pos]; }
    // The kind is compared as well, so a quoted text that happens to contain "+" is not taken for
    // an operator.
    bool isPunct(const char* p) const { return t[pos].kind == TokKind::Punct && t[pos].text == p; }
    void expect(const char* p) {
        if (!isPunct(p)) throw AsmError(std::string("expected '") + p + "' " + where());
        ++pos;
    }
    std::string where() const {
        const Token& k = t[pos];
        if (k.kind == TokKind::End) return "at the end of the line";
        if (k.kind == TokKind::Text) return "before a text";
        return "before '" + k.text + "'";
    }

    int number(int32_t v) { ExprNode n; n.kind = ExprKind::Number; n.value = v; return tree.add(n); }
    int prefix(uint8_t code, int a, int b = -1) {
        ExprNode n; n.kind = ExprKind::Prefix; n.code = code; n.a = a; n.b = b; return tree.add(n);
    }
    int binary(uint8_t code, int a, int b) {
        ExprNode n; n.kind = ExprKind::Binary; n.code = code; n.a = a; n.b = b; return tree.add(n);
    }

    // Reads operands one level tighter, then joins them while an operator of this level follows.
    // In 1 + 2 * 3 the level of + reads 1, and its right operand, read at the level of *, takes 2
    // * 3 whole. Past the last level comes unary().
    int binaryLevel(int level) {
        if (level == kLevelCount) return unary();
        int left = binaryLevel(level + 1);
        for (;;) {
            const Level& L = kLevels[level];
            const Op* hit = nullptr;
            for (int i = 0; i < L.count; ++i)
                if (isPunct(L.ops[i].text)) hit = &L.ops[i];
            if (!hit) return left;
            ++pos;
            int right = binaryLevel(level + 1);
            // The joined node becomes the left operand of the next round, which makes 1 - 2 - 3
            // come out as (1 - 2) - 3.
            left = binary(hit->code, left, right);
        }
    }
    int expression() { return binaryLevel(0); }

    int unary() {
        // Far beyond what one-byte priorities encode; stops runaway recursion on hostile lines.
        struct Guard {
            int& d;
            explicit Guard(int& x) : d(x) {
                // Counts nested unary() calls, so brackets and signs add up, while a flat chain
                // like 1 + 1 + 1 does not: each call ends before the next begins.
                if (++d > 600) throw AsmError("expression nested too deeply: its priorities do not fit in one byte");
            }
            ~Guard() { --d; }
        } guard(depth);
        if (isPunct("-")) {
            ++pos;
            int a = unary();
            // This reference is good only until the next node is added. The call to number(0)
            // below may move the vector, so n must not be used after it.
            ExprNode& n = tree.nodes[static_cast<size_t>(a)];
            // A negative literal is one number token; anything else is 0 - a.
            if (n.kind == ExprKind::Number) {
                // Negating as unsigned wraps instead of overflowing: 5 becomes 0xFFFFFFFB, which
                // is -5, and 0x80000000 stays itself.
                n.value = static_cast<int32_t>(0u - static_cast<uint32_t>(n.value));
                return a;
            }
            return binary(EX_SUB, number(0), a);
        }
        if (isPunct("~")) { ++pos; return prefix(EX_NOT, unary()); }
        // There is no separate code for "!", so !x becomes x == 0 and is printed that way. It
        // takes only the unary operand: !x == 1 means (x == 0) == 1.
        if (isPunct("!")) { ++pos; int a = unary(); return binary(EX_EQ, a, number(0)); }
        return primary();
    }

    // Leaves no node for the brackets; the shape of the tree holds the grouping. The inside is an
    // expression(), not a statement(), so an assignment within brackets stops at the missing
    // closing bracket.
    int bracketed(const char* open, const char* close) {
        expect(open);
        int a = expression();
        expect(close);
        return a;
    }
    // A label number, or a name defined by a label line (label names are never expression words).
    int labelOperand() {
        if (peek().kind == TokKind::Name && !EXPRisReservedName(peek().text)) {
            // An empty lookup function counts as an unknown label. A resolved name is the whole
            // operand, so label(name + 1) fails at the closing bracket.
            int n = labels ? labels(peek().text) : -1;
            if (n < 0) throw AsmError("unknown label '" + peek().text + "'");
            ++pos;
            return number(n);
        }
        return expression();
    }
    int primary() {
        const Token& k = peek();
        if (k.kind == TokKind::Number) {
            ++pos;
            // The lexer lets through values up to 0xFFFFFFFF; going through uint32_t keeps the bit
            // pattern, so 0xFFFFFFFF becomes -1.
            return number(static_cast<int32_t>(static_cast<uint32_t>(k.number)));
        }
        if (isPunct("(")) return bracketed("(", ")");
        if (k.kind != TokKind::Name) throw AsmError("expected a value " + where());
        std::string name = k.text;
        ++pos;
        if (name == "work") return prefix(EX_WORK, bracketed("[", "]"));
        if (name == "flag") return prefix(EX_FLAG, bracketed("[", "]"));
        if (name == "member") return prefix(EX_MEMBER, bracketed("[", "]"));
        if (name == "random") return prefix(EX_RANDOM, bracketed("(", ")"));
        if (name == "label") {
            expect("(");
            int a = labelOperand();
            expect(")");
            return prefix(EX_LABEL, a);
        }
        if (name == "farlabel" || name == "peek" || name == "field") {
            expect("(");
            int a = expression();
            expect(",");
            // Only the second operand of farlabel may be a label name; the first is an ordinary
            // expression.
            int b = name == "farlabel" ? labelOperand() : expression();
            expect(")");
            uint8_t code = name == "farlabel" ? EX_FARLABEL : name == "peek" ? EX_READ32 : EX_READ_MEMBER;
            return prefix(code, a, b);
        }
        uint8_t value = name == "keyA" ? EX_KEYA : name == "keyB" ? EX_KEYB
                      : name == "pointer" ? EX_POINTER : name == "undefined" ? EX_UNDEFINED : 0;
        if (value) {
            ExprNode n; n.kind = ExprKind::Value; n.code = value;
            return tree.add(n);
        }
        int m = memberIndex(name);
        // A bare member name is short for a member read with a constant index, which is also what
        // lets it stand on the left of an assignment.
        if (m >= 0) return prefix(EX_MEMBER, number(m));
        throw AsmError("unknown name '" + name + "' in an expression");
    }

    // The left side is read as a normal expression and reinterpreted as a target once an
    // assignment operator follows. For work[3] += 5 the read of work[3] gives up its code and
    // index to the new node.
    int statement() {
        int left = expression();
        const Op* hit = nullptr;
        for (const Op& op : kAssignOps)
            if (isPunct(op.text)) hit = &op;
        if (!hit) return left;
        ++pos;
        // A copy, since parsing the right-hand side may move the nodes. The original read node
        // stays in the vector, but nothing reachable from the root points to it.
        ExprNode target = tree.nodes[static_cast<size_t>(left)];
        bool ok = target.kind == ExprKind::Prefix &&
                  (target.code == EX_WORK || target.code == EX_FLAG || target.code == EX_MEMBER ||
                   target.code == EX_READ32 || target.code == EX_READ_MEMBER);
        if (!ok) throw AsmError(std::string("the left side of '") + hit->text + "' cannot be assigned");
        ExprNode n;
        n.kind = ExprKind::Assign;
        n.code = hit->code;
        n.target = target.code;
        n.a = target.a;
        n.b = target.b;
        // For ++ and -- c stays -1, which the encoder and the printer take as "no right-hand
        // side".
        if (hit->code != EX_INC && hit->code != EX_DEC) n.c = expression();
        for (const Op& op : kAssignOps)
            if (isPunct(op.text)) throw AsmError("an expression holds at most one assignment");
        return tree.add(n);
    }
};

}  // namespace

bool EXPRisReservedName(const std::string& s) {
    // These must match the words primary() tests for. A word missing here would be looked up as a
    // label inside label() and farlabel() instead of being parsed as an expression.
    static const char* const kw[] = {"work", "flag", "member", "random", "label", "farlabel",
                                     "peek", "field", "keyA", "keyB", "pointer", "undefined"};
    for (const char* k : kw)
        if (s == k) return true;
    return memberIndex(s) >= 0;
}

const char* EXPRmemberName(int index) {
    for (const MemberName& m : kMembers)
        if (m.index == index) return m.name;
    return nullptr;
}

// The parser works on its own copy of the position, so the caller's pos changes only on success
// and is untouched when an AsmError is thrown.
ExprTree EXPRparse(const std::vector<Token>& toks, size_t& pos, const LabelLookup& labels) {
    Parser p{toks, pos, labels, {}};
    if (p.peek().kind == TokKind::End || p.isPunct(",")) throw AsmError("missing expression");
    p.tree.root = p.statement();
    pos = p.pos;
    return std::move(p.tree);
}
