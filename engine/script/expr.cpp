// expr.cpp - the expression evaluator: token reading, priority passes, the one assignment.
#include "engine/script/expr.h"

#include "engine/script/address.h"
#include "engine/script/dispatch.h"
#include "engine/script/image.h"
#include "engine/script/script.h"
#include "opcodes.h"
#include "platform/debug.h"

namespace {
enum Kind : uint8_t { K_NONE, K_INFIX, K_PREFIX, K_TWO };

consteval auto kindTable() {
    struct { Kind k[128]; } t{};
    for (int c = 1; c <= 17; ++c) t.k[c] = K_INFIX;
    t.k[EX_NOT] = K_PREFIX;
    t.k[EX_WORK] = t.k[EX_FLAG] = t.k[EX_LABEL] = t.k[EX_MEMBER] = t.k[EX_RANDOM] = K_PREFIX;
    t.k[EX_READ32] = t.k[EX_FARLABEL] = t.k[EX_READ_MEMBER] = K_TWO;
    return t;
}
constexpr auto kinds = kindTable();

bool isAssignment(uint8_t code) { return code >= EX_ASSIGN && code <= EX_DEC; }

// SCRengine.scanned counts the tokens looked at by the passes of the running evaluation: its cost
// grows with the length of the expression times its passes, so the step budget is charged for it
// (see SCRevaluate).

void malformed() { PLTdebugOutput("SCRevaluate : Malformed expression\n"); }

int32_t quotient(int32_t a, int32_t b) {
    if (b == 0) return 0x7FFFFFFF;
    if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));   // -2^31 / -1 wraps to -2^31
    return a / b;
}
int32_t remainder(int32_t a, int32_t b) {
    if (b == 0) return 0x7FFFFFFF;
    if (b == -1) return 0;
    return a % b;
}

int32_t infix(uint8_t code, int32_t a, int32_t b) {
    uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    switch (code) {
        case EX_MUL: return static_cast<int32_t>(ua * ub);
        case EX_DIV: return quotient(a, b);
        case EX_ADD: return static_cast<int32_t>(ua + ub);
        case EX_SUB: return static_cast<int32_t>(ua - ub);
        case EX_MOD: return remainder(a, b);
        case EX_SHL: return static_cast<int32_t>(ua << (ub & 31));
        case EX_SAR: return a >> (ub & 31);
        case EX_AND: return a & b;
        case EX_XOR: return a ^ b;
        case EX_OR: return a | b;
        case EX_EQ: return a == b;
        case EX_NE: return a != b;
        case EX_LE: return a <= b;
        case EX_GE: return a >= b;
        case EX_LT: return a < b;
        default: return a > b;   // EX_GT
    }
}

int32_t readMember(const ScriptThread* t, int32_t i) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(THR_MEMBERS)) return t->m[i];
    PLTdebugOutput("SCRevaluate : Member index out of range\n");
    return 0;
}
void writeMember(ScriptThread* t, int32_t i, int32_t v) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(THR_MEMBERS)) t->m[i] = v;
    else PLTdebugOutput("SCRevaluate : Member index out of range\n");
}
int32_t readAt(uint32_t address) {
    int32_t v = 0;
    if (!SCRread32(address, &v)) PLTdebugOutput("SCRevaluate : Bad address\n");
    return v;
}
void writeAt(uint32_t address, int32_t v) {
    if (!SCRwrite32(address, v)) PLTdebugOutput("SCRevaluate : Bad address\n");
}
uint32_t memberAddress(int32_t a, int32_t b) { return static_cast<uint32_t>(a) + 4u * static_cast<uint32_t>(b); }

int32_t prefix(ScriptThread* t, uint8_t code, int32_t a) {
    switch (code) {
        case EX_NOT: return ~a;
        case EX_WORK: return SCRreadWork(a);
        case EX_FLAG: return SCRgetFlag(a);
        case EX_LABEL: return static_cast<int32_t>(SCRlabelAddress(t->m[MEM_slot], static_cast<uint32_t>(a)));
        case EX_MEMBER: return readMember(t, a);
        default: return static_cast<int32_t>(SCRrandom(static_cast<uint32_t>(a)));   // EX_RANDOM
    }
}

