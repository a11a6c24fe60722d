// expr_decode.cpp - compiled tokens back to a tree by replaying the evaluator's reduction order,
// and a tree to source text.
//
// The replay follows the evaluator pass by pass, but each token carries a tree node instead of a
// value, so the tree says what the evaluator would compute. Whatever the evaluator could not reduce
// to one value (an operator meeting an unreduced operand, a stray code) makes the decode fail.
#include <cstdio>
#include "engine/script/opcodes.h"
#include "tools/asm/expr.h"

namespace {

// Negative on purpose: token codes come from a byte below 0x80, so none of them can be mistaken
// for a reduced value.
constexpr int kNumber = -1;  // code of a reduced value
constexpr size_t kMaxTokens = 999;

// One entry of the working list. A reduced value has code kNumber, prio 0 and the index of its
// subtree in node; an operator waiting for its operands has node -1.
struct Sym { int code; int prio; int node; };

// The working list and the tree it fills. Nodes go straight into the caller's tree, operands
// before the operator that uses them. Once broken is set it stays set, and the loops in pass() and
// EXPRdecode stop on it.
struct Replay {
    std::vector<Sym> t;
    ExprTree& tree;
    bool broken = false;

    bool isNum(size_t i) const { return i < t.size() && t[i].code == kNumber; }

    // Folds the operator at i with its neighbours into one node. Operands must already be reduced,
    // otherwise broken is set. A code that is neither infix nor prefix, such as an assignment
    // operator, is left in place; the list then keeps its length and the caller sees that no
    // progress was made.
    void reduce(size_t i) {
        int code = t[i].code;
        if (code == kNumber) return;
        ExprNode n;
        if (EXPRisInfix(code)) {
            if (i == 0 || !isNum(i - 1) || !isNum(i + 1)) { broken = true; return; }
            n.kind = ExprKind::Binary;
            n.code = static_cast<uint8_t>(code);
            n.a = t[i - 1].node;
            n.b = t[i + 1].node;
            // The result takes the left operand's slot, then the operator and right operand go.
            // The token behind them slides to position i, which the loop in pass() has already
            // dealt with, so it is skipped until a later pass.
            t[i - 1].node = tree.add(n);
            t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 2);
        } else if (EXPRisPrefix1(code) || EXPRisPrefix2(code)) {
            size_t operands = EXPRisPrefix2(code) ? 2 : 1;
            for (size_t k = 1; k <= operands; ++k)
                if (!isNum(i + k)) { broken = true; return; }
            n.kind = ExprKind::Prefix;
            n.code = static_cast<uint8_t>(code);
            n.a = t[i + 1].node;
            if (operands == 2) n.b = t[i + 2].node;
            // A prefix result stays at i itself, so here the token after the operands lands on i +
            // 1 and is still visited in the same pass.
            t[i] = Sym{kNumber, 0, tree.add(n)};
            t.erase(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(i + 1 + operands));
        }
    }

    // One pass over positions [first, limit) of the list as it is when each position is reached.
    bool pass(size_t first, size_t limit) {
        // The highest priority is fixed before anything is reduced. The return value tells whether
        // the list shrank; a caller that loops on true therefore ends, since each round removes at
        // least one token.
        size_t before = t.size();
        int m = 0;
        for (size_t i = first; i < limit && i < t.size(); ++i) m = std::max(m, t[i].prio);
        if (m == 0) return false;
        // The skipping shows in the tree when priorities are equal. With a - b - c - d all at 9,
        // the first pass folds a - b at position 1, passes over c, and folds c - d at position 3;
        // the next pass gives (a - b) - (c - d). With 9, 8, 7 instead, each pass folds one
        // operator and the result is ((a - b) - c) - d.
        for (size_t i = first; i < limit && i < t.size() && !broken; ++i)
            if (t[i].prio == m) reduce(i);
        return t.size() != before;
    }
};

}  // namespace

