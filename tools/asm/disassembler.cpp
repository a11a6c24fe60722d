// disassembler.cpp - an SC3 image back to source: labels found in the table, code followed from the
// labels that are reached, and everything that does not decode as instructions written as data.
//
// Every instruction is printed only after its text has been assembled back to exactly its bytes, and
// data lines are exact by construction, so disassembling and assembling again reproduces the image.
#include <algorithm>
#include <cstdio>
#include <map>
#include "engine/script/opcodes.h"
#include "tools/asm/asm.h"
#include "tools/asm/reader.h"
#include "tools/asm/statement.h"

namespace {

// The same limit as in the assembler, so a table accepted here has no label number that the
// assembler would refuse.
constexpr size_t kMaxLabels = 65536;

// What a region is believed to hold, which decides how it is printed. Table and Pair both come out
// as words lines; they differ in that settle also follows the entries of a Table as code labels.
enum class Kind : uint8_t { Unknown, Code, Table, Text, Pair, Rects };

struct Insn { size_t len; std::string text; };

// The bytes from one labelled offset up to the next, or to the end of the image for the last
// region; end is exclusive. Labels with the same offset share one region. A label at the very end
// of the image gives a region with no bytes.
struct Region {
    size_t start = 0, end = 0;
    std::vector<uint32_t> labels;
    Kind kind = Kind::Unknown;
    bool decoded = false;
    std::vector<Insn> insns;
    size_t codeEnd = 0;         // bytes from here to end are printed as data
    bool fallsThrough = false;  // the code runs on into the next region
};

// A guess, taken from the instruction that uses a label, about what the label points at.
struct Hint { uint32_t label; Kind kind; };

// Decoding of a region stops after one of these opcodes, because control does not run on to the
// next byte. Bytes behind it in the same region are printed as data unless a label of their own
// starts a new region.
bool isTerminator(uint8_t op) {
    return op == OP_Jump || op == OP_JumpTable || op == OP_JumpFar || op == OP_Return || op == OP_End ||
           op == OP_Halt || op == OP_ENDBYTE;
}

std::string hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

// Works in three steps that depend on each other: load cuts the image into regions at the label
// offsets, classify settles the kind of each region and decodes the code, and print writes the
// regions in offset order. The regions vector must not grow after load, since pointers into it are
// handed out by regionOfLabel. The image bytes are only referenced, so they must outlive this
// object.
struct Disassembler {
    ByteReader img{nullptr, 0};
    uint32_t labelCount = 0;
    std::vector<uint32_t> table;
    std::vector<Region> regions;
    std::map<size_t, size_t> regionAt;  // start offset -> region index

    // Hints from one instruction's label operands.
    static void hintsFor(uint8_t op, size_t operand, uint16_t label, const ExprTree* prevExpr, std::vector<Hint>& out) {
        // The opcode decides the kind. For the last group it depends on the expression decoded
        // just before the label: a plain 1 means Pair, a plain 2 means Rects, and a computed
        // expression or another number gives no hint.
        Kind k = Kind::Unknown;
        switch (op) {
        case OP_CreateThread: case OP_Jump: case OP_Branch: case OP_Call: case OP_Loop:
        case OP_FlagOnJump: case OP_KeyOnJump: case OP_SetAnime:
            k = Kind::Code; break;
        case OP_JumpTable: k = Kind::Table; break;
        case OP_ScriptLoad: k = Kind::Text; break;
        case OP_LoadPic:
            // The index counts all operands from 0, not just the labels. Other label operands of
            // this opcode go on to the mode test below.
            if (operand == 1) { k = Kind::Text; break; }
            [[fallthrough]];
        case OP_CreateSurf: case OP_SetSurfInfo: case OP_LoadRandomCGfile:
            if (prevExpr && prevExpr->nodes[static_cast<size_t>(prevExpr->root)].kind == ExprKind::Number) {
                int32_t mode = prevExpr->nodes[static_cast<size_t>(prevExpr->root)].value;
                k = mode == 1 ? Kind::Pair : mode == 2 ? Kind::Rects : Kind::Unknown;
            }
            break;
        default: break;
        }
        if (k != Kind::Unknown) out.push_back(Hint{label, k});
    }