int32_t twoOperands(uint8_t code, int32_t a, int32_t b) {
    switch (code) {
        case EX_READ32: return readAt(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
        case EX_FARLABEL: return static_cast<int32_t>(SCRlabelAddress(a, static_cast<uint32_t>(b)));
        default: return readAt(memberAddress(a, b));   // EX_READ_MEMBER
    }
}

// Decodes the tokens at pc up to the 0 byte and moves pc past it. Codes 47 to 50 become numbers
// here: the key and pointer words, and 0 for operator 50, which has no value of its own.
// Returns false (SCRfault set) when the expression runs past the image; a count above
// SCR_MAX_TOKENS is reported through SCRtokenCount = -1.
bool readTokens(ScriptThread* t) {
    uint32_t pc = static_cast<uint32_t>(t->m[MEM_pc]);
    uint32_t available = 0;
    const uint8_t* p = SCRimageSpan(pc, &available);
    if (!p) {
        SCRfault = true;
        return false;
    }
    uint32_t i = 0;
    int n = 0;
    bool tooMany = false;
    for (;;) {
        if (i >= available) {
            SCRfault = true;
            return false;
        }
        uint8_t b = p[i];
        if (b == 0) {
            ++i;
            break;
        }
        ScriptToken tok{0, 0, SCR_NUMBER};
        if (b & 0x80) {
            static constexpr uint32_t lengths[4] = {2, 3, 4, 6};
            uint32_t form = (b & 0x60) >> 5, length = lengths[form];
            if (available - i < length) {
                SCRfault = true;
                return false;
            }
            const uint8_t* q = p + i + 1;
            uint32_t low = b & 0x1Fu;
            bool negative = b & 0x10;
            switch (form) {   // the token's last byte is never part of the value
                case 0: tok.value = static_cast<int32_t>(low) - (negative ? 32 : 0); break;
                case 1: tok.value = static_cast<int32_t>(low * 256 + q[0]) - (negative ? 8192 : 0); break;
                case 2: tok.value = static_cast<int32_t>(low * 65536 + (q[0] | q[1] << 8)) - (negative ? 2097152 : 0); break;
                default:
                    tok.value = static_cast<int32_t>(q[0] | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24);
                    break;
            }
            i += length;
        } else {
            if (available - i < 2) {
                SCRfault = true;
                return false;
            }
            uint8_t priority = p[i + 1];
            i += 2;
            if (b == EX_KEYA) tok.value = SCRkeyStateA;
            else if (b == EX_KEYB) tok.value = SCRkeyStateB;
            else if (b == EX_POINTER) tok.value = static_cast<int32_t>(static_cast<uint32_t>(SCRpointerX) + 65536u * static_cast<uint32_t>(SCRpointerY));
            else if (b == EX_UNDEFINED) tok.value = 0;
            else tok = ScriptToken{0, priority, b};
        }
        if (n < SCR_MAX_TOKENS) SCRtokens[n++] = tok;
        else tooMany = true;   // read on to the 0 byte so that pc still lands after it
    }
    t->m[MEM_pc] = static_cast<int32_t>(pc + i);
    SCRtokens[n] = ScriptToken{0, 0, 0xFF};
    SCRtokenCount = tooMany ? -1 : n;
    return true;
}

// One pass over list positions first..last (last moves with nothing: it is a position, not a
// token). Tokens are compacted in place: T[w] is the token now at position w, T[r] the next one
// still to be looked at. An infix reduction lets the token after its right operand slide into the
// operator's position, and the scan passes over it. Returns whether the token count changed.
bool pass(ScriptThread* t, int first, int last) {
    ScriptToken* T = SCRtokens;
    int n = SCRtokenCount;
    SCRengine.scanned += n - first;
    int top = last < n - 1 ? last : n - 1;
    uint8_t m = 0;
    for (int i = first; i <= top; ++i)
        if (T[i].priority > m) m = T[i].priority;
    if (m == 0) return false;
    int w = first, r = first;
    while (r < n && w <= last) {
        // Fields are read one by one: the tokens were just written field by field, and a whole
        // record load right after byte stores stalls.
        const uint8_t code = T[r].code;
        Kind k = code < 128 ? kinds.k[code] : K_NONE;
        if (T[r].priority == m && k != K_NONE) {
            const ScriptToken tok{0, m, code};
            // An operator without its operands is left alone; the expression is then malformed.
            if (k == K_INFIX && w >= 1 && r + 1 < n) {
                T[w - 1].value = infix(tok.code, T[w - 1].value, T[r + 1].value);
                r += 2;
                if (r < n) T[w++] = T[r++];   // slides into the operator's place: passed over
                continue;
            }
            if (k == K_PREFIX && r + 1 < n) {
                T[w] = ScriptToken{prefix(t, tok.code, T[r + 1].value), 0, SCR_NUMBER};
                ++w, r += 2;
                continue;
            }
            if (k == K_TWO && r + 2 < n) {
                T[w] = ScriptToken{twoOperands(tok.code, T[r + 1].value, T[r + 2].value), 0, SCR_NUMBER};
                ++w, r += 3;
                continue;
            }
        }
        if (w != r) T[w] = T[r];
        ++w, ++r;
    }
    if (w != r)
        while (r < n) T[w++] = T[r++];
    else
        w = n;
    SCRtokenCount = w;
    return w != n;
}

int32_t assignedValue(uint8_t code, int32_t v, int32_t r) {
    uint32_t uv = static_cast<uint32_t>(v), ur = static_cast<uint32_t>(r);
    switch (code) {
        case EX_ASSIGN: return r;
        case EX_MUL_ASSIGN: return static_cast<int32_t>(uv * ur);
        case EX_DIV_ASSIGN: return quotient(v, r);
        case EX_ADD_ASSIGN: return static_cast<int32_t>(uv + ur);
        case EX_SUB_ASSIGN: return static_cast<int32_t>(uv - ur);
        case EX_MOD_ASSIGN: return remainder(v, r);
        case EX_SHL_ASSIGN: return static_cast<int32_t>(uv << (ur & 31));
        case EX_SAR_ASSIGN: return v >> (ur & 31);
        case EX_AND_ASSIGN: return v & r;
        case EX_OR_ASSIGN: return v | r;
        case EX_XOR_ASSIGN: return v ^ r;
        case EX_KEEP_ASSIGN: return v;
        case EX_INC: return static_cast<int32_t>(uv + 1);
        default: return static_cast<int32_t>(uv - 1);   // EX_DEC
    }
}

// Stores into the target named by T[0]. The reduced list must read: target, its one or two index
// numbers, the assignment operator; anything else is malformed and stores nothing.
void assign(ScriptThread* t, int32_t r) {
    const ScriptToken* T = SCRtokens;
    int n = SCRtokenCount;
    int q = 0;
    while (q < n && !isAssignment(T[q].code)) ++q;
    uint8_t target = T[0].code;
    int indices = target == EX_READ32 || target == EX_READ_MEMBER ? 2
                  : target == EX_WORK || target == EX_FLAG || target == EX_MEMBER ? 1 : 0;
    if (q >= n || indices == 0 || q != 1 + indices || T[1].code != SCR_NUMBER ||
        (indices == 2 && T[2].code != SCR_NUMBER)) {
        malformed();
        return;
    }
    int32_t i = T[1].value, j = indices == 2 ? T[2].value : 0;
    uint8_t op = T[q].code;
    int32_t v, nv;
    switch (target) {
        case EX_WORK:
            v = SCRreadWork(i);
            nv = assignedValue(op, v, r);
            SCRwriteWork(i, nv);
            break;
        case EX_FLAG:
            v = SCRgetFlag(i);
            nv = assignedValue(op, v, r);
            SCRsetFlag(i, nv);
            break;
        case EX_MEMBER:
            v = readMember(t, i);
            nv = assignedValue(op, v, r);
            writeMember(t, i, nv);
            break;
        default: {
            uint32_t at = target == EX_READ32 ? static_cast<uint32_t>(i) + static_cast<uint32_t>(j) : memberAddress(i, j);
            v = 0;
            if (!SCRread32(at, &v)) {
                PLTdebugOutput("SCRevaluate : Bad address\n");
                return;
            }
            nv = assignedValue(op, v, r);
            writeAt(at, nv);
            break;
        }
    }
    t->m[MEM_result] = nv;
}
}  // namespace

