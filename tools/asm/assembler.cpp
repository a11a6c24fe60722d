// assembler.cpp - source text to an SC3 image: label lines, data lines, instructions, the label table.
#include <map>
#include "engine/script/opcodes.h"
#include "tools/asm/asm.h"
#include "tools/asm/statement.h"

namespace {

// Label numbers run from 0 to 65535, so each one fits the 16-bit range that a words line accepts.
constexpr int kMaxLabels = 65536;

// The placed flag decides which of the two positions counts. A placed label is stored relative to
// the body because the table's length, and with it the file offset of the code, is settled only
// once the last line has been read. The line is kept so that a second definition can point at the
// first.
struct LabelDef {
    bool placed = false;     // true: marks a body position; false: an explicit table entry
    uint32_t bodyPos = 0;    // placed labels: position in the body
    uint32_t offset = 0;     // explicit labels: the table entry as written
    int line = 0;
};

// State for one source text, filled in a fixed order by run: collectNames fills names, then the
// line loop appends to body and labels, and the table is computed last from the labels. Helpers
// throw AsmError, which abandons just the current line, so one run can report errors from many
// lines. A single error anywhere is enough to withhold the image.
struct Assembler {
    std::string file;
    std::vector<std::string> errors;
    std::map<std::string, int> names;
    std::map<int, LabelDef> labels;
    std::vector<uint8_t> body;
    uint8_t magic[4] = {'S', 'C', '3', 0};
    bool magicSet = false;
    int line = 0;

    void error(int at, const std::string& msg) {
        errors.push_back(file + ":" + std::to_string(at) + ": " + msg);
    }

    // The returned function reads names through this, so it must not be kept beyond the life of
    // the Assembler. It answers -1 for an unknown name and leaves the reporting to its caller.
    LabelLookup lookup() {
        return [this](const std::string& n) {
            auto it = names.find(n);
            return it == names.end() ? -1 : it->second;
        };
    }

    static bool isPunct(const Token& t, const char* p) { return t.kind == TokKind::Punct && t.text == p; }

    // A data value: an optional '-' and a number, or (for words) a label name.
    int64_t value(const std::vector<Token>& t, size_t& pos, int64_t lo, int64_t hi, bool labelsOk) {
        // Reads one value at pos and leaves pos on the token after it. A minus sign is accepted
        // only before a number; before a label name it ends in the "expected a number" error.
        bool neg = false;
        if (isPunct(t[pos], "-")) { neg = true; ++pos; }
        int64_t v;
        if (t[pos].kind == TokKind::Number) {
            v = neg ? -t[pos].number : t[pos].number;
        } else if (labelsOk && !neg && t[pos].kind == TokKind::Name) {
            auto it = names.find(t[pos].text);
            if (it == names.end()) throw AsmError("unknown label '" + t[pos].text + "'");
            v = it->second;
        } else {
            throw AsmError("expected a number");
        }
        // The bounds are inclusive and come from the directive. For bytes they are -128 to 255, so
        // both -1 and 255 pass and both are stored as 0xFF.
        if (v < lo || v > hi)
            throw AsmError("value " + std::string(neg ? "-" : "") + t[pos].text + " is outside " +
                           std::to_string(lo) + " to " + std::to_string(hi));
        ++pos;
        return v;
    }
    // Reads a comma-separated list up to the end of the line. An empty list is an error, and so is
    // a trailing comma, because value then meets the end token instead of a number.
    std::vector<int64_t> values(const std::vector<Token>& t, size_t pos, int64_t lo, int64_t hi, bool labelsOk) {
        std::vector<int64_t> out;
        if (t[pos].kind == TokKind::End) throw AsmError("missing values");
        for (;;) {
            out.push_back(value(t, pos, lo, hi, labelsOk));
            if (t[pos].kind == TokKind::End) return out;
            if (!isPunct(t[pos], ",")) throw AsmError("expected ',' between values");
            ++pos;
        }
    }

    // Label 0 must be placed before the first body byte, since the disassembler takes the offset
    // of label 0 as the end of the table. The count test comes first so that the index lookup
    // cannot insert an empty label 0.
    void needLabel0() {
        if (!labels.count(0) || !labels[0].placed) throw AsmError("code and data must follow 'label 0:'");
    }