// Reads all tokens first, then reduces them, then checks what is left. The tree is emptied at the
// start, and root stays -1 until success, so after a false return it may hold loose nodes but no
// usable root.
bool EXPRdecode(const uint8_t* p, const uint8_t* end, size_t& len, ExprTree& tree) {
    tree = ExprTree{};
    Replay r{{}, tree};
    const uint8_t* q = p;
    for (;;) {
        if (q >= end) return false;
        uint8_t b = *q;
        // Only a 0 where a token would begin ends the expression. Zeros inside a token are stepped
        // over because q moves by whole tokens.
        if (b == 0) { ++q; break; }
        if (r.t.size() >= kMaxTokens) return false;
        if (b & 0x80) {
            // Lengths count the lead byte, the value bytes and the skipped byte at the end. Bits 5
            // and 6 of the lead byte choose the form.
            static constexpr int kLength[4] = {2, 3, 4, 6};
            int form = (b >> 5) & 3;
            if (end - q < kLength[form]) return false;
            int32_t v;
            // In the three short forms bit 4 of the lead byte is the sign, and subtracting the
            // full range extends it. 0x9F gives 31 - 32 = -1; 0xBF 0xFE gives 31 * 256 + 254 -
            // 8192 = -2. The third form keeps the top bits in the lead byte, but the two bytes
            // after it are low byte first.
            if (form == 0) v = (b & 0x1F) - ((b & 0x10) ? 32 : 0);
            else if (form == 1) v = (b & 0x1F) * 256 + q[1] - ((b & 0x10) ? 8192 : 0);
            else if (form == 2) v = (b & 0x1F) * 65536 + q[1] + q[2] * 256 - ((b & 0x10) ? 2097152 : 0);
            else v = static_cast<int32_t>(q[1] | (q[2] << 8) | (q[3] << 16) | (static_cast<uint32_t>(q[4]) << 24));
            ExprNode n;
            n.value = v;
            r.t.push_back(Sym{kNumber, 0, tree.add(n)});
            q += kLength[form];
        } else {
            if (end - q < 2) return false;
            if (EXPRisValue(b)) {
                ExprNode n;
                n.kind = ExprKind::Value;
                n.code = b;
                // A value token needs no operands, so it enters the list as already reduced and
                // its priority byte plays no part.
                r.t.push_back(Sym{kNumber, 0, tree.add(n)});
            } else {
                r.t.push_back(Sym{b, q[1], -1});
            }
            q += 2;
        }
    }
    len = static_cast<size_t>(q - p);
    if (r.t.empty()) return false;

    // The list size stands for "no assignment operator". Only the first one splits the expression;
    // a second one can never be reduced, so it stays in the list and fails the size check below.
    size_t p0 = r.t.size();
    for (size_t i = 0; i < r.t.size(); ++i)
        if (EXPRisAssign(r.t[i].code)) { p0 = i; break; }

    if (p0 == r.t.size()) {
        while (r.t.size() > 1 && !r.broken)
            if (!r.pass(0, r.t.size())) break;
        if (r.broken || r.t.size() != 1 || r.t[0].code != kNumber) return false;
        tree.root = r.t[0].node;
        return true;
    }

    // Right-hand side first, then the index part up to the operator's first position.
    while (r.t.size() - (p0 + 1) > 1 && !r.broken)
        if (!r.pass(p0 + 1, r.t.size())) break;
    // Starting at 1 keeps the target operator at position 0 from being folded into a read. The
    // right-hand side had to go first: shrinking it leaves p0 valid, whereas shrinking the index
    // part moves the assignment operator.
    while (r.t.size() > 1 && !r.broken)
        if (!r.pass(1, p0)) break;
    if (r.broken) return false;

    int target = r.t[0].code;
    // What must remain is target, one or two index values, operator and, except for ++ and --, one
    // value. For work[3] += 5 that is four entries: indices is 1, opPos is 2, and the size must be
    // 2 + 2.
    size_t indices = (target == EX_READ32 || target == EX_READ_MEMBER) ? 2 : 1;
    if (target != EX_WORK && target != EX_FLAG && target != EX_MEMBER && indices == 1) return false;
    size_t opPos = 1 + indices;
    if (r.t.size() < opPos + 1) return false;
    for (size_t k = 1; k <= indices; ++k)
        if (!r.isNum(k)) return false;
    int op = r.t[opPos].code;
    if (!EXPRisAssign(op)) return false;
    bool noRight = op == EX_INC || op == EX_DEC;
    if (r.t.size() != opPos + (noRight ? 1 : 2)) return false;
    if (!noRight && !r.isNum(opPos + 1)) return false;

    ExprNode n;
    n.kind = ExprKind::Assign;
    n.code = static_cast<uint8_t>(op);
    n.target = static_cast<uint8_t>(target);
    n.a = r.t[1].node;
    if (indices == 2) n.b = r.t[2].node;
    if (!noRight) n.c = r.t[opPos + 1].node;
    tree.root = tree.add(n);
    return true;
}