namespace {
int32_t evaluate(ScriptThread* t);
}

// An expression statement costs one unit like any instruction; one that makes its passes look at
// more than SCR_TOKENS_PER_UNIT tokens costs a unit more for each further SCR_TOKENS_PER_UNIT, so a
// loop of long expressions is bounded by the step budget as a loop of short ones is.
int32_t SCRevaluate(ScriptThread* t) {
    SCRengine.scanned = 0;
    int32_t v = evaluate(t);
    SCRstepBudget -= SCRengine.scanned / SCR_TOKENS_PER_UNIT;
    return v;
}

namespace {
int32_t evaluate(ScriptThread* t) {
    if (!readTokens(t)) return 0;
    if (SCRtokenCount < 0) {
        PLTdebugOutput("SCRevaluate : Too many tokens\n");
        SCRtokenCount = 0;
        return 0;
    }
    const ScriptToken* T = SCRtokens;
    if (SCRtokenCount == 0) {
        malformed();
        return 0;
    }
    int p = 0;
    while (p < SCRtokenCount && !isAssignment(T[p].code)) ++p;
    if (p == SCRtokenCount) {
        while (SCRtokenCount > 1)
            if (!pass(t, 0, SCR_MAX_TOKENS)) break;
        if (SCRtokenCount != 1 || T[0].code != SCR_NUMBER) malformed();
        return T[0].value;
    }
    // A second assignment operator: it and everything after it are dropped.
    for (int q = p + 1; q < SCRtokenCount; ++q)
        if (isAssignment(T[q].code)) {
            malformed();
            SCRtokenCount = q;
            break;
        }
    // Right-hand side first, so its side effects come before those of the index part.
    while (SCRtokenCount - (p + 1) > 1)
        if (!pass(t, p + 1, SCR_MAX_TOKENS)) break;
    uint8_t op = T[p].code;
    int32_t r = 0;   // increments and decrements have no right-hand value: their value is 0
    if (op != EX_INC && op != EX_DEC) {
        if (SCRtokenCount - (p + 1) != 1) malformed();
        if (p + 1 < SCRtokenCount) r = T[p + 1].value;
    }
    while (SCRtokenCount > 1)
        if (!pass(t, 1, p - 1)) break;
    assign(t, r);
    return r;
}
}  // namespace
