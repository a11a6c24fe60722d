// asm.h - the SC3 assembler and disassembler as a library: source text to image bytes and back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Result of assembling a source text. Each error is one line "FILE:LINE: message".
struct AsmResult {
    bool ok = false;
    std::vector<uint8_t> image;
    std::vector<std::string> errors;
};

// Result of disassembling an image: the source text, or one message saying why the image is invalid.
struct DisasmResult {
    bool ok = false;
    std::string text;
    std::string error;
};

AsmResult ASMassemble(std::string_view source, std::string_view fileName);
DisasmResult ASMdisassemble(const uint8_t* image, size_t size);

// One expression (an operand or a statement without the 0xFE byte) compiled to its tokens,
// ended by the 0 byte. Returns false and sets error when the text is not a valid expression.
bool ASMcompileExpression(std::string_view text, std::vector<uint8_t>& out, std::string& error);
