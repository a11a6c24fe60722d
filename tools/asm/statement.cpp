// statement.cpp - instruction lines (opcode name and operands), expression statements and the end byte.
#include "tools/asm/statement.h"
#include "engine/script/opcodes.h"

namespace {

// Turns the tokens of one line into bytes in one of three forms: the end byte for "stop", an
// opcode followed by its operands, or OP_STATEMENT followed by an expression. For an opcode, the
// operand string in OPinfo drives the work: its length is checked against the operands given, then
// each letter selects how the tokens at pos are read. Faults are thrown as AsmError, and by then
// out may already hold the first bytes of the line.
const char* kindName(char k) { return k == 'E' ? "expression" : k == 'L' ? "label" : "byte"; }

// Operands are separated by commas outside brackets.
size_t countOperands(const std::vector<Token>& t, size_t pos) {
    // An empty operand list has no comma to tell it from a single operand, so it is settled here.
    // The loop below has no bound but the End token, which the list must contain.
    if (t[pos].kind == TokKind::End) return 0;
    size_t n = 1;
    int depth = 0;
    for (size_t i = pos; t[i].kind != TokKind::End; ++i) {
        if (t[i].kind != TokKind::Punct) continue;
        const std::string& p = t[i].text;
        // Commas inside brackets belong to an expression: in "(1, 2), 3" the first comma is met at
        // depth 1 and the second at depth 0, which gives 2 operands.
        if (p == "(" || p == "[") ++depth;
        else if (p == ")" || p == "]") --depth;
        else if (p == "," && depth == 0) ++n;
    }
    return n;
}

// Steps over the comma after an operand, or checks that nothing follows the last one; End is left
// unconsumed.
void expectSeparator(const std::vector<Token>& t, size_t& pos, bool last) {
    const Token& k = t[pos];
    if (last) {
        if (k.kind != TokKind::End) throw AsmError("unexpected '" + k.text + "' after the last operand");
        return;
    }
    if (k.kind != TokKind::Punct || k.text != ",") throw AsmError("expected ',' between operands");
    ++pos;
}

}  // namespace

int STMTanyOpcode(const std::string& name) {
    // Entries with an empty name are passed over, so an empty string matches no opcode.
    for (const OpcodeInfo& op : OPinfo)
        if (op.name[0] && name == op.name) return op.code;
    return -1;
}

int STMTopcode(const std::string& name) {
    int code = STMTanyOpcode(name);
    // The code doubles as the index into OPinfo, so the table must stay ordered by opcode number.
    return code >= 0 && OPinfo[code].behaviour ? code : -1;
}

void STMTencode(const std::vector<Token>& t, size_t pos, const LabelLookup& labels, std::vector<uint8_t>& out) {
    const Token& first = t[pos];
    if (first.kind == TokKind::Name && first.text == "stop") {
        if (t[pos + 1].kind != TokKind::End) throw AsmError("'stop' takes no operands");
        out.push_back(OP_ENDBYTE);
        return;
    }
    if (first.kind == TokKind::Name && STMTanyOpcode(first.text) >= 0) {
        int code = STMTanyOpcode(first.text);
        const OpcodeInfo& info = OPinfo[code];
        // The lookup above accepts opcodes without behaviour so that they get this message rather
        // than "unknown opcode".
        if (!info.behaviour)
            throw AsmError("opcode '" + first.text + "' has no behaviour; scripts must not use it");
        ++pos;
        std::string kinds = info.operands;
        // Counting before any byte is written lets the message name both the expected and the
        // given number.
        size_t given = countOperands(t, pos);
        if (given != kinds.size()) {
            std::string want;
            for (char k : kinds) want += std::string(want.empty() ? "" : ", ") + kindName(k);
            throw AsmError("'" + first.text + "' takes " + std::to_string(kinds.size()) +
                           (kinds.size() == 1 ? " operand" : " operands") +
                           (want.empty() ? "" : " (" + want + ")") + ", " + std::to_string(given) + " given");
        }
        out.push_back(static_cast<uint8_t>(code));
        for (size_t k = 0; k < kinds.size(); ++k) {
            bool last = k + 1 == kinds.size();
            const Token& tok = t[pos];
            if (kinds[k] == 'E') {
                ExprTree tree = EXPRparse(t, pos, labels);
                EXPRencode(tree, out);
            } else if (kinds[k] == 'L') {
                int64_t n;
                if (tok.kind == TokKind::Number) {
                    n = tok.number;
                    // Two bytes hold the label, hence the limit; the lexer's numbers start at 0,
                    // so no lower check is needed.
                    if (n > 65535) throw AsmError("label number " + tok.text + " is above 65535");
                } else if (tok.kind == TokKind::Name) {
                    // With an empty lookup every label name counts as unknown.
                    n = labels ? labels(tok.text) : -1;
                    if (n < 0) throw AsmError("unknown label '" + tok.text + "'");
                } else {
                    throw AsmError("expected a label number or name as operand " + std::to_string(k + 1));
                }
                ++pos;
                // Low byte first: label 0x1234 becomes 34 12.
                out.push_back(static_cast<uint8_t>(n));
                out.push_back(static_cast<uint8_t>(n >> 8));
            } else {
                if (tok.kind != TokKind::Number || tok.number > 255)
                    throw AsmError("operand " + std::to_string(k + 1) + " must be a number from 0 to 255");
                ++pos;
                out.push_back(static_cast<uint8_t>(tok.number));
            }
            expectSeparator(t, pos, last);
        }
        return;
    }
    // A line may start with a name only if that name is an opcode or reserved in expressions, so a
    // misspelt opcode is reported here and not as a bad expression.
    if (first.kind == TokKind::Name && !EXPRisReservedName(first.text))
        throw AsmError("unknown opcode '" + first.text + "'");
    out.push_back(OP_STATEMENT);
    ExprTree tree = EXPRparse(t, pos, labels);
    // EXPRparse has moved pos past the expression, so a token left over here is an error.
    if (t[pos].kind != TokKind::End) throw AsmError("unexpected '" + t[pos].text + "' after the expression");
    EXPRencode(tree, out);
}
