// lexer.cpp - the line tokenizer: decimal and hex numbers, names, quoted texts, operators.
#include "tools/asm/lexer.h"

namespace {

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The -1 result doubles as the "not a hex digit" test in ASMlex.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Longest first, so that "<<=" wins over "<<" and "<".
constexpr const char* kPunct[] = {
    "<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "*=", "/=", "+=", "-=", "%=", "&=", "|=",
    "^=", "?=", "++", "--", "+", "-", "*", "/", "%", "&", "|", "^", "~", "!", "<", ">", "=",
    "(", ")", "[", "]", ",", ":",
};

}  // namespace

// Turns one line into tokens, each round of the loop taking one blank or one whole token. Signs
// are never part of a number; the parser folds them in. Malformed input throws AsmError, so no
// partial list is returned.
std::vector<Token> ASMlex(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Drops the rest of the line as a comment. A ';' inside quotes does not get here, because
        // the text branch consumes everything up to the closing quote.
        if (c == ';') break;
        Token t;
        if (isDigit(c)) {
            uint64_t v = 0;
            size_t start = i;
            if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
                i += 2;
                if (i >= s.size() || hexValue(s[i]) < 0) throw AsmError("bad hex number");
                while (i < s.size() && hexValue(s[i]) >= 0) {
                    v = v * 16 + static_cast<uint64_t>(hexValue(s[i++]));
                    // Testing after every digit keeps v within 32 bits before the next
                    // multiplication, so the 64-bit value cannot wrap however many digits follow.
                    if (v > 0xFFFFFFFFu) throw AsmError("number too large for 32 bits");
                }
            } else {
                while (i < s.size() && isDigit(s[i])) {
                    // A leading 0 has no special meaning without an x: 010 is ten.
                    v = v * 10 + static_cast<uint64_t>(s[i++] - '0');
                    if (v > 0xFFFFFFFFu) throw AsmError("number too large for 32 bits");
                }
            }
            // Without this, 12ab would split into the number 12 and the name ab. The message
            // quotes the number up to the first wrong character, here 12a.
            if (i < s.size() && (isNameStart(s[i]) || isDigit(s[i])))
                throw AsmError("bad number '" + std::string(s.substr(start, i + 1 - start)) + "'");
            t.kind = TokKind::Number;
            t.number = static_cast<int64_t>(v);
            t.text = std::string(s.substr(start, i - start));
        } else if (isNameStart(c)) {
            size_t start = i;
            while (i < s.size() && (isNameStart(s[i]) || isDigit(s[i]))) ++i;
            t.kind = TokKind::Name;
            t.text = std::string(s.substr(start, i - start));
        } else if (c == '"') {
            ++i;
            t.kind = TokKind::Text;
            for (;;) {
                if (i >= s.size()) throw AsmError("text without its closing quote");
                char d = s[i++];
                if (d == '"') break;
                if (d != '\\') { t.text += d; continue; }
                if (i >= s.size()) throw AsmError("text without its closing quote");
                char e = s[i++];
                switch (e) {
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                case 'r': t.text += '\r'; break;
                // Texts may hold zero bytes, so their length must come from the string's size, not
                // from a terminator.
                case '0': t.text += '\0'; break;
                case '\\': t.text += '\\'; break;
                case '"': t.text += '"'; break;
                case 'x': {
                    // Takes exactly two digits: \x41 gives 4 * 16 + 1 = 65, and a further digit
                    // after it is ordinary text. The bounds tests turn a line that ends too early
                    // into the same error.
                    int h = i < s.size() ? hexValue(s[i]) : -1;
                    int l = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
                    if (h < 0 || l < 0) throw AsmError("\\x needs two hex digits");
                    t.text += static_cast<char>(h * 16 + l);
                    i += 2;
                    break;
                }
                default: throw AsmError(std::string("unknown escape '\\") + e + "'");
                }
            }
        } else {
            bool found = false;
            for (const char* p : kPunct) {
                std::string_view pv(p);
                // substr stops at the end of the line, so an operator longer than what remains
                // simply does not match. The first match wins, hence 1--2 yields 1, "--" and 2.
                if (s.substr(i, pv.size()) == pv) {
                    t.kind = TokKind::Punct;
                    t.text = std::string(pv);
                    i += pv.size();
                    found = true;
                    break;
                }
            }
            if (!found) throw AsmError(std::string("unexpected character '") + c + "'");
        }
        out.push_back(std::move(t));
    }
    // The closing token is added even for an empty line, so the parser can look at its current
    // token without checking the size.
    out.push_back(Token{});
    return out;
}