    // Decodes one instruction in [pos, end); false when it does not decode or does not assemble back.
    bool decodeInsn(size_t pos, size_t end, Insn& insn, std::vector<Hint>& hints, bool& terminator) {
        // Builds the source text while stepping p over the operands, then proves the text by
        // encoding it again. Reads are held to end, so an instruction cannot reach across the next
        // label.
        uint8_t op;
        if (!img.u8(pos, op)) return false;
        terminator = isTerminator(op);
        std::string text;
        size_t p = pos + 1;
        // Hints are gathered locally and handed over only on success, so bytes that fail to decode
        // cannot influence other regions.
        std::vector<Hint> found;
        if (op == OP_ENDBYTE) {
            text = "stop";
        } else if (op == OP_STATEMENT) {
            ExprTree tree;
            size_t len;
            if (!EXPRdecode(img.base + p, img.base + end, len, tree)) return false;
            text = EXPRprint(tree);
            p += len;
        } else if (op < OP_COUNT && OPinfo[op].behaviour) {
            text = OPinfo[op].name;
            // One letter per operand: E is an expression, L a 16-bit label number, and any other
            // letter a single byte.
            const char* kinds = OPinfo[op].operands;
            ExprTree last;
            bool haveLast = false;
            for (size_t k = 0; kinds[k]; ++k) {
                text += k == 0 ? " " : ", ";
                if (kinds[k] == 'E') {
                    size_t len;
                    if (p >= end || !EXPRdecode(img.base + p, img.base + end, len, last)) return false;
                    haveLast = true;
                    text += EXPRprint(last);
                    p += len;
                } else if (kinds[k] == 'L') {
                    uint16_t n;
                    if (p + 2 > end || !img.u16(p, n)) return false;
                    hintsFor(op, k, n, haveLast ? &last : nullptr, found);
                    text += std::to_string(n);
                    p += 2;
                } else {
                    uint8_t b;
                    if (p >= end || !img.u8(p, b)) return false;
                    text += std::to_string(b);
                    p += 1;
                }
            }
        } else {
            return false;
        }
        // The text must assemble back to exactly these bytes (number forms, skipped bytes, priorities).
        std::vector<uint8_t> again;
        try {
            std::vector<Token> t = ASMlex(text);
            // No label lookup is needed, because labels are printed as plain numbers.
            STMTencode(t, 0, nullptr, again);
        } catch (const AsmError&) {
            return false;
        }
        // A mismatch in length or content makes the decode fail, and the bytes are then printed as
        // data, which keeps the round trip exact.
        if (again.size() != p - pos || !std::equal(again.begin(), again.end(), img.base + pos)) return false;
        insn.len = p - pos;
        insn.text = std::move(text);
        hints.insert(hints.end(), found.begin(), found.end());
        return true;
    }

    // Decodes a region as code; returns the label hints of its instructions.
    std::vector<Hint> decodeRegion(Region& r) {
        // Decodes from the start of the region until a terminator, the first failure or the end.
        // Old instructions are dropped first, so decoding a region again is harmless.
        std::vector<Hint> hints;
        r.insns.clear();
        size_t pos = r.start;
        bool term = false;
        while (pos < r.end) {
            Insn in;
            if (!decodeInsn(pos, r.end, in, hints, term)) break;
            pos += in.len;
            r.insns.push_back(std::move(in));
            if (term) break;
        }
        r.codeEnd = pos;
        // True only when the last instruction ends exactly at the region's end and does not
        // terminate. After a failed decode pos is still short of the end, so the result is false.
        r.fallsThrough = pos == r.end && !term && !r.insns.empty();
        r.decoded = true;
        return hints;
    }

    // Null means that the label number is outside the table or that its entry points outside the
    // body; callers skip such labels.
    Region* regionOfLabel(uint32_t label) {
        if (label >= labelCount) return nullptr;
        auto it = regionAt.find(table[label]);
        return it == regionAt.end() ? nullptr : &regions[it->second];
    }

    // The kind is set before the region is queued, so each region enters the work list at most
    // once and loops in the script cannot keep settle running. Code also replaces a data kind that
    // was hinted earlier.
    void markCode(size_t index, std::vector<size_t>& work) {
        Region& r = regions[index];
        if (r.kind == Kind::Code) return;
        r.kind = Kind::Code;
        work.push_back(index);
    }

    // Works through the queued regions until none are left, following both fall-through and label
    // hints. The order in which regions are taken does not matter for code, but among data hints
    // the first one to arrive wins.
    void settle(std::vector<size_t>& work) {
        while (!work.empty()) {
            size_t i = work.back();
            work.pop_back();
            std::vector<Hint> hints = decodeRegion(regions[i]);
            // Regions are sorted by offset, so index i + 1 is where execution continues.
            if (regions[i].fallsThrough && i + 1 < regions.size()) markCode(i + 1, work);
            for (const Hint& h : hints) {
                Region* target = regionOfLabel(h.label);
                if (!target) continue;
                size_t ti = static_cast<size_t>(target - regions.data());
                if (h.kind == Kind::Code) markCode(ti, work);
                else if (target->kind == Kind::Unknown) target->kind = h.kind;
                if (h.kind == Kind::Table) {
                    // The entries of a jump table are code labels of the same slot.
                    for (size_t off = target->start; off + 2 <= target->end; off += 2) {
                        // Each entry is a 16-bit label number, not an offset. An odd byte at the
                        // end of the region is ignored.
                        uint16_t n = 0;
                        if (!img.u16(off, n)) break;
                        if (Region* e = regionOfLabel(n)) markCode(static_cast<size_t>(e - regions.data()), work);
                    }
                }
            }
        }
    }