    // label N [name]: ...   or   label N [name] = OFFSET
    size_t labelLine(const std::vector<Token>& t) {
        // Token 0 is the word label and token 1 the number, both already checked by run. The name
        // is only stepped over here, as collectNames has recorded it.
        size_t pos = 1;
        int64_t n = t[pos++].number;
        if (n >= kMaxLabels) throw AsmError("label number " + std::to_string(n) + " is above 65535");
        std::string name;
        if (t[pos].kind == TokKind::Name) name = t[pos++].text;
        LabelDef d;
        d.line = line;
        if (isPunct(t[pos], ":")) {
            ++pos;
            d.placed = true;
            // The label takes the position of the next byte to be appended, so several labels in a
            // row share one position.
            d.bodyPos = static_cast<uint32_t>(body.size());
        } else if (isPunct(t[pos], "=")) {
            ++pos;
            if (n == 0) throw AsmError("label 0 must mark the start of the code, not an explicit offset");
            if (t[pos].kind != TokKind::Number) throw AsmError("expected an offset after '='");
            d.offset = static_cast<uint32_t>(t[pos++].number);
            if (t[pos].kind != TokKind::End) throw AsmError("unexpected '" + t[pos].text + "' after the offset");
        } else {
            throw AsmError("expected ':' or '=' in the label line");
        }
        // The duplicate test runs after the whole label has been parsed, and the first definition
        // stays in force.
        auto old = labels.find(static_cast<int>(n));
        if (old != labels.end())
            throw AsmError("label " + std::to_string(n) + " is already defined on line " + std::to_string(old->second.line));
        labels[static_cast<int>(n)] = d;
        // After a colon the caller goes on from here, so "label 2: words 1, 2" places the label
        // and emits data from one line.
        return pos;
    }

