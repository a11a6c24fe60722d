// lexer.h - splits one source line into tokens: numbers, names, texts and punctuation.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fault in the source; the assembler adds the file name and line number.
struct AsmError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class TokKind : uint8_t { Number, Name, Text, Punct, End };

struct Token {
    TokKind kind = TokKind::End;
    std::string text;    // the name, the punctuation, or the decoded bytes of a text
    int64_t number = 0;  // a number literal, 0 to 0xFFFFFFFF
};

// Tokens of one line up to a ';' comment, followed by one End token. Throws AsmError.
std::vector<Token> ASMlex(std::string_view line);