    void classify() {
        std::vector<size_t> work;
        // Region 0 starts at label 0, because load keeps no offset below it and sorts the rest.
        markCode(0, work);
        settle(work);
        // Labels nothing refers to: code when every byte of the region decodes.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < regions.size(); ++i) {
                Region& r = regions[i];
                if (r.kind != Kind::Unknown || r.start == r.end) continue;
                // The trial runs on a copy, so a region that is turned down keeps its state and is
                // later printed as data.
                Region trial = r;
                decodeRegion(trial);
                // Bytes left behind a terminator also count against the region: a return followed
                // by two stray bytes is not taken as code.
                if (trial.insns.empty() || trial.codeEnd != trial.end) continue;
                markCode(i, work);
                // Settling at once lets the new code mark or hint other regions before those are
                // tried on their own.
                settle(work);
                changed = true;
            }
        }
    }

    // ---- printing ----

    static bool printable(uint8_t c) { return c >= 0x20 && c < 0x7F; }

    // Writes up to 16 values a line. It suits any length and any content, which makes it the
    // fallback for whatever the other forms cannot express.
    static void bytesLines(std::string& out, const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; i += 16) {
            out += "    bytes ";
            for (size_t k = i; k < n && k < i + 16; ++k) out += (k > i ? ", " : "") + hex(p[k], 2);
            out += "\n";
        }
    }
    // Values are read low byte first, so 0x2C 0x01 prints as 300. An odd last byte goes out on a
    // bytes line of its own.
    static void wordsLines(std::string& out, const uint8_t* p, size_t n) {
        size_t words = n / 2;
        for (size_t i = 0; i < words; i += 16) {
            out += "    words ";
            for (size_t k = i; k < words && k < i + 16; ++k)
                out += (k > i ? ", " : "") + std::to_string(p[2 * k] | (p[2 * k + 1] << 8));
            out += "\n";
        }
        if (n & 1) bytesLines(out, p + n - 1, 1);
    }
    // Quotes and backslashes get a backslash, and bytes outside printable ASCII become a two-digit
    // escape, so a byte of value 10 is written \x0A.
    static std::string quoted(const uint8_t* p, size_t n) {
        std::string s = "\"";
        for (size_t i = 0; i < n; ++i) {
            uint8_t c = p[i];
            if (c == '"' || c == '\\') { s += '\\'; s += static_cast<char>(c); }
            else if (printable(c)) s += static_cast<char>(c);
            else s += "\\x" + hex(c, 2).substr(2);
        }
        return s + "\"";
    }
    // Zero-terminated texts from the front; returns the bytes they took.
    static size_t textLines(std::string& out, const uint8_t* p, size_t n, bool strict) {
        size_t used = 0;
        while (used < n) {
            size_t z = used;
            while (z < n && p[z] != 0) ++z;
            // Without a terminating zero the rest cannot be a text line, since the assembler would
            // add a zero that the image does not have. The caller prints those bytes in another
            // form.
            if (z == n) break;
            // Unhinted data: a text needs three characters, so short word pairs stay words.
            if (strict && z - used < 3) break;
            if (strict && !std::all_of(p + used, p + z, printable)) break;
            out += "    text " + quoted(p + used, z - used) + "\n";
            used = z + 1;
        }
        return used;
    }

    // Prints the bytes from the given offset to the region's end in the form that suits its kind.
    // For an Unknown region the forms are tried in turn: 41 42 43 00 01 gives the text "ABC" and
    // one bytes line, while 01 00 02 00 gives words 1, 2.
    void dataLines(std::string& out, const Region& r, size_t from) {
        const uint8_t* p = img.base + from;
        size_t n = r.end - from;
        if (n == 0) return;
        // In a code region these are the bytes that did not decode or that follow a terminator.
        if (r.kind == Kind::Code) { bytesLines(out, p, n); return; }
        if (r.kind == Kind::Rects) {
            size_t k = 0;
            for (; k + 16 <= n; k += 16) {
                out += "    rect";
                for (int f = 0; f < 4; ++f) {
                    const uint8_t* q = p + k + 4 * f;
                    // Four bytes, low byte first, read as signed: four 0xFF bytes print as -1,
                    // which the assembler turns back into the same bytes.
                    int32_t v = static_cast<int32_t>(q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<uint32_t>(q[3]) << 24));
                    out += (f ? ", " : " ") + std::to_string(v);
                }
                out += "\n";
            }
            bytesLines(out, p + k, n - k);
            return;
        }
        if (r.kind == Kind::Text || r.kind == Kind::Unknown) {
            size_t used = textLines(out, p, n, r.kind == Kind::Unknown);
            if (used == n) return;
            // Once a text has been found, the remainder goes out as bytes instead of being read as
            // words.
            if (used > 0 || r.kind == Kind::Text) { bytesLines(out, p + used, n - used); return; }
        }
        if (r.kind == Kind::Unknown && (n & 1)) { bytesLines(out, p, n); return; }
        wordsLines(out, p, n);
    }

    // The image does not store a label count, so it is derived from the entry of label 0, which
    // points just past the table.
    bool load(std::string& error) {
        uint32_t first;
        if (img.size < 8 || !img.u32(4, first)) {
            error = "image of " + std::to_string(img.size) + " bytes is too short for a label table";
            return false;
        }
        // The offset must leave room for the magic and at least one entry, lie on an entry
        // boundary and stay inside the image. An offset of 16 means (16 - 4) / 4 = 3 labels.
        if (first < 8 || (first - 4) % 4 != 0 || first > img.size) {
            error = "label 0 offset " + hex(first, 8) + " does not end a label table inside the image of " +
                    std::to_string(img.size) + " bytes";
            return false;
        }
        labelCount = (first - 4) / 4;
        if (labelCount > kMaxLabels) {
            error = "label table of " + std::to_string(labelCount) + " entries is longer than 65536";
            return false;
        }
        table.resize(labelCount);
        for (uint32_t k = 0; k < labelCount; ++k) img.u32(4 + 4 * static_cast<size_t>(k), table[k]);
        std::vector<size_t> starts;
        // Entries pointing before the code or past the image start no region; print writes them as
        // explicit offsets. An entry equal to the image size is kept.
        for (uint32_t off : table)
            if (off >= first && off <= img.size) starts.push_back(off);
        std::sort(starts.begin(), starts.end());
        // Duplicates must go, or labels that share an offset would produce an empty region ahead
        // of the real one.
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (size_t i = 0; i < starts.size(); ++i) {
            Region r;
            r.start = starts[i];
            r.end = i + 1 < starts.size() ? starts[i + 1] : img.size;
            regionAt[r.start] = regions.size();
            regions.push_back(r);
        }
        // This waits until all regions exist, because regionOfLabel returns pointers that a
        // growing vector would invalidate.
        for (uint32_t k = 0; k < labelCount; ++k)
            if (Region* r = regionOfLabel(k)) r->labels.push_back(k);
        return true;
    }

    // Relies on the assembler appending lines in order: regions go out by rising offset without
    // gaps, so every placed label gets its old offset back.
    std::string print() {
        std::string out = "; SC3 image: " + std::to_string(labelCount) + " labels, " + std::to_string(img.size) + " bytes\n";
        static constexpr uint8_t kMagic[4] = {'S', 'C', '3', 0};
        // The magic line is needed only when the bytes differ from the assembler's default.
        // Reading four bytes is covered by the minimum size that load checks.
        if (!std::equal(kMagic, kMagic + 4, img.base)) {
            out += "magic";
            for (int i = 0; i < 4; ++i) out += (i ? ", " : " ") + hex(img.base[i], 2);
            out += "\n";
        }
        // Label 0 cannot turn up here, since load makes sure it has a region; the assembler would
        // reject an explicit offset for it.
        for (uint32_t k = 0; k < labelCount; ++k)
            if (!regionOfLabel(k)) out += "label " + std::to_string(k) + " = " + hex(table[k], 8) + "\n";
        for (const Region& r : regions) {
            for (uint32_t k : r.labels) out += "label " + std::to_string(k) + ":\n";
            if (r.kind == Kind::Code) {
                for (const Insn& in : r.insns) out += "    " + in.text + "\n";
                dataLines(out, r, r.codeEnd);
            } else {
                dataLines(out, r, r.start);
            }
        }
        return out;
    }
};

}  // namespace

// An invalid image returns with ok false and the message from load. Once load succeeds nothing
// else reports failure, because bytes that do not decode still print as data.
DisasmResult ASMdisassemble(const uint8_t* image, size_t size) {
    DisasmResult res;
    Disassembler d;
    d.img = ByteReader{image, size};
    if (!d.load(res.error)) return res;
    d.classify();
    res.text = d.print();
    res.ok = true;
    return res;
}