    // Handles what is left of a line once its label has been taken off. The directive words are
    // tested first, and whatever is not one of them goes to STMTencode as a statement.
    void dataOrStatement(const std::vector<Token>& t, size_t pos) {
        const Token& k = t[pos];
        if (k.kind == TokKind::End) return;
        std::string word = k.kind == TokKind::Name ? k.text : "";
        if (word == "magic") {
            if (magicSet) throw AsmError("'magic' given twice");
            std::vector<int64_t> v = values(t, pos + 1, 0, 255, false);
            if (v.size() != 4) throw AsmError("'magic' takes 4 bytes");
            // The magic bytes go into the header rather than the body, so this directive may stand
            // before label 0.
            for (int i = 0; i < 4; ++i) magic[i] = static_cast<uint8_t>(v[static_cast<size_t>(i)]);
            magicSet = true;
            return;
        }
        if (word == "bytes" || word == "words" || word == "rect") {
            needLabel0();
            if (word == "bytes") {
                // The whole list is parsed before the first byte is appended, so a bad value
                // leaves the body as it was.
                for (int64_t v : values(t, pos + 1, -128, 255, false)) body.push_back(static_cast<uint8_t>(v));
            } else if (word == "words") {
                for (int64_t v : values(t, pos + 1, -32768, 65535, true)) {
                    // Low byte first: 300 becomes 0x2C 0x01, and -2 becomes 0xFE 0xFF.
                    body.push_back(static_cast<uint8_t>(v));
                    body.push_back(static_cast<uint8_t>(v >> 8));
                }
            } else {
                // The range covers signed and unsigned 32-bit values alike, so -1 and 4294967295
                // give the same four 0xFF bytes.
                std::vector<int64_t> v = values(t, pos + 1, INT32_MIN, UINT32_MAX, false);
                if (v.size() != 4) throw AsmError("'rect' takes 4 values: x, y, width, height");
                for (int64_t x : v)
                    for (int s = 0; s < 32; s += 8) body.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> s));
            }
            return;
        }
        if (word == "text") {
            needLabel0();
            if (t[pos + 1].kind != TokKind::Text || t[pos + 2].kind != TokKind::End)
                throw AsmError("'text' takes one quoted text");
            body.insert(body.end(), t[pos + 1].text.begin(), t[pos + 1].text.end());
            // The terminating zero is added here and is not written in the source.
            body.push_back(0);
            return;
        }
        // Encoding goes to a temporary first, so a statement that throws halfway adds nothing to
        // the body.
        std::vector<uint8_t> bytes;
        STMTencode(t, pos, lookup(), bytes);
        needLabel0();
        body.insert(body.end(), bytes.begin(), bytes.end());
    }

    // Label names are known before the first line is assembled, so references may come first.
    void collectNames(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::vector<Token> t;
            // A line that does not lex is passed over silently, because run lexes it again and
            // reports the error there.
            try { t = ASMlex(lines[i]); } catch (const AsmError&) { continue; }
            if (t.size() < 4 || t[0].kind != TokKind::Name || t[0].text != "label" ||
                t[1].kind != TokKind::Number || t[2].kind != TokKind::Name)
                continue;
            int at = static_cast<int>(i) + 1;
            const std::string& n = t[2].text;
            if (EXPRisReservedName(n) || STMTanyOpcode(n) >= 0 || n == "stop") {
                error(at, "'" + n + "' is a reserved word and cannot name a label");
            } else if (names.count(n)) {
                error(at, "label name '" + n + "' is already used by label " + std::to_string(names[n]));
            } else if (t[1].number < kMaxLabels) {
                // A number that is too large is not recorded and not reported here; labelLine
                // raises that error in the main pass.
                names[n] = static_cast<int>(t[1].number);
            }
        }
    }

    AsmResult run(std::string_view src) {
        std::vector<std::string> lines;
        size_t start = 0;
        // The <= makes an empty source yield one empty line, and a final newline yield an empty
        // last line. Neither emits anything.
        while (start <= src.size()) {
            size_t end = src.find('\n', start);
            if (end == std::string_view::npos) end = src.size();
            lines.emplace_back(src.substr(start, end - start));
            start = end + 1;
        }
        collectNames(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            line = static_cast<int>(i) + 1;
            try {
                std::vector<Token> t = ASMlex(lines[i]);
                size_t pos = 0;
                if (t[0].kind == TokKind::Name && t[0].text == "label" && t[1].kind == TokKind::Number)
                    pos = labelLine(t);
                dataOrStatement(t, pos);
            } catch (const AsmError& e) {
                error(line, e.what());
            }
        }
        AsmResult r;
        // The map is ordered by number, so its first entry is the lowest label used.
        if (labels.empty() || !labels.begin()->second.placed || labels.begin()->first != 0) {
            errors.push_back(file + ": the source has no 'label 0:'");
        } else {
            int count = labels.rbegin()->first + 1;
            // Table entries are found by index, so the numbers must have no gaps. Labels 0, 1 and
            // 3 give a count of 4 and an error for label 2; only the first gap is reported.
            for (int k = 0; k < count; ++k)
                if (!labels.count(k)) {
                    errors.push_back(file + ": label " + std::to_string(k) + " is not defined (labels 0 to " +
                                     std::to_string(count - 1) + " are used)");
                    break;
                }
            if (errors.empty()) {
                // Four magic bytes and four bytes per label come before the code. With 3 labels
                // the code starts at 16, and a label at body position 5 gets the entry 21.
                uint32_t codeStart = 4 + 4 * static_cast<uint32_t>(count);
                r.image.assign(magic, magic + 4);
                for (int k = 0; k < count; ++k) {
                    const LabelDef& d = labels[k];
                    uint32_t off = d.placed ? codeStart + d.bodyPos : d.offset;
                    for (int s = 0; s < 32; s += 8) r.image.push_back(static_cast<uint8_t>(off >> s));
                }
                r.image.insert(r.image.end(), body.begin(), body.end());
            }
        }
        r.errors = errors;
        r.ok = errors.empty();
        if (!r.ok) r.image.clear();
        return r;
    }
};

}  // namespace

AsmResult ASMassemble(std::string_view source, std::string_view fileName) {
    Assembler a;
    a.file = std::string(fileName);
    return a.run(source);
}

// Trailing tokens are rejected before encoding starts, so text that fails to parse leaves out
// untouched.
bool ASMcompileExpression(std::string_view text, std::vector<uint8_t>& out, std::string& error) {
    try {
        std::vector<Token> t = ASMlex(text);
        size_t pos = 0;
        ExprTree tree = EXPRparse(t, pos, nullptr);
        if (t[pos].kind != TokKind::End) throw AsmError("unexpected '" + t[pos].text + "' after the expression");
        EXPRencode(tree, out);
        return true;
    } catch (const AsmError& e) {
        error = e.what();
        return false;
    }
}
