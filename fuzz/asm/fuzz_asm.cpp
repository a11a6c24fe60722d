// fuzz_asm.cpp - one fuzz input for the assembler and disassembler. The first byte chooses what the rest
// is: source text, an image, or one expression. Besides not crashing, both round trips the manual
// promises are checked: an assembled image disassembles and assembles back to the same bytes, and any
// image the disassembler accepts assembles back from its text byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/asm/asm.h"

namespace {
constexpr size_t kMaxInput = 64 * 1024;

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_asm: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Image -> text -> image must give the same bytes.
void imageRoundTrip(const std::vector<uint8_t>& image) {
    const DisasmResult d = ASMdisassemble(image.data(), image.size());
    if (!d.ok) return;
    const AsmResult again = ASMassemble(d.text, "disassembly.yks");
    if (!again.ok) broken("the disassembly does not assemble", d.text + joined(again.errors));
    if (again.image != image) broken("the disassembly assembles to other bytes", d.text);
}

void source(std::string_view text) {
    const AsmResult r = ASMassemble(text, "fuzz.yks");
    if (!r.ok) {
        if (r.errors.empty()) broken("a refused source without a message", std::string(text));
        return;
    }
    if (!ASMdisassemble(r.image.data(), r.image.size()).ok) broken("an assembled image is refused", std::string(text));
    imageRoundTrip(r.image);
}

void expression(std::string_view text) {
    std::vector<uint8_t> out;
    std::string error;
    if (ASMcompileExpression(text, out, error)) {
        if (out.empty() || out.back() != 0) broken("an expression without its end byte", std::string(text));
    } else if (error.empty()) {
        broken("a refused expression without a message", std::string(text));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    const uint8_t mode = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (mode % 3) {
        case 0: source(rest); break;
        case 1: imageRoundTrip(std::vector<uint8_t>(data + 1, data + size)); break;
        default: expression(rest); break;
    }
    return 0;
}