namespace {

// Binding strength for printing: higher binds tighter.
int strength(const ExprNode& n) {
    // A negative literal rates 9, so it stands bare on the right of *, which asks for 9, and gets
    // parentheses only after ~, which asks for 10. The binary strengths must keep the order of
    // kLevels in expr_parse.cpp.
    if (n.kind != ExprKind::Binary) return n.kind == ExprKind::Number && n.value < 0 ? 9 : 10;
    switch (n.code) {
    case EX_MUL: case EX_DIV: case EX_MOD: return 8;
    case EX_ADD: case EX_SUB: return 7;
    case EX_SHL: case EX_SAR: return 6;
    case EX_LE: case EX_GE: case EX_LT: case EX_GT: return 5;
    case EX_EQ: case EX_NE: return 4;
    case EX_AND: return 3;
    case EX_XOR: return 2;
    default: return 1;  // EX_OR
    }
}

const char* binaryText(int code) {
    switch (code) {
    case EX_MUL: return "*"; case EX_DIV: return "/"; case EX_ADD: return "+"; case EX_SUB: return "-";
    case EX_MOD: return "%"; case EX_SHL: return "<<"; case EX_SAR: return ">>"; case EX_AND: return "&";
    case EX_XOR: return "^"; case EX_OR: return "|"; case EX_EQ: return "=="; case EX_NE: return "!=";
    case EX_LE: return "<="; case EX_GE: return ">="; case EX_LT: return "<"; default: return ">";
    }
}

const char* assignText(int code) {
    static const char* const kText[] = {"=", "*=", "/=", "+=", "-=", "%=", "<<=", ">>=",
                                        "&=", "|=", "^=", "?=", "++", "--"};
    // The table is indexed by distance from EX_ASSIGN, so its order must follow the numeric order
    // of the codes.
    return kText[code - EX_ASSIGN];
}

struct Printer {
    const ExprTree& tree;
    const ExprNode& node(int i) const { return tree.nodes[static_cast<size_t>(i)]; }

    static std::string numberText(int32_t v) {
        char buf[16];
        // Larger values print as their 32-bit pattern: -65536 becomes 0xFFFF0000, which the parser
        // turns back into -65536.
        if (v > -65536 && v < 65536) std::snprintf(buf, sizeof buf, "%d", v);
        else std::snprintf(buf, sizeof buf, "0x%X", static_cast<uint32_t>(v));
        return buf;
    }
    // Member reads print by name when the index is a constant with one.
    std::string memberText(int index) const {
        const ExprNode& n = node(index);
        if (n.kind == ExprKind::Number) {
            // Both spellings give the same tree, because the parser turns a member name into a
            // member read with a constant index.
            if (const char* name = EXPRmemberName(n.value)) return name;
        }
        return "member[" + text(index) + "]";
    }
    std::string operand(int i, int minStrength) const {
        std::string s = text(i);
        return strength(node(i)) < minStrength ? "(" + s + ")" : s;
    }
    std::string text(int i) const {
        const ExprNode& n = node(i);
        switch (n.kind) {
        case ExprKind::Number: return numberText(n.value);
        case ExprKind::Value:
            return n.code == EX_KEYA ? "keyA" : n.code == EX_KEYB ? "keyB" : n.code == EX_POINTER ? "pointer" : "undefined";
        case ExprKind::Prefix:
            switch (n.code) {
            case EX_WORK: return "work[" + text(n.a) + "]";
            case EX_FLAG: return "flag[" + text(n.a) + "]";
            case EX_MEMBER: return memberText(n.a);
            case EX_RANDOM: return "random(" + text(n.a) + ")";
            case EX_LABEL: return "label(" + text(n.a) + ")";
            case EX_NOT: return "~" + operand(n.a, 10);
            case EX_READ32: return "peek(" + text(n.a) + ", " + text(n.b) + ")";
            case EX_FARLABEL: return "farlabel(" + text(n.a) + ", " + text(n.b) + ")";
            default: return "field(" + text(n.a) + ", " + text(n.b) + ")";
            }
        case ExprKind::Binary: {
            // Subtraction has strength 7 and asks 8 of its right side, so a - (b - c) keeps its
            // parentheses while (a - b) - c loses them. The spaces matter too: without them a
            // minus before a negative number would be read as the "--" operator.
            int s = strength(n);
            // Left-associative: the right operand needs parentheses at equal strength.
            return operand(n.a, s) + " " + binaryText(n.code) + " " + operand(n.b, s + 1);
        }
        case ExprKind::Assign: {
            // The target is not a node of its own: its code is in n.target and its indices in a
            // and b, so its text is built here.
            std::string target;
            switch (n.target) {
            case EX_WORK: target = "work[" + text(n.a) + "]"; break;
            case EX_FLAG: target = "flag[" + text(n.a) + "]"; break;
            case EX_MEMBER: target = memberText(n.a); break;
            case EX_READ32: target = "peek(" + text(n.a) + ", " + text(n.b) + ")"; break;
            default: target = "field(" + text(n.a) + ", " + text(n.b) + ")"; break;
            }
            if (n.c < 0) return target + assignText(n.code);
            return target + " " + assignText(n.code) + " " + text(n.c);
        }
        }
        return "";
    }
};

}  // namespace

// Needs a valid root, so a tree from EXPRdecode may be printed only when that returned true.
std::string EXPRprint(const ExprTree& tree) { return Printer{tree}.text(tree.root); }
